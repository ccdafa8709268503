/*
 * Lays out a fixed-size card and then works from what its labels hold. ShowLink writes one string
 * to the link label and, as a QR code, to the picture label; no separate copy is kept, so Link and
 * the copy button read the text label back and the download reads the pixmap back. The close
 * button only emits CloseClicked and leaves the closing to whoever listens. QrcodeFileName is pure
 * virtual and is asked for only when a download starts, never during construction.
 */
#include "widgets/ShareCardForm.h"

#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/UiTexts.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/PanelTitleBar.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/download/DownloadPaths.h"
#include "widgets/download/SavedPicture.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kQrcodeSide = 144;
constexpr int kLogoSide = 30;

// Returns one declaration without a closing semicolon, so the piece of sheet that follows it must
// begin with one.
QString Font()
{
    return QStringLiteral("font-family: ") + kUiFontFamily;
}

}  // namespace

ShareCardForm::ShareCardForm(const Looks& looks, const QString& title, QWidget* parent) : QWidget(parent)
{
    setFixedSize(786, 581);
    setObjectName(looks.object_name);
    // Without a selector the sheet reaches the child widgets as well, so children that should look
    // different state their own background, border or radius.
    setStyleSheet(QStringLiteral("background: #FFFFFF; border-radius: 8px;"));

    auto* title_widget = new PanelTitleBar(title, this);
    title_widget->setFixedSize(578, 40);
    close_button_ = title_widget->close_button();

    auto* link_widget = new QWidget(this);
    link_label_ = new QLabel(link_widget);
    link_label_->setObjectName(QStringLiteral("link_label_"));
    // Plain text keeps a link with characters such as < or & from being taken for rich text and
    // shown altered.
    link_label_->setTextFormat(Qt::PlainText);
    link_label_->setFixedSize(390, 72);
    link_label_->setStyleSheet(
        QStringLiteral("background: #F5F5F5;border: 1px solid #CCCCCC;border-radius: 8px;") + Font() +
        QStringLiteral(";font-size: 16px;padding: 20px;color: #7D7D7D;"));
    copy_link_button_ = new QPushButton(kTextCopyLink, link_widget);
    copy_link_button_->setObjectName(QStringLiteral("copy_link_button_"));
    copy_link_button_->setFixedSize(172, 72);
    copy_link_button_->setCursor(Qt::PointingHandCursor);
    // The hover text is pasted between the braces, so it must be bare declarations with no
    // selector or braces of its own.
    copy_link_button_->setStyleSheet(
        QStringLiteral("QPushButton{border:0px;background:#738DBA;font-size: 18px;") + Font() +
        QStringLiteral(";font-weight: bold;border-radius: 8px;color:#FFFFFF;}QPushButton::hover{") +
        looks.copy_hover + QStringLiteral("}"));
    auto* link_layout = new QHBoxLayout(link_widget);
    link_layout->setContentsMargins(0, 0, 0, 0);
    link_layout->setSpacing(0);
    link_layout->addWidget(link_label_);
    link_layout->addSpacing(16);
    link_layout->addWidget(copy_link_button_);

    auto* qrcode_widget = new QWidget(this);
    auto* qrcode_box = new QWidget(qrcode_widget);
    qrcode_box->setFixedSize(390, 192);
    qrcode_box->setStyleSheet(
        QStringLiteral("background: #F5F5F5;border: 1px solid #CCCCCC;border-radius: 8px;color: #7D7D7D;"));
    qrcode_label_ = new QLabel(qrcode_box);
    qrcode_label_->setObjectName(QStringLiteral("qrcode_label_"));
    qrcode_label_->setFixedSize(kQrcodeSide, kQrcodeSide);
    // The box's frame and rounding are the box's own, not the code's.
    qrcode_label_->setStyleSheet(QStringLiteral("border: 0px;border-radius: 0px;"));
    // The logo is a child widget lying over the code and not part of its pixmap, which is why the
    // downloaded picture comes out without it.
    logo_label_ = new QLabel(qrcode_label_);
    logo_label_->setObjectName(QStringLiteral("logo_label_"));
    logo_label_->setFixedSize(kLogoSide, kLogoSide);
    // A pixmap of whatever size is stretched to the 30-pixel square.
    logo_label_->setScaledContents(true);
    // Centred by hand, as no layout manages it: (144 - 30) / 2 = 57 from the left and from the
    // top.
    logo_label_->move((kQrcodeSide - kLogoSide) / 2, (kQrcodeSide - kLogoSide) / 2);
    auto* box_layout = new QHBoxLayout(qrcode_box);
    box_layout->setContentsMargins(0, 0, 0, 0);
    box_layout->setSpacing(0);
    box_layout->addWidget(qrcode_label_, 0, Qt::AlignCenter);
    download_qrcode_button_ = new QPushButton(kTextDownloadQrcode, qrcode_widget);
    download_qrcode_button_->setObjectName(QStringLiteral("download_qrcode_button_"));
    download_qrcode_button_->setFixedSize(172, 72);
    download_qrcode_button_->setCursor(Qt::PointingHandCursor);
    download_qrcode_button_->setStyleSheet(
        QStringLiteral("QPushButton{border: 1px solid #738DBA;background:transparent;font-size: 18px;") +
        Font() + QStringLiteral(";font-weight: bold;border-radius: 8px;color: #738DBA;}QPushButton::hover{") +
        looks.download_hover + QStringLiteral("}"));
    auto* qrcode_layout = new QHBoxLayout(qrcode_widget);
    qrcode_layout->setContentsMargins(0, 0, 0, 0);
    qrcode_layout->setSpacing(0);
    qrcode_layout->addWidget(qrcode_box);
    qrcode_layout->addSpacing(16);
    qrcode_layout->addWidget(download_qrcode_button_, 0, Qt::AlignVCenter);

    hint_label_ = new QLabel(kTextShareHint, this);
    hint_label_->setObjectName(QStringLiteral("hint_label_"));
    hint_label_->setFixedHeight(24);
    hint_label_->setAlignment(Qt::AlignCenter);
    hint_label_->setStyleSheet(Font() + QStringLiteral(";font-size: 18px;color: #738DBA;"));

    auto* layout = new QVBoxLayout(this);
    // The side margins leave 786 - 2 * 104 = 578 pixels, exactly the title's width and that of
    // each row: 390 + 16 + 172. Change one of these and the others must follow. Downwards the
    // fixed parts and gaps take 48 + 40 + 48 + 72 + 24 + 192 + 48 + 24 = 496 of 581, and the
    // stretch at the end takes the other 85.
    layout->setContentsMargins(104, 48, 104, 0);
    layout->setSpacing(0);
    layout->addWidget(title_widget);
    layout->addSpacing(48);
    layout->addWidget(link_widget);
    layout->addSpacing(24);
    layout->addWidget(qrcode_widget);
    layout->addSpacing(48);
    layout->addWidget(hint_label_);
    layout->addStretch();

    connect(close_button_, &QPushButton::clicked, this, &ShareCardForm::OnCloseFormButtonClicked);
    connect(copy_link_button_, &QPushButton::clicked, this, &ShareCardForm::OnCopyLinkButtonClicked);
    connect(download_qrcode_button_, &QPushButton::clicked, this,
            &ShareCardForm::OnDownloadQrcodeButtonClicked);
}

