/*
 * Fills the popup in two steps: Search filters the followed circles in memory and lays out their
 * section at once, and the server's reply later appends the activity section below it. Both steps
 * add the height of what they put into the layout to content_height_ and then fix the widget to
 * that sum, so an item added without being counted would squeeze the others. keyword_ and
 * matched_favos_ describe the search on show, and the header handlers pass them to SignalForwarder
 * after closing the popup.
 */
#include "circles/SearchResultsPopupWidget.h"

#include "circles/SearchResultsRows.h"
#include "common/SignalForwarder.h"
#include "model/VLActivitySearchResult.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"

#include <QGraphicsDropShadowEffect>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLayoutItem>
#include <QNetworkReply>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The spacing before the rows of a section and before the next header.
constexpr int kSectionSpacing = 12;

}  // namespace

SearchResultsPopupWidget::SearchResultsPopupWidget(const QVector<VLFavo>& favo_list,
                                                   const VLFavoGroup& current_group, QWidget* parent)
    : QWidget(parent), favo_list_(favo_list), current_group_(current_group)
{
    // close() then schedules the deletion through the event loop instead of deleting on the spot,
    // which is why the click handlers can still read keyword_ and matched_favos_ after calling it.
    setAttribute(Qt::WA_DeleteOnClose);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(32, 16, 32, 32);
    layout_->setSpacing(0);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(10);
    // Black at alpha 51 of 255, a fifth opaque.
    shadow->setColor(QColor(0, 0, 0, 51));
    setGraphicsEffect(shadow);
}

SearchResultsPopupWidget::~SearchResultsPopupWidget() = default;

// Deleting a layout item does not delete the widget it holds, so both are deleted. A spacing item
// has no widget, and deleting the null pointer does nothing.
void SearchResultsPopupWidget::ClearSections()
{
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void SearchResultsPopupWidget::Search(const QString& keyword)
{
    if (keyword.isEmpty()) {
        close();
        return;
    }
    // A repeated keyword keeps the rows on show and sends no second request.
    if (keyword == keyword_) {
        return;
    }
    ClearSections();
    keyword_ = keyword;
    // The count restarts from the margins, 16 + 32 = 48. With three matched circles the first
    // section brings it to 48 + 64 + 12 + 3 * 64 = 316.
    content_height_ = layout_->contentsMargins().top() + layout_->contentsMargins().bottom();

    matched_favos_.clear();
    for (const VLFavo& favo : favo_list_) {
        if (favo.entity.name.contains(keyword_, Qt::CaseInsensitive)) {
            matched_favos_.append(favo);
        }
    }
    AddGroupSection();

    QNetworkReply* reply = NetworkManager::instance()->SearchActivity(current_group_.id, keyword_, 1);
    if (!reply) {
        return;
    }
    SetRequestTicket(reply, search_request_.Issue());
    connect(reply, &QNetworkReply::finished, this,
            &SearchResultsPopupWidget::OnSearchActivityRequestFinished);
}

// The header is added even when no circle matches; the popup is then 48 + 64 + 12 = 124 pixels
// high.
void SearchResultsPopupWidget::AddGroupSection()
{
    auto* header = new SearchResultsSectionHeaderWidget(QStringLiteral("圈"));
    header->setObjectName(QStringLiteral("group_section_header_"));
    connect(header, &SearchResultsSectionHeaderWidget::Clicked, this,
            &SearchResultsPopupWidget::OnGroupSectionHeaderClicked);
    layout_->addWidget(header);
    // height() is already right before any layout pass, because headers and rows fix their height
    // in their constructors.
    content_height_ += header->height();
    layout_->addSpacing(kSectionSpacing);
    content_height_ += kSectionSpacing;
    for (int i = 0; i < matched_favos_.size() && i < kRowsPerSection; ++i) {
        auto* row = new SearchResultsFavoItemWidget(matched_favos_.at(i), keyword_);
        connect(row, &SearchResultsFavoItemWidget::SelectFavo, this, &SearchResultsPopupWidget::OnSelectFavo);
        layout_->addWidget(row);
        content_height_ += row->height();
    }
    setFixedHeight(content_height_);
}

// Must run as a slot of the reply's finished signal, since sender() is what identifies the reply.
// When the reply is refused, the circle section stays as it is.
void SearchResultsPopupWidget::OnSearchActivityRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    // Only the reply of the newest search: its keyword is the one shown.
    if (!reply || !search_request_.Answers(RequestTicketOf(reply.get())) ||
        reply->error() != QNetworkReply::NoError) {
        return;
    }
    // A body that is not JSON, or has no "results" array, gives an empty array here, so the
    // activity header appears without rows.
    const QJsonArray results =
        QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("results")).toArray();

    layout_->addSpacing(kSectionSpacing);
    content_height_ += kSectionSpacing;
    auto* header = new SearchResultsSectionHeaderWidget(QStringLiteral("动态"));
    header->setObjectName(QStringLiteral("activity_section_header_"));
    connect(header, &SearchResultsSectionHeaderWidget::Clicked, this,
            &SearchResultsPopupWidget::OnActivitySectionHeaderClicked);
    layout_->addWidget(header);
    content_height_ += header->height();
    layout_->addSpacing(kSectionSpacing);
    content_height_ += kSectionSpacing;
    for (int i = 0; i < results.size() && i < kRowsPerSection; ++i) {
        auto* row = new SearchResultsActivityItemWidget(VLActivitySearchResult(results.at(i).toObject()));
        connect(row, &SearchResultsActivityItemWidget::SelectActivity, this,
                &SearchResultsPopupWidget::OnSelectActivity);
        layout_->addWidget(row);
        content_height_ += row->height();
    }
    setFixedHeight(content_height_);
}

// Closed() is emitted inside close(), so its listeners run before the hub hides the other forms
// and shows the list.
void SearchResultsPopupWidget::OnGroupSectionHeaderClicked()
{
    close();
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->HideMessageDetailForm();
    emit hub->HideCheckOrgInfoForm();
    emit hub->HideCreateGroupForm();
    emit hub->HideImportMemberForm();
    // Every matched circle, not only the three shown.
    emit hub->ShowGroupSearchResultListForm(matched_favos_, keyword_);
}

void SearchResultsPopupWidget::OnSelectFavo(VLFavo favo)
{
    close();
    emit SignalForwarder::instance()->SelectFavo(favo);
}

void SearchResultsPopupWidget::OnActivitySectionHeaderClicked()
{
    close();
    emit SignalForwarder::instance()->ShowActivitySearchResults(keyword_);
}

// The clicked activity is not used: a row opens the same full results as the section header.
void SearchResultsPopupWidget::OnSelectActivity(VLActivity)
{
    OnActivitySectionHeaderClicked();
}

void SearchResultsPopupWidget::closeEvent(QCloseEvent* event)
{
    emit Closed();
    QWidget::closeEvent(event);
}

// The drop shadow is made from what the widget paints, so it follows these rounded corners.
void SearchResultsPopupWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(rect(), 8, 8);
    painter.end();
    QWidget::paintEvent(event);
}
