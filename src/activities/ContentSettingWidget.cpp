/*
 * Wraps a plain text editor into a post box with a length limit and passes its clicks on as
 * signals. Text changes go through OnTextEditTextChanged, which cuts any excess before it emits
 * textChanged; focus changes come in through the event filter, which swaps the frame's style
 * sheet. The owner answers a mention click with SetAtMemberInfoList, which changes only what is
 * shown: the chosen ids are not stored here, so the owner has to keep them for the post.
 */
#include "ContentSettingWidget.h"

#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/StyledBackground.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kTextMentionPrompt = QStringLiteral("@ 提醒谁看");
// Bound to the object name set in the constructor, so the border goes around this widget alone and
// is not handed down to its children.
const QString kFrameStyle = QStringLiteral(
    "#ContentSettingWidget{background: #F5F5F5;border: 1px solid #CCCCCC;border-radius: 8px;}");
const QString kFocusedFrameStyle = QStringLiteral(
    "#ContentSettingWidget{background: #F5F5F5;border: 1px solid #738DBA;border-radius: 8px;}");

}  // namespace

// With any mode but 1 the three attachment buttons are not created and their accessors return
// null.
ContentSettingWidget::ContentSettingWidget(int mode, QWidget* parent)
    : QWidget(parent), has_attachment_buttons_(mode == 1)
{
    setObjectName(QStringLiteral("ContentSettingWidget"));
    setStyleSheet(kFrameStyle);

    text_edit_ = new QTextEdit;
    text_edit_->setObjectName(QStringLiteral("content_text_edit_"));
    text_edit_->setFrameShape(QFrame::NoFrame);
    // Focus events go to the editor and not to this widget, so the frame can follow them only
    // through a filter.
    text_edit_->installEventFilter(this);
    text_edit_->setFocusPolicy(Qt::ClickFocus);
    text_edit_->setAcceptRichText(false);
    text_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_edit_->setStyleSheet(QStringLiteral("QTextEdit{font-family: ") + kUiFontFamily +
                              QStringLiteral(";font-size:16px;color:#333333;background: transparent;}"));
    connect(text_edit_, &QTextEdit::textChanged, this, &ContentSettingWidget::OnTextEditTextChanged);

    at_member_button_ = new QPushButton(kTextMentionPrompt);
    at_member_button_->setObjectName(QStringLiteral("at_member_button_"));
    at_member_button_->setFixedHeight(21);
    at_member_button_->setCursor(Qt::PointingHandCursor);
    at_member_button_->setStyleSheet(QStringLiteral("QPushButton{font-family: ") + kUiFontFamily +
                                     QStringLiteral(";font-size: 16px;color: #738DBA;border: 0px;}"
                                                    "QPushButton::hover{text-decoration: underline;}"));
    connect(at_member_button_, &QPushButton::clicked, this,
            &ContentSettingWidget::OnSelectAtMemberButtonClicked);

    at_member_count_label_ = new QLabel;
    at_member_count_label_->setObjectName(QStringLiteral("at_member_count_label_"));
    at_member_count_label_->setFixedHeight(21);
    at_member_count_label_->setCursor(Qt::PointingHandCursor);
    at_member_count_label_->setStyleSheet(QStringLiteral("QLabel{font-family: ") + kUiFontFamily +
                                          QStringLiteral(";font-size: 16px;color: #333333;border: 0px;}"));
    at_member_count_label_->hide();

    if (has_attachment_buttons_) {
        file_button_ = NewAttachmentButton(kImgDocumentLogo);
        connect(file_button_, &QPushButton::clicked, this, &ContentSettingWidget::OnSelectFileButtonClicked);
        video_button_ = NewAttachmentButton(kImgVideoLogo);
        connect(video_button_, &QPushButton::clicked, this,
                &ContentSettingWidget::OnSelectVideoButtonClicked);
        image_button_ = NewAttachmentButton(kImgPictureLogo);
        connect(image_button_, &QPushButton::clicked, this,
                &ContentSettingWidget::OnSelectImageButtonClicked);
    }

    // button_row_ is a member and also becomes a child of this widget through the outer layout.
    // That works because members are destroyed before the QWidget base deletes its children, and
    // the row leaves the child list as it goes. The buttons and the label get the row as their
    // parent from this layout and are deleted with it.
    auto* row_layout = new QHBoxLayout(&button_row_);
    row_layout->setContentsMargins(0, 0, 0, 0);
    row_layout->setSpacing(0);
    row_layout->addWidget(at_member_button_);
    row_layout->addWidget(at_member_count_label_);
    row_layout->addStretch();
    if (has_attachment_buttons_) {
        row_layout->addWidget(file_button_);
        row_layout->addWidget(video_button_);
        row_layout->addWidget(image_button_);
    }
    button_row_.setFixedHeight(40);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(text_edit_);
    layout->addSpacing(10);
    layout->addWidget(&button_row_);
}