// Text and code are set together so that they cannot show different links. The label's size is
// fixed in the constructor, so the code is requested at 144 by 144 even before the card is first
// laid out.
void ShareCardForm::ShowLink(const QString& link)
{
    link_label_->setText(link);
    qrcode_label_->setPixmap(CreateQrcodePixmap(link, qrcode_label_->size()));
}

// Empty until ShowLink has been called.
QString ShareCardForm::Link() const
{
    return link_label_->text();
}

void ShareCardForm::OnCloseFormButtonClicked()
{
    emit CloseClicked();
}

void ShareCardForm::OnCopyLinkButtonClicked()
{
    QGuiApplication::clipboard()->setText(link_label_->text(), QClipboard::Clipboard);
    MessageBoxForm::ShowToast(QStringLiteral("复制成功"));
}

// Takes the picture and the name, asks for a folder, saves, then opens the saved file. An empty
// folder ends it without a toast, while a failed save is logged and reported.
void ShareCardForm::OnDownloadQrcodeButtonClicked()
{
    // What is saved is read before the dialog: the card may show another
    // link by the time it closes.
    const QPixmap qrcode = qrcode_label_->pixmap(Qt::ReturnByValue);
    const QString file_name = BareFileName(QrcodeFileName());
    // The card may be destroyed while the dialog is open. The guard is tested before anything else
    // afterwards, and from there on the slot uses only its local values.
    const AliveGuard guard{this};
    const QString folder = FileDialogHelper::GetExistingDirectory(this, QStringLiteral("选择下载位置"));
    if (!guard || folder.isEmpty()) {
        return;
    }
    // A file of the user's own under that name stays; the code takes the
    // first free name beside it.
    const QString wanted = QDir(folder).filePath(file_name);
    // The path returned can differ from the one wanted, so the returned one is opened below. An
    // empty path means that nothing was saved.
    const QString path = SavePictureAsJpeg(qrcode, wanted);
    if (path.isEmpty()) {
        qCWarning(lcWidgets) << "ShareCardForm: cannot save the QR code as" << wanted;
        MessageBoxForm::PostToast(QStringLiteral("保存二维码失败，请重试"));
        return;
    }
    // A local path has to be turned into a file URL first, or a drive letter such as C: would be
    // read as the scheme. The result of opening is not checked, so the toast speaks only of
    // trying.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    MessageBoxForm::PostToast(QStringLiteral("二维码已保存，正在尝试打开"));
}

void ShareCardForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
