/*
 * Shows the comments of one activity: an input area, one page of comment rows, and a bar with page
 * buttons. Changing the page, posting and deleting all work the same way: current_page_ is set,
 * RequestPage asks the server, and the handler of the answer throws the old rows away and builds
 * new ones, then the buttons. Heights are fixed and summed by hand from the rows up to the form,
 * and ResizeCommentItem tells the surroundings after each change. Reply drafts are kept by comment
 * id, as the row widgets do not survive a page load.
 */
#include "activities/ActivityCommentForm.h"

#include "activities/ActivityCommentItemWidget.h"
#include "activities/CommentInputWidget.h"
#include "activities/CommentPageSequence.h"
#include "activities/CommentPanelSheet.h"
#include "common/SignalForwarder.h"
#include "common/constants/UiTexts.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"
#include "widgets/PaintedLooks.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kInputAreaHeight = 155;
constexpr int kPageBarHeight = 51;
// Used for the layout's margins and again when rows are told their width; the two must agree or
// rows are measured for the wrong width.
constexpr int kSideMargin = 24;

const QColor kListColour(0xFA, 0xFA, 0xFA);
const QColor kRuleColour(0xE5, 0xE5, 0xE5);

QWidget* NewRule(QWidget* parent)
{
    auto* rule = new FilledWidget(kRuleColour, parent);
    rule->setFixedHeight(1);
    return rule;
}

// Looks from the panel's sheet, by its object name.
QPushButton* NewStepButton(const QString& text, const char* object_name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(object_name));
    button->setFixedSize(45, 20);
    button->setCursor(Qt::PointingHandCursor);
    // Checkable only so that the style sheet has a checked state to draw; SetStepEnabled sets that
    // state.
    button->setCheckable(true);
    button->hide();
    return button;
}

// A step button that cannot go further reads as greyed out.
void SetStepEnabled(QPushButton* button, bool enabled)
{
    button->setEnabled(enabled);
    // Also undoes the toggle that a click makes on a checkable button.
    button->setChecked(!enabled);
}

}  // namespace

ActivityCommentForm::ActivityCommentForm(const VLActivity& activity, QWidget* parent)
    : QWidget(parent), activity_(activity)
{
    // The one sheet of the panel and its rows.
    setStyleSheet(CommentPanelSheet());
    input_area_ =
        new CommentInputWidget(activity_.id, 0, kTextCommentPlaceholder, QStringLiteral("评论"), this);
    input_area_->setObjectName(QStringLiteral("comment_input_area_"));
    input_area_->setFixedHeight(kInputAreaHeight);
    // The margins lie inside the fixed height: 155 - 32 - 16 leaves 107 px for the contents.
    input_area_->layout()->setContentsMargins(0, 32, 0, 16);
    connect(input_area_, &CommentInputWidget::MentionButtonClicked, this,
            &ActivityCommentForm::OnSelectAtMemberButtonClicked);
    // A new comment is looked for on the first page, whichever page was open.
    connect(input_area_, &CommentInputWidget::CommentPosted, this, [this] {
        input_area_->Reset();
        current_page_ = 1;
        RequestPage(1);
    });

    comment_list_widget_ = new QWidget(this);
    comment_list_widget_->setObjectName(QStringLiteral("comment_list_widget_"));
    SetBackgroundColour(comment_list_widget_, kListColour);
    comment_list_layout_ = new QVBoxLayout(comment_list_widget_);
    comment_list_layout_->setSpacing(0);
    comment_list_layout_->setContentsMargins(0, 0, 0, 0);
    // This top rule is not put in list_entries_, so it stays when the list is cleared. It is the 1
    // px an empty list is high.
    comment_list_layout_->addWidget(NewRule(comment_list_widget_));
    comment_list_widget_->setFixedHeight(1);

    BuildPageBar();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    layout->addWidget(input_area_);
    layout->addWidget(comment_list_widget_);
    layout->addWidget(page_bar_);

    // The answer comes later through the event loop, so the form starts with an empty list and
    // UpdateHeight sizes it for that.
    RequestPage(1);
    UpdateHeight();
}

ActivityCommentForm::~ActivityCommentForm() = default;

