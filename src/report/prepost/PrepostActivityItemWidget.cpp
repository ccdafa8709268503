/*
 * Shows one pre-posted report as a selectable row and loads its details by itself. The constructor
 * builds the labels empty and sends the activity request; the finished slot fills in the summary
 * and the file name. Selection is a flag plus a set of style sheets and a mark image, changed
 * together in SetSelected. The list form later reads entry() and activity() from the selected row
 * to build the report it starts, so a row whose request has not been answered still offers a
 * default activity.
 */
#include "PrepostActivityItemWidget.h"

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetUtilities.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kTextLoadFailed = QStringLiteral("加载失败，请重新尝试");

// The id selector matches the object name set in the constructor, which keeps the background off
// the child widgets. Renaming the object would lose the style.
QString RowStyle(bool selected)
{
    return QStringLiteral("#PrepostActivityItemWidget{border-radius: 8px;background: ") +
           (selected ? QStringLiteral("#C7DCFF") : QStringLiteral("#F5F5F5")) + QStringLiteral(";}");
}

QString FileBoxStyle(bool selected)
{
    return QStringLiteral("#file_display_widget_{border: 1px solid ") +
           (selected ? QStringLiteral("#738DBA") : QStringLiteral("#CCCCCC")) +
           QStringLiteral(";border-radius: 8px;}");
}

QString TextStyle(bool selected)
{
    return QStringLiteral("font-family: ") + kUiFontFamily + QStringLiteral(";font-size: 16px;color: ") +
           (selected ? QStringLiteral("#0059EE") : QStringLiteral("#333333")) + QStringLiteral(";");
}

}  // namespace

PrepostActivityItemWidget::PrepostActivityItemWidget(const VLPrepostReport& entry, QWidget* parent)
    : ListFormItemWidget(parent), entry_(entry)
{
    setFixedWidth(578);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("PrepostActivityItemWidget"));
    setStyleSheet(RowStyle(false));

    mark_label_ = new QLabel(this);
    mark_label_->setObjectName(QStringLiteral("mark_label_"));
    mark_label_->setFixedSize(28, 28);
    mark_label_->setScaledContents(true);
    mark_label_->setPixmap(QPixmap(kImgReportUnselected));

    auto* column = new QWidget(this);
    text_label_ = new QLabel(column);
    text_label_->setObjectName(QStringLiteral("text_label_"));
    // The summary is shown as typed; with automatic detection, text that looks like markup would
    // be rendered.
    text_label_->setTextFormat(Qt::PlainText);
    text_label_->setWordWrap(true);
    // Presses on the text pass through the label and travel up to the row, where mousePressEvent
    // handles the selection.
    text_label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    text_label_->setStyleSheet(TextStyle(false) + QStringLiteral("text-align: left;"));

    file_box_ = new QWidget(column);
    file_box_->setObjectName(QStringLiteral("file_display_widget_"));
    file_box_->setAttribute(Qt::WA_StyledBackground);
    file_box_->setFixedHeight(48);
    file_box_->setStyleSheet(FileBoxStyle(false));
    file_icon_label_ = new QLabel(file_box_);
    file_icon_label_->setFixedSize(26, 30);
    file_icon_label_->setScaledContents(true);
    file_name_label_ = new QLabel(file_box_);
    file_name_label_->setObjectName(QStringLiteral("file_name_label_"));
    file_name_label_->setTextFormat(Qt::PlainText);
    // This fixed width is also the limit to which the file name is shortened once it arrives.
    file_name_label_->setFixedWidth(464);
    file_name_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    file_name_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                    QStringLiteral(";font-size: 16px;color: #999999;text-align: left;"
                                                   "background: transparent;"));
    auto* file_layout = new QHBoxLayout(file_box_);
    file_layout->setContentsMargins(0, 0, 0, 0);
    file_layout->setSpacing(0);
    file_layout->addSpacing(16);
    file_layout->addWidget(file_icon_label_);
    file_layout->addSpacing(8);
    file_layout->addWidget(file_name_label_);
    file_layout->addStretch();
    file_layout->addSpacing(16);

    auto* column_layout = new QVBoxLayout(column);
    column_layout->setSpacing(8);
    column_layout->setContentsMargins(24, 16, 24, 16);
    column_layout->addWidget(text_label_);
    column_layout->addWidget(file_box_);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(24);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->addWidget(mark_label_, 0, Qt::AlignVCenter);
    layout->addWidget(column, 0, Qt::AlignVCenter);

    // Sent while the row is built, so a list of ten entries sends ten requests. The answers may
    // come in any order, as each row handles its own.
    QNetworkReply* reply = NetworkManager::instance()->GetActivityInfo(entry_.activity);
    connect(reply, &QNetworkReply::finished, this,
            &PrepostActivityItemWidget::OnGetActivityInfoRequestFinished);
    // A row that goes first takes its unanswered request with it.
    connect(this, &QObject::destroyed, reply, &QNetworkReply::deleteLater);
}

// Takes over the reply that sent the signal, so it is released on every way out. After a failure
// the row stays in the list with blank labels and an empty activity_.
void PrepostActivityItemWidget::OnGetActivityInfoRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (reply->error() != QNetworkReply::NoError) {
        // Posted: the row may go while a toast shows, its reply with it.
        MessageBoxForm::PostToast(kTextLoadFailed);
        return;
    }
    // A body that is not a JSON object yields an empty object here, and the row is then treated as
    // one without a summary if no words result from it.
    activity_ = VLActivity(QJsonDocument::fromJson(reply->readAll()).object());
    if (activity_.words.isEmpty()) {
        text_label_->hide();
        // Without a summary the row shrinks to the file box and the column's margins: 16 + 48 + 16
        // = 80.
        setFixedHeight(80);
    } else {
        text_label_->setText(activity_.words);
    }
    const QString name = activity_.survey.file.name;
    file_icon_label_->setPixmap(GetFileTypeIcon(name));
    // Applies the style sheet font before measuring. A label not yet shown may still have its
    // default font, and the name would be cut at the wrong place.
    file_name_label_->ensurePolished();
    // Cutting in the middle keeps the start of a long name and its extension readable.
    file_name_label_->setText(
        file_name_label_->fontMetrics().elidedText(name, Qt::ElideMiddle, file_name_label_->width()));
}

bool PrepostActivityItemWidget::IsSelected() const
{
    return selected_;
}

// Sets the flag and the looks together, so both must stay in step with RowStyle, FileBoxStyle and
// TextStyle. The file name keeps its grey in either state.
void PrepostActivityItemWidget::SetSelected(bool selected)
{
    selected_ = selected;
    setStyleSheet(RowStyle(selected));
    mark_label_->setPixmap(QPixmap(selected ? kImgReportSelected : kImgReportUnselected));
    file_box_->setStyleSheet(FileBoxStyle(selected));
    text_label_->setStyleSheet(TextStyle(selected));
}

// With IsMultiSelectable this describes a single choice: a chosen row is not to be cleared by
// itself, and two are not to be chosen at once.
bool PrepostActivityItemWidget::IsDeselectable()
{
    return false;
}

bool PrepostActivityItemWidget::IsMultiSelectable()
{
    return false;
}

// The event is not examined, so a press of any mouse button counts.
void PrepostActivityItemWidget::mousePressEvent(QMouseEvent*)
{
    ToggleSelectionOnPress();
}

void PrepostActivityItemWidget::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw its style sheet background by itself, and the selection
    // colour is part of that background.
    PaintStyledBackground(this);
}
