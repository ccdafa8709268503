#include "circles/GroupShareForm.h"

#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "common/constants/UiTexts.h"
#include "model/circles/GroupShareLink.h"
#include "session/CurrentUserInfo.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/image/ImageLoader.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kQrcodeSide = 144;
constexpr int kLogoSide = 30;
// The link label's padding on either side.
constexpr int kLinkPadding = 20;

}  // namespace

GroupShareForm::GroupShareForm(QWidget* parent) : QWidget(parent)
{
    setFixedSize(786, 581);
    setObjectName(QStringLiteral("GroupShareForm"));
    setStyleSheet(QStringLiteral("background: #FFFFFF;border-radius: 8px;"));

    hint_label_ = new QLabel(kTextShareHint);
    hint_label_->setObjectName(QStringLiteral("hint_label_"));
    hint_label_->setFixedHeight(24);
    hint_label_->setAlignment(Qt::AlignCenter);
    hint_label_->setStyleSheet(UiFontStyle(";font-size: 18px;color: #738DBA;"));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(104, 48, 104, 0);
    layout->addWidget(BuildTitleBar());
    layout->addSpacing(48);
    layout->addWidget(BuildLinkRow());
    layout->addSpacing(24);
    layout->addWidget(BuildQrcodeRow());
    layout->addSpacing(48);
    layout->addWidget(hint_label_);
    layout->addStretch();
}

GroupShareForm::~GroupShareForm() = default;

QWidget* GroupShareForm::BuildTitleBar()
{
    title_bar_.setFixedSize(578, 40);
    title_label_.setObjectName(QStringLiteral("title_label_"));
    title_label_.setAlignment(Qt::AlignCenter);
    title_label_.setText(kTextShareGroup);
    title_label_.setStyleSheet(UiFontStyle(";font-size: 22px;color: #333333;"));
    close_button_.setObjectName(QStringLiteral("close_button_"));
    SetUpCloseIconButton(&close_button_);
    connect(&close_button_, &QPushButton::clicked, this, &GroupShareForm::OnCloseFormButtonClicked);
    auto* layout = new QHBoxLayout(&title_bar_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // As wide as the close button, so the title stays centred.
    layout->addSpacing(close_button_.width());
    layout->addStretch();
    layout->addWidget(&title_label_);
    layout->addStretch();
    layout->addWidget(&close_button_);
    return &title_bar_;
}

QWidget* GroupShareForm::BuildLinkRow()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("link_row_"));
    link_label_ = new QLabel;
    link_label_->setObjectName(QStringLiteral("link_label_"));
    link_label_->setTextFormat(Qt::PlainText);
    link_label_->setFixedSize(390, 72);
    link_label_->setStyleSheet(
        QStringLiteral("background: #F5F5F5;border: 1px solid #CCCCCC;border-radius: 8px;") +
        UiFontStyle(";font-size: 16px;padding: 20px;color: #7D7D7D;"));
    auto* copy_button = new QPushButton(kTextCopyLink);
    copy_button->setObjectName(QStringLiteral("copy_button_"));
    copy_button->setFixedSize(172, 72);
    copy_button->setCursor(Qt::PointingHandCursor);
    copy_button->setStyleSheet(QStringLiteral("QPushButton{border:0px;background:#738DBA;font-size: 18px;") +
                               UiFontStyle(";font-weight: bold;border-radius: 8px;color:#FFFFFF;}"
                                           "QPushButton::hover{background:#1556C7;}"));
    connect(copy_button, &QPushButton::clicked, this, &GroupShareForm::OnCopyLinkButtonClicked);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(link_label_);
    layout->addSpacing(16);
    layout->addWidget(copy_button);
    return row;
}

