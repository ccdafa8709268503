/*
 * Builds an activity's card from top to bottom and keeps its fixed height equal to what its parts
 * need. The constructor stacks header, text, media, bar and rule in `layout_`, then
 * UpdateActivityFormSize adds up their heights; the same sum runs again when the card is resized
 * or shown and when the image grid changes its height. Parts that a card lacks stay null, and the
 * sum goes by that. The spacings put into the layout and the numbers in the sum describe the same
 * gaps, so a change to one needs the same change in the other.
 */
#include "activities/ActivityItemWidget.h"

#include "activities/ActivityAddresses.h"
#include "activities/ActivityCommentForm.h"
#include "activities/ActivityControlForm.h"
#include "activities/ActivityDocumentDisplayForm.h"
#include "activities/ActivityImageWidget.h"
#include "activities/ActivityTextLabel.h"
#include "activities/ActivityVideoMeetingWidget.h"
#include "activities/ActivityVideoWidget.h"
#include "activities/ActivityVoicePlayerForm.h"
#include "activities/ActivityVoiceReportWidget.h"
#include "common/DisplayTime.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/PaintedLooks.h"
#include "widgets/image/ImageLoader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The header's 32 px top margin plus the 56 px portrait.
constexpr int kHeaderHeight = 88;
constexpr int kGap = 16;
constexpr int kMediaIndent = 144;

const QColor kCardColour(0xF5, 0xF5, 0xF5);
const QColor kNameColour(0x52, 0x6C, 0x98);
const QColor kTimeColour(0x66, 0x66, 0x66);
const QColor kWordsColour(0x33, 0x33, 0x33);
const QColor kFullTextColour(0x73, 0x8D, 0xBA);
const QColor kRuleColour(0xE5, 0xE5, 0xE5);

}  // namespace

ActivityItemWidget::ActivityItemWidget(const VLActivity& activity, int role, bool is_own_activity,
                                       QWidget* parent)
    : ListFormItemWidget(parent), activity_(activity), role_(role), is_own_activity_(is_own_activity)
{
    // A feed holds hundreds of cards: a card and its parts carry no style
    // sheet of their own, they paint and take fonts and palettes.
    setObjectName(QStringLiteral("ActivityForm"));
    // A click on the card must not take the focus from a comment being typed.
    setFocusPolicy(Qt::NoFocus);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(BuildHeader());
    layout_->addSpacing(kGap);

    // An unsupported activity gets a text block even without words: the block carries the notice,
    // and UpdateActivityFormSize counts on `text_label_` being there for such a card.
    if (HasUnsupportedType() || !activity_.words.isEmpty())
        BuildTextBlock();
    // The gap is added only below something that was built, in step with MediaHeight, which
    // returns 0 for a card without media.
    if (BuildMedia() || HasUnsupportedType())
        layout_->addSpacing(kGap);
    // Whatever the parts leave over lies above the bar.
    layout_->addStretch();

    control_form_ = new ActivityControlForm(activity_, this);
    control_form_->RefreshButtons();
    connect(control_form_, &ActivityControlForm::CommentButtonClicked, this,
            &ActivityItemWidget::OnCommentButtonClicked);
    layout_->addWidget(control_form_);
    layout_->addSpacing(kGap);

    bottom_rule_ = new FilledWidget(kRuleColour, this);
    bottom_rule_->setObjectName(QStringLiteral("bottom_rule_"));
    bottom_rule_->setFixedHeight(1);
    auto* rule_layout = new QHBoxLayout;
    rule_layout->setContentsMargins(64, 0, 64, 0);
    rule_layout->setSpacing(0);
    rule_layout->addWidget(bottom_rule_);
    layout_->addLayout(rule_layout);

    // Comes last because the sum reads `control_form_`, which must exist by then.
    UpdateActivityFormSize();
}

ActivityItemWidget::~ActivityItemWidget() = default;

