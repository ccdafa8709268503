#pragma once

#include "model/VLFavo.h"
#include "widgets/list/ListFormItemWidget.h"

#include <QString>
#include <QVector>
#include <QWidget>

class ContentExceptionWidget;
class ListForm;
class QLabel;

// The full list of followed circles whose names match a search keyword: one
// white card of rows, the keyword highlighted in each name; a click on a row
// turns the main window to that circle. An empty result shows the empty
// picture instead.
class SearchGroupResultListForm : public QWidget {
    Q_OBJECT

public:
    explicit SearchGroupResultListForm(QWidget* parent = nullptr);
    ~SearchGroupResultListForm() override;

    ListForm* list() const { return list_; }
    ContentExceptionWidget* empty_widget() const { return empty_widget_; }

public slots:
    void OnShowGroupSearchResults(QVector<VLFavo> search_results, QString search_text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ListForm* list_ = nullptr;
    ContentExceptionWidget* empty_widget_ = nullptr;
};

// One matched circle: portrait, name with the keyword highlighted, and the
// introduction. It never shows a selection.
class SearchFavoItemWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    SearchFavoItemWidget(const VLFavo& favo, const QString& keyword, QWidget* parent = nullptr);
    ~SearchFavoItemWidget() override;

    bool IsSelected() const override { return true; }
    void SetSelected(bool) override {}
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return false; }

    const VLFavo& favo() const { return favo_; }
    QWidget* separator_line() const { return separator_line_; }

public slots:
    void click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowTexts();

    QLabel* portrait_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLabel* description_label_ = nullptr;
    QWidget* separator_line_ = nullptr;
    VLFavo favo_;
    QString keyword_;
};