void ActivityCommentForm::BuildPageBar()
{
    page_bar_ = new QWidget(this);
    page_bar_->setObjectName(QStringLiteral("page_bar_"));
    page_bar_->setFixedHeight(kPageBarHeight);
    SetBackgroundColour(page_bar_, kListColour);

    previous_page_button_ = NewStepButton(kTextPreviousPage, "previous_page_button_", page_bar_);
    connect(previous_page_button_, &QPushButton::clicked, this,
            &ActivityCommentForm::OnPreviousPageButtonClicked);
    next_page_button_ = NewStepButton(kTextNextPage, "next_page_button_", page_bar_);
    connect(next_page_button_, &QPushButton::clicked, this, &ActivityCommentForm::OnNextPageButtonClicked);

    close_check_box_ = new QCheckBox(QStringLiteral("收起评论"), page_bar_);
    close_check_box_->setObjectName(QStringLiteral("close_check_box_"));
    close_check_box_->setFixedSize(80, 24);
    close_check_box_->setCursor(Qt::PointingHandCursor);
    close_check_box_->setLayoutDirection(Qt::RightToLeft);
    connect(close_check_box_, &QCheckBox::clicked, this, &ActivityCommentForm::OnCloseButtonClicked);

    page_bar_layout_ = new QHBoxLayout(page_bar_);
    page_bar_layout_->setSpacing(0);
    page_bar_layout_->setContentsMargins(0, 0, 0, 0);
    // As wide as the check box at the other end, so that the page buttons between the two
    // stretches sit in the middle of the bar.
    page_bar_layout_->addSpacing(80);
    page_bar_layout_->addStretch();
    page_bar_layout_->addWidget(previous_page_button_);
    page_bar_layout_->addWidget(next_page_button_);
    page_bar_layout_->addStretch();
    page_bar_layout_->addWidget(close_check_box_, 0, Qt::AlignRight);
}

QTextEdit* ActivityCommentForm::comment_box() const
{
    return input_area_->editor();
}

// Collects the text of the rows now shown, by comment id. Rows without a reply editor are left
// out; an editor that is empty still gives an entry.
QMap<int, QString> ActivityCommentForm::GetReplyDrafts() const
{
    QMap<int, QString> drafts;
    for (const ActivityCommentItemWidget* row : rows_) {
        if (row->reply_editor())
            drafts.insert(row->comment().id, row->reply_editor()->toPlainText());
    }
    return drafts;
}

void ActivityCommentForm::SetReplyDrafts(const QMap<int, QString>& drafts)
{
    // Read when a row is built, so rows already on show do not change. Call it before the page
    // arrives that should show the drafts.
    reply_drafts_ = drafts;
}

void ActivityCommentForm::RequestPage(int page)
{
    QNetworkReply* reply = NetworkManager::instance()->GetCommentList(activity_.id, page);
    // Remembers the latest request only. If pages 2 and 3 are asked for in quick succession, the
    // answer for page 2 no longer matches and is ignored, whichever arrives first.
    page_reply_ = reply;
    ConnectOwnedReply(reply, this, &ActivityCommentForm::OnGetCommentListRequestFinished);
}

void ActivityCommentForm::UpdateHeight()
{
    // With an empty list this is 155 + 1 + 51 + 1 = 208 px. The child heights must be set before
    // the call, as they are read here.
    setFixedHeight(input_area_->height() + comment_list_widget_->height() + page_bar_->height() + 1);
    emit ResizeCommentItem();
}

void ActivityCommentForm::UpdateListHeight()
{
    // Starts with the top rule and adds 1 px for the rule under each row: rows of 80 and 120 px
    // give 1 + 81 + 121 = 203.
    int height = 1;
    for (const ActivityCommentItemWidget* row : rows_)
        height += row->height() + 1;
    comment_list_widget_->setFixedHeight(height);
    UpdateHeight();
}

void ActivityCommentForm::ClearCommentList()
{
    // A row may be showing a question of its own: it goes once that is over.
    for (QWidget* entry : qAsConst(list_entries_)) {
        comment_list_layout_->removeWidget(entry);
        // Deletion waits for the event loop, so the entry is hidden to be out of sight until then.
        entry->hide();
        entry->deleteLater();
    }
    list_entries_.clear();
    // The pointers must go together with the widgets, since resizeEvent and UpdateListHeight walk
    // through rows_.
    rows_.clear();
    comments_.clear();
    comment_list_widget_->setFixedHeight(1);
    previous_page_button_->hide();
    next_page_button_->hide();
    UpdateHeight();
}

