/*
 * Lays out three columns: a left panel filled from the stored group and activity, a web area, and
 * an empty panel at the right. The setters only store data and showEvent copies it into the
 * labels, so a change made while the form is visible appears at its next show. The web view has
 * its own path: Load creates it on the first non-empty address, puts it into the web area's layout
 * and keeps it for later calls.
 */
#include "ReportViewForm.h"

#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/web/PlatformWebView.h"
#include "widgets/web/WebSessionCookies.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

QString FontStyle(int pixel_size, const char* colour)
{
    return QStringLiteral("font-family: ") + kUiFontFamily + QStringLiteral(";font-size: ") +
           QString::number(pixel_size) + QStringLiteral("px;color: ") + QLatin1String(colour) +
           QStringLiteral(";");
}

QLabel* NewLabel(QWidget* parent, const QString& object_name, const QRect& geometry, const QString& style)
{
    auto* label = new QLabel(parent);
    label->setObjectName(object_name);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

QWidget* NewLine()
{
    auto* line = new QWidget;
    line->setFixedWidth(2);
    line->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    return line;
}

// Cuts the text to the label's width with an ellipsis at the right. The font comes from the style
// sheet, and ensurePolished applies it before the metrics are read; without it the text could be
// measured in another font and cut at the wrong place.
void SetElided(QLabel* label, const QString& text)
{
    label->ensurePolished();
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
}

}  // namespace

// The side panels are 400 and 340 pixels wide and only the web area has a stretch factor, so it
// takes the width left over. Adding a widget to the layout makes it a child of the form, which
// then deletes it.
ReportViewForm::ReportViewForm(QWidget* parent) : QWidget(parent)
{
    left_panel_ = BuildLeftPanel();
    web_area_ = new QWidget;
    auto* web_layout = new QHBoxLayout(web_area_);
    web_layout->setContentsMargins(0, 0, 0, 0);
    right_panel_ = new QWidget;
    right_panel_->setFixedWidth(340);
    right_panel_->setAttribute(Qt::WA_StyledBackground);
    right_panel_->setStyleSheet(QStringLiteral("background-color:#f5f5f5;"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left_panel_);
    layout->addWidget(NewLine());
    layout->addWidget(web_area_, 1);
    layout->addWidget(NewLine());
    layout->addWidget(right_panel_);
}

ReportViewForm::~ReportViewForm() = default;

// Labels sit at fixed coordinates with no layout, so a long text cannot push the others away. The
// name and the description are elided on show, while the summary wraps inside its 288 by 600 box.
QWidget* ReportViewForm::BuildLeftPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("report_view_left_panel_"));
    panel->setFixedWidth(400);
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("background: #FFFFFF;"));
    portrait_label_ = NewLabel(panel, QStringLiteral("portrait_label_"), QRect(56, 48, 56, 56), QString());
    portrait_label_->setScaledContents(true);
    name_label_ = NewLabel(panel, QStringLiteral("group_name_label_"), QRect(136, 55, 208, 21),
                           FontStyle(16, "#333333"));
    description_label_ = NewLabel(panel, QStringLiteral("group_description_label_"), QRect(136, 80, 208, 19),
                                  FontStyle(14, "#999999"));
    QLabel* caption =
        NewLabel(panel, QStringLiteral("caption_label_"), QRect(56, 144, 72, 20), FontStyle(16, "#999999"));
    caption->setText(QStringLiteral("报告简要"));
    auto* separator = new QWidget(panel);
    separator->setGeometry(56, 172, 288, 1);
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    summary_label_ =
        NewLabel(panel, QStringLiteral("summary_label_"), QRect(56, 189, 288, 600), FontStyle(18, "#333333"));
    summary_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summary_label_->setWordWrap(true);
    return panel;
}

PlatformWebView* ReportViewForm::BuildWebView()
{
    // Off the record: the login lives in memory only and ends with the form.
    PlatformWebView* view = PlatformWebView::Create(WebViewOptions(), web_area_);
    if (!view)
        return nullptr;
    view->setObjectName(QStringLiteral("report_web_view_"));
    // Load passes the first address only after this function has returned, so the cookies are
    // handed over before a page is asked for.
    SetPlatformSessionCookies(view);
    connect(view, &PlatformWebView::LoadStarted, this,
            [view] { qCDebug(lcReport) << "loadStarted:" << WebLogUrl(view->Url()); });
    connect(view, &PlatformWebView::LoadProgress, this,
            [](int progress) { qCDebug(lcReport) << "loadProgress:" << progress; });
    connect(view, &PlatformWebView::LoadFinished, this,
            [view] { qCDebug(lcReport) << "loadFinished:" << WebLogUrl(view->Url()); });
    connect(view, &PlatformWebView::RenderProcessTerminated, this,
            [] { qCWarning(lcReport) << "renderProcessTerminated"; });
    return view;
}

void ReportViewForm::SetCurrentGroup(const VLFavoGroup& group)
{
    current_group_ = group;
}

// An empty address with no view yet succeeds without starting the engine. If the view cannot be
// made, web_view_ stays null and the next call tries again.
bool ReportViewForm::Load(const QUrl& address)
{
    if (!web_view_) {
        if (address.isEmpty())
            return true;
        web_view_ = BuildWebView();
        if (!web_view_)
            return false;
        web_area_->layout()->addWidget(web_view_);
    }
    if (address.isEmpty())
        web_view_->Unload();
    else
        web_view_->Load(address);
    return true;
}

void ReportViewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The default picture goes in first, so a group without a portrait does not keep the one of
    // the group shown before it.
    portrait_label_->setPixmap(QPixmap(kImgGroupDefaultAvatar));
    if (!current_group_.portrait_qc.isEmpty())
        ImageLoader::instance()->LoadImage(portrait_label_, current_group_.portrait_qc, true,
                                           portrait_label_->size());
    SetElided(name_label_, current_group_.name);
    SetElided(description_label_,
              current_group_.description.isEmpty() ? QStringLiteral("暂无简介") : current_group_.description);
    summary_label_->setText(activity_.words.isEmpty() ? QStringLiteral("无") : activity_.words);
    qCDebug(lcReport) << "report words:" << activity_.words;
}
