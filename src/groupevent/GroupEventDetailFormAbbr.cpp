// The abbreviation line of the event editor: the pattern, the server check of
// an abbreviation that differs from the saved one, the registration link and
// its copy button.
#include "EventCard.h"
#include "GroupEventDetailForm.h"
#include "GroupEventStyles.h"

#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "model/GroupEventLink.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {

// Added to or taken from the left panel's height when the link line appears or goes. It is 10 more
// than the line's own fixed height of 20.
constexpr int kLinkLinePitch = 30;

const QString kLinkTextStyle =
    QStringLiteral("color:#2a72e9; font-size:12px; font-family:") + kUiFontFamily + QStringLiteral(";");
// The focused state is named too, since the field usually has the focus when the error appears
// while typing.
const QString kAbbrErrorStyle =
    kEventTextStyle + kEventFieldStyle + QStringLiteral("*, :focus{border-color:#f67474;}");

}  // namespace

// Builds the line hidden, which is the state ShowLinkLine counts from: the first showing adds the
// height.
void GroupEventDetailForm::InitLinkLine()
{
    link_line_ = new QWidget(left_panel_);
    link_line_->setObjectName(QStringLiteral("link_line_"));
    link_line_->setFixedSize(340, 20);
    auto* layout = new QHBoxLayout(link_line_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->setAlignment(Qt::AlignLeft);
    auto* caption = new QLabel(QStringLiteral("注册链接:"), link_line_);
    caption->setStyleSheet(kLinkTextStyle);
    link_label_ = new QLabel(link_line_);
    link_label_->setObjectName(QStringLiteral("link_label_"));
    // The link contains whatever was typed, even before the pattern is checked, so it must not be
    // read as markup.
    link_label_->setTextFormat(Qt::PlainText);
    link_label_->setStyleSheet(kLinkTextStyle);
    copy_button_ = new QPushButton(QStringLiteral("复制"), link_line_);
    copy_button_->setObjectName(QStringLiteral("copy_button_"));
    copy_button_->setFixedSize(36, 18);
    copy_button_->setCursor(Qt::PointingHandCursor);
    copy_button_->setStyleSheet(QStringLiteral("color:#ffffff; font-size:12px; font-family:") +
                                kUiFontFamily +
                                QStringLiteral(";background-color:#738dba; border-radius:3px;"));
    abbr_error_label_ = new QLabel(QStringLiteral("该简称已被使用！"), link_line_);
    abbr_error_label_->setObjectName(QStringLiteral("abbr_error_label_"));
    abbr_error_label_->setStyleSheet(QStringLiteral("color:#ee2121; font-size:12px; font-family:") +
                                     kUiFontFamily + QStringLiteral(";"));
    // The error text and the copy button take turns in the row: ShowAbbrError and AcceptAbbr each
    // hide one and show the other. A hidden widget takes no room in the layout.
    abbr_error_label_->hide();
    layout->addWidget(caption);
    layout->addWidget(link_label_, 1);
    layout->addWidget(copy_button_);
    layout->addWidget(abbr_error_label_, 0, Qt::AlignRight);
    link_line_->hide();
    // The room the link has beside its caption and the copy button.
    link_text_width_ =
        link_line_->width() - caption->sizeHint().width() - copy_button_->width() - 2 * layout->spacing();
    connect(copy_button_, &QPushButton::clicked, this, &GroupEventDetailForm::OnCopyButtonClicked);
}

void GroupEventDetailForm::ShowLinkLine(bool shown)
{
    // The height changes by a relative step, so a repeated call must do nothing: a second typed
    // letter would otherwise add another 30. isVisibleTo also answers correctly while the page
    // itself is not on screen yet, where isVisible would be false.
    if (link_line_->isVisibleTo(left_panel_) == shown)
        return;
    link_line_->setVisible(shown);
    left_panel_->resize(left_panel_->width(),
                        left_panel_->height() + (shown ? kLinkLinePitch : -kLinkLinePitch));
}

void GroupEventDetailForm::OnAbbrChanged(const QString& text)
{
    // Withdrawn before anything else, so a submit during a pending check reads the text as not
    // accepted. Only AcceptAbbr sets it again.
    abbr_accepted_ = false;
    if (text.isEmpty()) {
        ShowLinkLine(false);
        abbr_error_icon_->hide();
        abbr_edit_->setStyleSheet(kEventNormalFieldStyle);
        return;
    }
    // The label gets the full link here, because AcceptAbbr reads it back from there before
    // shortening it.
    const QString link = GroupEventRegistrationLink(ServerSettings::instance().WebRoot(), text);
    link_label_->setText(link);
    link_label_->setToolTip(QString());
    ShowLinkLine(true);
    if (!IsWellFormedEventAbbr(text)) {
        ShowAbbrError(QStringLiteral("使用字母、数字或下划线"));
        return;
    }
    // The event's own saved abbreviation is accepted without asking the server. An empty text has
    // already returned above.
    if (text == saved_abbr_) {
        AcceptAbbr();
        return;
    }
    // Until the server answers for this text nothing is accepted or refused.
    abbr_error_label_->hide();
    abbr_error_icon_->hide();
    copy_button_->hide();
    abbr_edit_->setStyleSheet(kEventNormalFieldStyle);
    CheckAbbrWithServer(text);
}

// Each new text sends its own request and earlier ones keep running, so the text travels with the
// reply to be compared on arrival.
void GroupEventDetailForm::CheckAbbrWithServer(const QString& abbr)
{
    QNetworkReply* reply = NetworkManager::instance()->CheckGroupEventAbbrUsed(abbr);
    ConnectOwnedReply(reply, this, [this, reply, abbr]() { OnCheckAbbrUsedRequestFinished(reply, abbr); });
}

void GroupEventDetailForm::OnCheckAbbrUsedRequestFinished(QNetworkReply* finished, const QString& abbr)
{
    const ReplyRelease reply(finished);
    // An answer for a text the owner has typed over since says nothing now.
    if (abbr != abbr_edit_->text()) {
        // After "abc" and then "abcd", the answer for "abc" ends here and the one for "abcd"
        // decides.
        qCDebug(lcGroupEvent) << "abbreviation check for an older text dropped";
        return;
    }
    // A failed check counts as taken.
    const bool failed = reply->error() != QNetworkReply::NoError;
    // On a failed request the body is not read at all.
    if (failed || ReadEventAbbrUsed(reply->readAll()))
        ShowAbbrError(QStringLiteral("该URL已被使用"));
    else
        AcceptAbbr();
    // Last: the toast runs a loop in which a reload may replace this page.
    if (failed)
        MessageBoxForm::ShowToast(QStringLiteral("请检查网络状况"));
}

// Leaves abbr_accepted_ alone, as OnAbbrChanged has cleared it before the pattern or the server is
// consulted.
void GroupEventDetailForm::ShowAbbrError(const QString& text)
{
    abbr_error_label_->setText(text);
    abbr_error_label_->show();
    abbr_error_icon_->show();
    copy_button_->hide();
    abbr_edit_->setStyleSheet(kAbbrErrorStyle);
}

void GroupEventDetailForm::AcceptAbbr()
{
    abbr_error_label_->hide();
    abbr_error_icon_->hide();
    copy_button_->show();
    abbr_edit_->setStyleSheet(kEventNormalFieldStyle);
    abbr_accepted_ = true;
    const QString link = link_label_->text();
    // The tooltip keeps the full link for copying, so it is set before the label's text is cut to
    // link_text_width_. A link that fits is shown whole.
    link_label_->setToolTip(link);
    link_label_->setText(link_label_->fontMetrics().elidedText(link, Qt::ElideRight, link_text_width_));
}

void GroupEventDetailForm::OnCopyButtonClicked()
{
    // Taken from the tooltip because the label may show a text ending in an ellipsis.
    const QString link = link_label_->toolTip();
    // Copied before the question, so declining to open the browser still leaves the link on the
    // clipboard.
    QGuiApplication::clipboard()->setText(link);
    if (MessageBoxForm::Ask(QStringLiteral("已复制，在浏览器中打开？")))
        QDesktopServices::openUrl(QUrl(link));
}