bool ActivityItemWidget::HasUnsupportedType() const
{
    // Goes by the order of the enumerators: a kind added between these two would count as
    // unsupported as well.
    return activity_.type >= VLActivity::kVote && activity_.type <= VLActivity::kShare;
}

QWidget* ActivityItemWidget::BuildHeader()
{
    auto* header = new QWidget(this);
    header->setFixedHeight(kHeaderHeight);

    portrait_label_ = new QLabel(header);
    portrait_label_->setObjectName(QStringLiteral("portrait_label_"));
    portrait_label_->setFixedSize(56, 56);
    portrait_label_->setScaledContents(true);
    // Shown until the loader has the author's own portrait, and kept for an author without one.
    portrait_label_->setPixmap(QPixmap(kImgUserDefaultAvatar));
    if (!activity_.author.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(portrait_label_,
                                                  activity_address::Secure(activity_.author.portrait_qc), 8);
    }

    name_label_ = new QLabel(activity_.author.alias, header);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    // By default QLabel guesses the format from the text, so an alias with tags in it could be
    // shown as markup.
    name_label_->setTextFormat(Qt::PlainText);
    name_label_->setFixedHeight(24);
    SetTextLook(name_label_, 20, kNameColour);

    time_label_ = new QLabel(DisplayTimeText(activity_.timestamp), header);
    time_label_->setObjectName(QStringLiteral("time_label_"));
    time_label_->setFixedHeight(19);
    SetTextLook(time_label_, 14, kTimeColour);

    // Name, space and time take 24 + 4 + 19 = 47 px; the two stretches centre them beside the 56
    // px portrait.
    auto* names = new QVBoxLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    names->addStretch();
    names->addWidget(name_label_);
    names->addSpacing(4);
    names->addWidget(time_label_);
    names->addStretch();

    auto* layout = new QHBoxLayout(header);
    layout->setSpacing(0);
    layout->setContentsMargins(64, 32, 64, 0);
    layout->addWidget(portrait_label_);
    layout->addSpacing(24);
    layout->addLayout(names);
    layout->addStretch();
    if (is_own_activity_ || role_ == 1) {
        drop_down_button_ = new PictureButton(kImgUnfold, kImgUnfoldHover, kImgUnfoldHover, header);
        drop_down_button_->setObjectName(QStringLiteral("drop_down_button_"));
        drop_down_button_->setFixedSize(40, 40);
        drop_down_button_->setCursor(Qt::PointingHandCursor);
        connect(drop_down_button_, &QPushButton::clicked, this, &ActivityItemWidget::OnDropDownButtonClicked);
        layout->addWidget(drop_down_button_, 0, Qt::AlignTop);
    }
    return header;
}

void ActivityItemWidget::BuildTextBlock()
{
    // Every widget costs its share of the application's style sheet: the
    // row is a layout alone.
    text_label_ = new ActivityTextLabel(this);
    text_label_->setObjectName(QStringLiteral("activity_text_label_"));
    text_label_->SetLook(18, kWordsColour);
    // Other users' words are shown as they wrote them, never as markup.
    text_label_->setPlainText(HasUnsupportedType()
                                  ? QStringLiteral("当前版本暂不支持查看此类型动态，请通过手机Velora查看")
                                  : activity_.words);
    auto* text_layout = new QHBoxLayout;
    text_layout->setSpacing(0);
    text_layout->setContentsMargins(140, 0, 64, 0);
    text_layout->addWidget(text_label_);
    layout_->addLayout(text_layout);

    full_text_row_ = new QWidget(this);
    full_text_button_ =
        new TextButton(QStringLiteral("全文"), Qt::AlignLeft | Qt::AlignVCenter, full_text_row_);
    full_text_button_->setObjectName(QStringLiteral("full_text_button_"));
    full_text_button_->setFixedSize(36, 24);
    full_text_button_->setCursor(Qt::PointingHandCursor);
    // Checked means folded. The button starts unchecked in a hidden row, and TextBlockHeight
    // checks it when it first finds the text too long.
    full_text_button_->setCheckable(true);
    SetTextLook(full_text_button_, 18, kFullTextColour);
    connect(full_text_button_, &QPushButton::clicked, this, &ActivityItemWidget::OnShowFullTextButtonClicked);
    auto* full_text_layout = new QHBoxLayout(full_text_row_);
    full_text_layout->setSpacing(0);
    full_text_layout->setContentsMargins(0, 0, 0, 0);
    full_text_layout->addSpacing(kMediaIndent);
    full_text_layout->addWidget(full_text_button_, 0, Qt::AlignLeft | Qt::AlignBottom);
    full_text_layout->addStretch();
    // The row is 32 px high: the button sits at the bottom, which leaves 8 px between it and the
    // text.
    full_text_row_->setFixedHeight(full_text_button_->height() + 8);
    full_text_row_->hide();
    layout_->addWidget(full_text_row_);

    // An unsupported card gets this gap from the constructor instead; a second one here would not
    // be part of the 120 px counted for it.
    if (!HasUnsupportedType())
        layout_->addSpacing(kGap);
}