QWidget* GroupShareForm::BuildQrcodeRow()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("qrcode_row_"));
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("qrcode_frame_"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setFixedSize(390, 192);
    frame->setStyleSheet(
        QStringLiteral("background: #F5F5F5;border: 1px solid #CCCCCC;border-radius: 8px;"
                       "color: #7D7D7D;"));
    qrcode_label_ = new QLabel;
    qrcode_label_->setObjectName(QStringLiteral("qrcode_label_"));
    qrcode_label_->setFixedSize(kQrcodeSide, kQrcodeSide);
    // The frame's border and radius are not the code's.
    qrcode_label_->setStyleSheet(QStringLiteral("border: 0px;border-radius: 0px;"));
    logo_label_ = new QLabel(qrcode_label_);
    logo_label_->setObjectName(QStringLiteral("logo_label_"));
    logo_label_->setFixedSize(kLogoSide, kLogoSide);
    logo_label_->setScaledContents(true);
    logo_label_->setStyleSheet(QStringLiteral("border: 0px;"));
    logo_label_->move((kQrcodeSide - kLogoSide) / 2, (kQrcodeSide - kLogoSide) / 2);
    auto* frame_layout = new QHBoxLayout(frame);
    frame_layout->setContentsMargins(0, 0, 0, 0);
    frame_layout->setSpacing(0);
    frame_layout->addWidget(qrcode_label_, 0, Qt::AlignCenter);

    auto* download_button = new QPushButton(kTextDownloadQrcode);
    download_button->setObjectName(QStringLiteral("download_button_"));
    download_button->setFixedSize(172, 72);
    download_button->setCursor(Qt::PointingHandCursor);
    download_button->setStyleSheet(
        QStringLiteral("QPushButton{border: 1px solid #738DBA;background:transparent;font-size: 18px;") +
        UiFontStyle(";font-weight: bold;border-radius: 8px;color: #738DBA;}"
                    "QPushButton::hover{border: 1px solid #526C98;}"));
    connect(download_button, &QPushButton::clicked, this, &GroupShareForm::OnDownloadQrcodeButtonClicked);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
    layout->addSpacing(16);
    layout->addWidget(download_button, 0, Qt::AlignVCenter);
    return row;
}

void GroupShareForm::SetFavoGroupDetail(const VLFavoGroupDetail& detail)
{
    favo_group_detail_ = detail;
}

void GroupShareForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    qCDebug(lcCircles).noquote() << "GroupShareForm::showEvent" << favo_group_detail_.organization.name
                                 << favo_group_detail_.name;
    share_link_ = group_share::ShareLink(ServerSettings::instance().ApiRoot(), favo_group_detail_.id,
                                         GetCurrentUserInfo().id);
    // A link longer than its box ends in an ellipsis; the copy takes it whole.
    const int room = link_label_->width() - 2 * kLinkPadding - 2;
    link_label_->setText(QFontMetrics(link_label_->font()).elidedText(share_link_, Qt::ElideRight, room));
    link_label_->setToolTip(share_link_);
    qrcode_label_->setPixmap(CreateQrcodePixmap(share_link_, qrcode_label_->size()));
    logo_label_->setPixmap(QPixmap(kImgLogo));
    if (!favo_group_detail_.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(logo_label_, favo_group_detail_.portrait_qc, 8,
                                                  logo_label_->size());
    }
}

void GroupShareForm::OnCloseFormButtonClicked()
{
    emit SignalForwarder::instance()->HideGroupShareForm();
}

void GroupShareForm::OnCopyLinkButtonClicked()
{
    QApplication::clipboard()->setText(share_link_, QClipboard::Clipboard);
    MessageBoxForm::ShowToast(QStringLiteral("复制成功"));
}

void GroupShareForm::OnDownloadQrcodeButtonClicked()
{
    const QString folder =
        FileDialogHelper::GetExistingDirectory(this, QStringLiteral("选择下载位置"), QDir::homePath());
    if (folder.isEmpty()) {
        return;
    }
    // The circle's name is only ever a bare file name in the chosen folder.
    const QString path = QDir(folder).filePath(group_share::QrcodeFileName(favo_group_detail_.name));
    const QPixmap qrcode = qrcode_label_->pixmap(Qt::ReturnByValue);
    if (qrcode.isNull() || !qrcode.save(path, "JPG", 100)) {
        qCWarning(lcCircles) << "GroupShareForm: the QR code could not be saved";
        MessageBoxForm::ShowToast(QStringLiteral("保存二维码失败，请重试"));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    MessageBoxForm::ShowToast(QStringLiteral("二维码已保存，正在尝试打开"));
}

void GroupShareForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