void ActivityCommentForm::OnGetCommentListRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    // A failed or outdated answer leaves the rows on show untouched. The reply is taken over
    // before this test, so that also happens for answers that are not used.
    if (reply->error() != QNetworkReply::NoError || reply.get() != page_reply_)
        return;
    ClearCommentList();
    emit SignalForwarder::instance()->LoadActivityFormScrollValue(activity_.id);

    comment_page_ = VLCommentPage(QJsonDocument::fromJson(reply->readAll()).object());
    total_count_ = comment_page_.count;
    emit UpdateCommentCount(total_count_);
    // Needed by BuildPageButtons below, which reads page_count_ and current_page_.
    page_count_ = CommentPageCount(total_count_);
    comments_ = comment_page_.results;
    for (const VLComment& comment : qAsConst(comments_))
        AddCommentRow(comment);
    BuildPageButtons();
}

void ActivityCommentForm::AddCommentRow(const VLComment& comment)
{
    const bool is_mine = GetCurrentUserInfo().id == comment.author.id;
    // Created without a parent; adding it to the list's layout makes comment_list_widget_ its
    // parent and owner.
    auto* row = new ActivityCommentItemWidget(activity_, comment, is_mine);
    connect(row, &ActivityCommentItemWidget::UpdateCommentListWidgetHeight, this,
            &ActivityCommentForm::UpdateListHeight);
    connect(row, &ActivityCommentItemWidget::DeleteCommentSucceed, this,
            &ActivityCommentForm::OnCommentDeleted);
    connect(row, &ActivityCommentItemWidget::PostCommentSucceed, this,
            &ActivityCommentForm::OnPostCommentSucceed);

    QWidget* rule = NewRule(comment_list_widget_);
    list_entries_ << row << rule;
    // Entered before AdjustHeight is called, so that a height signal sent from there finds the row
    // in the sum of UpdateListHeight.
    rows_ << row;
    comment_list_layout_->addWidget(row);
    comment_list_layout_->addWidget(rule);
    comment_list_widget_->setFixedHeight(comment_list_widget_->height() + row->height() + rule->height());
    UpdateHeight();

    // The form's width less both side margins: 600 px gives 552.
    row->AdjustHeight(width() - 2 * kSideMargin);
    // Rows for the user's own comments get no draft, and their reply editor is not touched. A
    // comment without a saved draft gets an empty text. The cursor is moved because setPlainText
    // leaves it at the start.
    if (!is_mine) {
        row->reply_editor()->setPlainText(reply_drafts_.value(comment.id));
        row->reply_editor()->moveCursor(QTextCursor::End);
    }
}

void ActivityCommentForm::OnCommentDeleted()
{
    // Counted down here without waiting for the server, because the page to ask for depends on the
    // new count.
    total_count_ = qMax(0, total_count_ - 1);
    page_count_ = CommentPageCount(total_count_);
    // The last comment of the last page takes its page along.
    current_page_ = qBound(1, current_page_, qMax(1, page_count_));
    RequestPage(current_page_);
}

void ActivityCommentForm::BuildPageButtons()
{
    // The old buttons must leave the layout before count() is read below. Deleting them at once
    // works because this runs when an answer arrives, not inside a button's own click.
    for (QPushButton* button : qAsConst(page_buttons_)) {
        page_bar_layout_->removeWidget(button);
        delete button;
    }
    page_buttons_.clear();
    // The step buttons stay hidden here, since ClearCommentList hid them.
    if (page_count_ <= 1)
        return;

    previous_page_button_->show();
    next_page_button_->show();
    // Without page buttons the bar has 6 items: space, stretch, previous, next, stretch and check
    // box. Half of that is 3, the place of the next button, so page buttons go in between the two
    // and push it to the right.
    int index = page_bar_layout_->count() / 2;
    for (const int page : CommentPageSequence(page_count_, current_page_)) {
        // A 0 in the sequence stands for a gap; it becomes a disabled "..." that is not connected
        // to anything.
        auto* button = new QPushButton(page == 0 ? QStringLiteral("...") : QString::number(page), page_bar_);
        button->setObjectName(QStringLiteral("page_button_"));
        button->setFixedSize(20, 20);
        if (page == 0) {
            button->setEnabled(false);
        } else {
            button->setCheckable(true);
            button->setCursor(Qt::PointingHandCursor);
            const bool current = page == current_page_;
            // The current page cannot be clicked again, and its checked state lets the sheet mark
            // it.
            button->setEnabled(!current);
            button->setChecked(current);
            connect(button, &QPushButton::clicked, this, &ActivityCommentForm::OnPageButtonClicked);
        }
        page_bar_layout_->insertWidget(index++, button);
        page_buttons_.append(button);
    }
    // On page 1 of 5 only the next button works, on page 5 only the previous one.
    SetStepEnabled(previous_page_button_, current_page_ > 1);
    SetStepEnabled(next_page_button_, current_page_ < page_count_);
}