void ActivityItemWidget::AddIndentedRow(QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(kMediaIndent);
    row->addWidget(widget, 0, Qt::AlignLeft);
    row->addStretch();
    layout_->addLayout(row);
}

// Builds at most one kind of media and leaves the members of the others null, which is how
// MediaHeight knows what to count. False means that nothing was added to `layout_`, so a kind
// whose list is empty takes no room.
bool ActivityItemWidget::BuildMedia()
{
    switch (activity_.type) {
        case VLActivity::kImages:
            if (activity_.images.isEmpty())
                return false;
            image_widget_ = new ActivityImageWidget(activity_.id, activity_.images, this);
            // Its cells follow the main window: the card follows its height.
            image_widget_->installEventFilter(this);
            // The grid has the 144 px indent as its own left margin, so it goes in without
            // AddIndentedRow.
            layout_->addWidget(image_widget_);
            return true;
        case VLActivity::kFile: {
            if (activity_.files.isEmpty())
                return false;
            auto* container = new QWidget(this);
            auto* documents = new QVBoxLayout(container);
            documents->setContentsMargins(0, 0, 0, 0);
            documents->setSpacing(8);
            for (const VLFile& file : qAsConst(activity_.files)) {
                auto* document = new ActivityDocumentDisplayForm(this, file);
                documents->addWidget(document);
                document_widgets_.append(document);
            }
            documents->addStretch();
            AddIndentedRow(container);
            return true;
        }
        case VLActivity::kAudio:
            // A voice activity without a clip has nothing to play.
            if (activity_.audios.isEmpty())
                return false;
            voice_player_ = new ActivityVoicePlayerForm(this, activity_.audios.first());
            AddIndentedRow(voice_player_);
            return true;
        case VLActivity::kVideo:
            video_widget_ = new ActivityVideoWidget(this, activity_.video);
            AddIndentedRow(video_widget_);
            return true;
        case VLActivity::kSurvey:
            report_widget_ = new ActivityVoiceReportWidget(activity_, this);
            AddIndentedRow(report_widget_);
            return true;
        case VLActivity::kMeeting:
            meeting_widget_ = new ActivityVideoMeetingWidget(activity_, this);
            AddIndentedRow(meeting_widget_);
            return true;
        default:
            return false;
    }
}

