#pragma once

#include "model/VLActivity.h"
#include "model/VLActivitySearchResult.h"
#include "model/VLFavo.h"

#include <QString>
#include <QWidget>

class QLabel;

// The parts of the search popup: a section header that opens the full
// results, a matched circle and a matched activity. Each row shows its match
// highlighted and reports a click (a release of any mouse button) with its
// record.

class SearchResultsSectionHeaderWidget : public QWidget {
    Q_OBJECT

public:
    SearchResultsSectionHeaderWidget(const QString& title, QWidget* parent = nullptr);
    ~SearchResultsSectionHeaderWidget() override;

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_label_ = nullptr;
    QLabel* more_label_ = nullptr;
};

// What both rows share: their look, hover and painting.
class SearchResultsRowWidget : public QWidget {
    Q_OBJECT

public:
    explicit SearchResultsRowWidget(QWidget* parent = nullptr);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The text is elided to the row's width anew when it changes.
    void resizeEvent(QResizeEvent* event) override;
    virtual void ShowText() = 0;
};

class SearchResultsFavoItemWidget : public SearchResultsRowWidget {
    Q_OBJECT

public:
    SearchResultsFavoItemWidget(const VLFavo& favo, const QString& keyword, QWidget* parent = nullptr);
    ~SearchResultsFavoItemWidget() override;

    QLabel* name_label() const { return name_label_; }

signals:
    void SelectFavo(VLFavo favo);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void ShowText() override;

private:
    VLFavo favo_;
    QString keyword_;
    QLabel* name_label_ = nullptr;
};

class SearchResultsActivityItemWidget : public SearchResultsRowWidget {
    Q_OBJECT

public:
    explicit SearchResultsActivityItemWidget(const VLActivitySearchResult& result, QWidget* parent = nullptr);
    ~SearchResultsActivityItemWidget() override;

    QLabel* text_label() const { return text_label_; }

signals:
    void SelectActivity(VLActivity activity);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void ShowText() override;

private:
    VLActivity activity_;
    QString index_type_;
    QString matched_;
    QLabel* text_label_ = nullptr;
};
