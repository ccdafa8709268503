#pragma once

#include "model/VLActivity.h"
#include "model/VLFavo.h"
#include "network/RequestTicket.h"

#include <QString>
#include <QVector>
#include <QWidget>

class QVBoxLayout;

// The popup under the top bar's search field: the followed circles whose
// names hold the keyword and the first activities of the current circle that
// the server finds for it, three of each, under headers that open the full
// results. It deletes itself when it closes: on an empty keyword and after a
// click on any header or row.
class SearchResultsPopupWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowsPerSection = 3;

    SearchResultsPopupWidget(const QVector<VLFavo>& favo_list, const VLFavoGroup& current_group,
                             QWidget* parent = nullptr);
    ~SearchResultsPopupWidget() override;

    // Searches for the keyword (once per new keyword).
    void Search(const QString& keyword);

    const QString& keyword() const { return keyword_; }
    const QVector<VLFavo>& matched_favos() const { return matched_favos_; }

signals:
    // The popup closed; it is deleted next.
    void Closed();

public slots:
    void OnSearchActivityRequestFinished();
    void OnGroupSectionHeaderClicked();
    void OnSelectFavo(VLFavo favo);
    void OnActivitySectionHeaderClicked();
    void OnSelectActivity(VLActivity activity);

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ClearSections();
    void AddGroupSection();

    QVector<VLFavo> favo_list_;
    VLFavoGroup current_group_;
    QString keyword_;
    QVector<VLFavo> matched_favos_;
    QVBoxLayout* layout_ = nullptr;
    int content_height_ = 0;
    LatestRequest search_request_;
};