void ActivityCommentForm::OnSelectAtMemberButtonClicked()
{
    const VLComment& pending = input_area_->pending_comment();
    // The form passes itself along with the members already chosen for the unsent comment.
    // SetAtMemberInfoList takes a selection and hands it to the input area.
    emit SignalForwarder::instance()->SelectAtMember(this, activity_.group, pending.at_list, pending.at_all);
}

void ActivityCommentForm::SetAtMemberInfoList(QList<VLAtMemberInfo> at_member_info_list,
                                              QList<int> at_member_id_list, bool at_all)
{
    input_area_->SetAtMemberInfoList(at_member_info_list, at_member_id_list, at_all);
}

void ActivityCommentForm::OnPreviousPageButtonClicked()
{
    if (current_page_ - 1 < 1) {
        current_page_ = 1;
        return;
    }
    // Lowered before the request, because the buttons are later built from current_page_. On page
    // 1 the guard above returns without asking the server.
    RequestPage(--current_page_);
}

void ActivityCommentForm::OnNextPageButtonClicked()
{
    if (current_page_ + 1 > page_count_) {
        // With no pages at all the current page is still 1, never 0.
        current_page_ = qMax(1, page_count_);
        return;
    }
    RequestPage(++current_page_);
}

void ActivityCommentForm::OnCloseButtonClicked()
{
    emit CloseComment();
}

void ActivityCommentForm::OnPageButtonClicked()
{
    // sender() is valid only while a signal is calling this slot, so it cannot be called directly.
    // The page number is read back from the button's text, which must therefore stay a plain
    // number.
    auto* button = qobject_cast<QPushButton*>(sender());
    bool ok = false;
    const int page = button ? button->text().toInt(&ok) : 0;
    if (!ok)
        return;
    current_page_ = page;
    RequestPage(page);
}

void ActivityCommentForm::OnPostCommentSucceed()
{
    // For replies posted from a row. Unlike the handler of CommentPosted, this leaves the text in
    // the input area alone.
    current_page_ = 1;
    RequestPage(1);
}

void ActivityCommentForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    QRectF r = rect();
    // The top 8 px are kept free for the arrow; the frame begins below them.
    r.setTop(r.top() + 8);
    QPainterPath border;
    border.addRoundedRect(r, 8, 8);
    painter.fillPath(border, QColor(QStringLiteral("#CCCCCC")));
    QPainterPath inside;
    // The border is not stroked: the lighter shape, 1 px smaller on each side, covers the grey one
    // and leaves a 1 px edge.
    inside.addRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
    painter.fillPath(inside, QColor(QStringLiteral("#FAFAFA")));

    // The arrow points up at the bar's comment button, 20 px from the right.
    const qreal right = r.right();
    const qreal top = r.top();
    QPainterPath arrow;
    // For a form 600 px wide the corners are (569, 9), (580, 0) and (591, 9). The base lies 1 px
    // below the frame's top edge, so the fill hides the border under the arrow and the two look
    // like one shape.
    arrow.moveTo(right - 31, top + 1);
    arrow.lineTo(right - 20, top - 8);
    arrow.lineTo(right - 9, top + 1);
    arrow.closeSubpath();
    painter.fillPath(arrow, QColor(QStringLiteral("#FAFAFA")));
    painter.setPen(QColor(QStringLiteral("#CCCCCC")));
    // Only the two slanted sides are drawn; a line along the base would cut the arrow off from the
    // panel.
    painter.drawLine(QPointF(right - 30, top), QPointF(right - 20, top - 8));
    painter.drawLine(QPointF(right - 20, top - 8), QPointF(right - 10, top));
}

void ActivityCommentForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rows are measured for a given width, so they are measured anew here. Height changes made
    // by UpdateHeight also lead here, with the width unchanged.
    for (ActivityCommentItemWidget* row : qAsConst(rows_))
        row->AdjustHeight(width() - 2 * kSideMargin);
}

void ActivityCommentForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each time the panel is shown the cursor goes to the comment box, ready for typing.
    comment_box()->setFocus(Qt::OtherFocusReason);
}