// Fixes the label's height and returns the room of the whole block with its closing gap. A text of
// 192 px stays whole and gives 192 + 16 = 208. One of 300 px gives 125 + 32 + 16 = 173 while
// folded and 300 + 32 + 16 = 348 once opened.
int ActivityItemWidget::TextBlockHeight()
{
    int height = text_label_->DocumentHeight();
    int block = 0;
    if (height > kFoldThreshold) {
        // `isHidden` asks about the row itself. `isVisible` would be false as long as the card is
        // not on screen, and each pass until then would fold the text again. Once the row is
        // shown, later passes keep the user's choice.
        if (full_text_row_->isHidden()) {
            // A text that has just become long starts folded.
            full_text_row_->show();
            full_text_button_->setChecked(true);
            full_text_button_->setText(QStringLiteral("全文"));
        }
        if (full_text_button_->isChecked())
            height = kFoldedTextHeight;
        block = full_text_row_->height();
    } else {
        full_text_row_->hide();
    }
    // The height alone does not tell a folded text, since a short one may measure 125 px too; that
    // is why the button is asked as well below. An unfolded text passes 0.
    text_label_->setFixedHeight(height);
    // A folded text ends on a whole line.
    text_label_->ShowWholeLinesWithin(height == kFoldedTextHeight && full_text_button_->isChecked() ? height
                                                                                                    : 0);
    return block + height + kGap;
}

int ActivityItemWidget::MediaHeight()
{
    // The limit is the main window's width less 808: at 1448 it is 640, just what three columns of
    // 160 need, while at 900 it would be 92 and the grid's minimum width counts instead. It is set
    // before the height is read, because narrowing the grid can change its cells and so its
    // height.
    if (image_widget_) {
        // As wide as the feed less the right margin, but never so wide that
        // it holds the card wider than its list once the window narrows.
        image_widget_->setMaximumWidth(qMax(MainWindowWidth(this) - 744 - 64, image_widget_->minimumWidth()));
        return image_widget_->height() + kGap;
    }
    int height = 0;
    // Each document counts with a full gap although the container sets them 8 px apart: three of
    // height h sum to 3h + 48, of which the layout needs 3h + 32. The stretches take the rest.
    for (const ActivityDocumentDisplayForm* document : qAsConst(document_widgets_))
        height += document->height() + kGap;
    for (const QWidget* media :
         {static_cast<QWidget*>(voice_player_), static_cast<QWidget*>(video_widget_),
          static_cast<QWidget*>(report_widget_), static_cast<QWidget*>(meeting_widget_)}) {
        if (media)
            height += media->height() + kGap;
    }
    return height;
}

void ActivityItemWidget::UpdateActivityFormSize()
{
    int total = 0;
    if (HasUnsupportedType()) {
        const int height = text_label_->DocumentHeight();
        text_label_->setFixedHeight(height);
        // The 120 px are the header's 88 and the gaps above and below the notice, 16 each.
        total = height + 120;
    } else {
        total = kHeaderHeight + kGap;
        if (text_label_)
            total += TextBlockHeight();
        total += MediaHeight();
    }
    total += control_form_->height();
    if (comment_form_)
        total += comment_form_->height();
    // The 18 px cover the 16 px gap under the bar and the 1 px rule; the last pixel is left to the
    // stretch.
    setFixedHeight(total + 18);
}

bool ActivityItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A change of width alone is left to the grid: if it leads to other cells, the grid fixes a
    // new height, and that arrives here as a resize of its own. The event is only observed and
    // still reaches the grid.
    if (watched == image_widget_ && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->oldSize().height() != resize->size().height())
            UpdateActivityFormSize();
    }
    return ListFormItemWidget::eventFilter(watched, event);
}

void ActivityItemWidget::paintEvent(QPaintEvent*)
{
    // Fills the whole card, as no style sheet gives it a background; the child widgets are painted
    // on top.
    QPainter(this).fillRect(rect(), kCardColour);
}

void ActivityItemWidget::resizeEvent(QResizeEvent* event)
{
    ListFormItemWidget::resizeEvent(event);
    // Fixing a new height resizes the card and leads back here. The chain ends once a pass arrives
    // at the height the card already has, since that causes no further resize.
    UpdateActivityFormSize();
}

void ActivityItemWidget::showEvent(QShowEvent* event)
{
    ListFormItemWidget::showEvent(event);
    // The constructor's sum was taken before the card had its place in a list, so it is taken
    // again for the size at which the card appears.
    UpdateActivityFormSize();
}