QPushButton* ContentSettingWidget::NewAttachmentButton(const QString& icon)
{
    auto* button = new QPushButton;
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(40, 40));
    button->setStyleSheet(QStringLiteral("border: 0px;"));
    return button;
}

void ContentSettingWidget::ClearContent()
{
    // Clearing the editor raises its textChanged, so the owner hears of the emptied text through
    // this widget's signal too.
    text_edit_->clear();
    at_member_button_->setText(kTextMentionPrompt);
    at_member_count_label_->hide();
}

void ContentSettingWidget::SetAtMemberInfoList(QList<VLAtMemberInfo> at_member_info_list,
                                               QList<int> at_member_id_list, bool at_all)
{
    // Hidden before the early returns below, so a count from an earlier choice cannot stay next to
    // the new text.
    at_member_count_label_->hide();
    if (at_all) {
        at_member_button_->setText(QStringLiteral("@所有人"));
        return;
    }
    if (at_member_id_list.isEmpty() || at_member_info_list.isEmpty()) {
        at_member_button_->setText(kTextMentionPrompt);
        return;
    }
    at_member_button_->setText(QStringLiteral("@ ") + at_member_info_list.first().alias);
    // The count includes the member already named: two members show the first alias and 等2人.
    if (at_member_info_list.size() >= 2) {
        at_member_count_label_->setText(QStringLiteral("等") + QString::number(at_member_info_list.size()) +
                                        QStringLiteral("人"));
        at_member_count_label_->show();
    }
}

void ContentSettingWidget::OnTextEditTextChanged()
{
    const QString text = text_edit_->toPlainText();
    // Example with a cap of 200: pasting 10 characters at position 50 into 195 gives 205, so the
    // excess is 5 and the cursor stands at 60. Positions 55 to 59 are removed, which keeps the
    // first five pasted characters and all the older text.
    const int excess = text.size() - character_cap_;
    if (excess > 0) {
        // The characters just typed or pasted end at the cursor.
        const int end = text_edit_->textCursor().position();
        const int start = qMax(0, end - excess);
        QString cut = text;
        cut.remove(start, end - start);
        // With the cursor nearer the front than the excess, start is held at 0 and too little is
        // removed. For 230 characters with the cursor at 0 nothing is removed above, and the last
        // 30 go here.
        if (cut.size() > character_cap_)
            cut.truncate(character_cap_);
        // This raises the editor's textChanged again and re-enters this slot. The nested call
        // finds no excess and ends there, but it emits too, so the owner hears more than one
        // textChanged for a single overlong edit.
        text_edit_->setPlainText(cut);
        QTextCursor cursor = text_edit_->textCursor();
        // setPlainText leaves the cursor at the start of the text, so it is moved back to the
        // place of the cut, where the user was typing.
        cursor.setPosition(qMin(start, cut.size()), QTextCursor::MoveAnchor);
        text_edit_->setTextCursor(cursor);
    }
    emit textChanged();
}

void ContentSettingWidget::OnSelectAtMemberButtonClicked()
{
    qCDebug(lcWidgets) << "OnSelectAtMemberButtonClicked";
    emit SelectAtMemberButtonClicked();
}

void ContentSettingWidget::OnSelectFileButtonClicked()
{
    qCDebug(lcWidgets) << "OnSelectFileButtonClicked";
    emit SelectFileButtonClicked();
}

void ContentSettingWidget::OnSelectVideoButtonClicked()
{
    qCDebug(lcWidgets) << "OnSelectVideoButtonClicked";
    emit SelectVideoButtonClicked();
}

void ContentSettingWidget::OnSelectImageButtonClicked()
{
    qCDebug(lcWidgets) << "OnSelectImageButtonClicked";
    emit SelectImageButtonClicked();
}

bool ContentSettingWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text_edit_) {
        if (event->type() == QEvent::FocusIn)
            setStyleSheet(kFocusedFrameStyle);
        else if (event->type() == QEvent::FocusOut)
            setStyleSheet(kFrameStyle);
    }
    // The filter only watches: the base class returns false, so the editor still handles its own
    // focus events.
    return QWidget::eventFilter(watched, event);
}

// A QWidget subclass does not draw the background and border of its style sheet by itself, so the
// frame needs this handler.
void ContentSettingWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
