/*
 * Builds the popup's headers and rows as widgets 64 pixels high that paint their own style-sheet
 * background. The row base class handles hover and resizing and calls ShowText, in which each
 * concrete row elides and highlights its text for the label's current width. The concrete
 * constructors call ShowText once themselves, after making the label, and each resize repeats it.
 * A click on a row leaves as a signal with the row's own copy of its record.
 */
#include "circles/SearchResultsRows.h"

#include "circles/SearchHighlight.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "model/circles/SearchMarkup.h"
#include "widgets/StyledBackground.h"
#include "widgets/image/ImageLoader.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString kRowStyle = QStringLiteral("background: white;");
const QString kRowHoverStyle = QStringLiteral("background: #F9F9F9;border-radius: 8px;");

// The default image is set first, so the label has a picture when there is no URL. The label is
// made without a parent and gets one when the caller adds it to a layout.
QLabel* NewPortrait(const QString& default_image, const QString& url)
{
    auto* portrait = new QLabel;
    portrait->setObjectName(QStringLiteral("portrait_label_"));
    portrait->setFixedSize(40, 40);
    portrait->setScaledContents(true);
    portrait->setPixmap(QPixmap(default_image));
    if (!url.isEmpty()) {
        ImageLoader::instance()->LoadImage(portrait, url, true, portrait->size());
    }
    return portrait;
}

// Given to the labels with setFont, so font() already returns it when the text is measured in the
// constructor.
QFont RowFont()
{
    QFont font(kUiFontFamily);
    font.setPixelSize(16);
    return font;
}

}  // namespace

SearchResultsSectionHeaderWidget::SearchResultsSectionHeaderWidget(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SearchResultsSectionHeaderWidget"));
    setFixedHeight(64);
    setCursor(Qt::PointingHandCursor);
    // A sheet without a selector applies to the child widgets too, so both labels set a
    // transparent background of their own.
    setStyleSheet(QStringLiteral("background: #F7F7F7;border-radius: 8px;"));

    title_label_ = new QLabel(title);
    title_label_->setObjectName(QStringLiteral("title_label_"));
    title_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                QStringLiteral(";font-size: 18px;color: #333333;background: transparent;"));
    more_label_ = new QLabel;
    more_label_->setFixedSize(40, 40);
    more_label_->setScaledContents(true);
    more_label_->setPixmap(QPixmap(kImgMore));
    more_label_->setStyleSheet(QStringLiteral("background: transparent;"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 0, 8, 0);
    layout->setSpacing(0);
    layout->addWidget(title_label_);
    layout->addStretch();
    layout->addWidget(more_label_);
}

SearchResultsSectionHeaderWidget::~SearchResultsSectionHeaderWidget() = default;

void SearchResultsSectionHeaderWidget::mouseReleaseEvent(QMouseEvent*)
{
    emit Clicked();
}

// A QWidget subclass does not draw its style-sheet background by itself; without this override the
// colour and the rounding would not show.
void SearchResultsSectionHeaderWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}

// ShowText must not be called here: it is still pure virtual while the base is being constructed,
// and the labels do not exist yet.
SearchResultsRowWidget::SearchResultsRowWidget(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(64);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(kRowStyle);
}

// The hover sheet replaces the whole resting sheet, so leaveEvent has to put the other one back.
void SearchResultsRowWidget::enterEvent(QEvent* event)
{
    setStyleSheet(kRowHoverStyle);
    QWidget::enterEvent(event);
}

void SearchResultsRowWidget::leaveEvent(QEvent* event)
{
    setStyleSheet(kRowStyle);
    QWidget::leaveEvent(event);
}

void SearchResultsRowWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}

// Qt lets the layout place the children before this handler runs, so ShowText already reads the
// label's new width.
void SearchResultsRowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ShowText();
}

SearchResultsFavoItemWidget::SearchResultsFavoItemWidget(const VLFavo& favo, const QString& keyword,
                                                         QWidget* parent)
    : SearchResultsRowWidget(parent), favo_(favo), keyword_(keyword)
{
    setObjectName(QStringLiteral("SearchResultsFavoItemWidget"));
    name_label_ = new QLabel;
    name_label_->setObjectName(QStringLiteral("name_label_"));
    name_label_->setTextFormat(Qt::RichText);
    // Its width comes from the row, and the text is elided to it.
    name_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A rich-text label handles mouse events itself, for links. Made transparent to them, it lets
    // the release reach the row.
    name_label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    name_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                               QStringLiteral(";font-size: 16px;color: #333333;"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 0, 8, 0);
    layout->setSpacing(24);
    layout->addWidget(NewPortrait(kImgGroupDefaultAvatar, favo_.entity.portrait_qc));
    layout->addWidget(name_label_, 1);
    // A first text for the width the label has before any layout; the resize that places the row
    // replaces it.
    ShowText();
}

SearchResultsFavoItemWidget::~SearchResultsFavoItemWidget() = default;

// Starts from the full stored name each time, not from the label's text, so a wider row brings
// back characters that were cut.
void SearchResultsFavoItemWidget::ShowText()
{
    name_label_->setText(
        search_highlight::ElidedName(name_label_->font(), favo_.entity.name, keyword_, name_label_->width()));
}

void SearchResultsFavoItemWidget::mouseReleaseEvent(QMouseEvent*)
{
    emit SelectFavo(favo_);
}

SearchResultsActivityItemWidget::SearchResultsActivityItemWidget(const VLActivitySearchResult& result,
                                                                 QWidget* parent)
    : SearchResultsRowWidget(parent),
      activity_(result.activity),
      index_type_(result.index_type),
      matched_(result.matched)
{
    setObjectName(QStringLiteral("SearchResultsActivityItemWidget"));
    auto* name_label = new QLabel;
    name_label->setObjectName(QStringLiteral("author_label_"));
    // As plain text, a name containing markup characters is shown as written.
    name_label->setTextFormat(Qt::PlainText);
    name_label->setFixedWidth(64);
    name_label->setFont(RowFont());
    name_label->setStyleSheet(QStringLiteral("color: #216AE9;"));
    // Elided only once, since the label's width is fixed at 64.
    name_label->setText(
        QFontMetrics(name_label->font()).elidedText(activity_.author.name, Qt::ElideRight, 64));

    text_label_ = new QLabel;
    text_label_->setObjectName(QStringLiteral("text_label_"));
    text_label_->setTextFormat(Qt::RichText);
    text_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text_label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    text_label_->setFont(RowFont());
    text_label_->setStyleSheet(QStringLiteral("color: #333333;"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(0);
    layout->addWidget(NewPortrait(kImgUserDefaultAvatar, activity_.author.portrait_qc));
    layout->addSpacing(24);
    layout->addWidget(name_label);
    layout->addSpacing(8);
    // The text takes all the width that is left: the margins, portrait, gaps and author use 24 +
    // 40 + 24 + 64 + 8 + 24 = 184, so a row 480 pixels wide leaves it 296.
    layout->addWidget(text_label_, 1);
    ShowText();
}

SearchResultsActivityItemWidget::~SearchResultsActivityItemWidget() = default;

// Parsing the marked text first means the elision measures and cuts plain characters, never
// markup. Position and length count within that same plain text, so the three values must come
// from one parse.
void SearchResultsActivityItemWidget::ShowText()
{
    const search_markup::MatchedText text = search_markup::ParseMatched(matched_);
    text_label_->setText(search_highlight::Elided(text_label_->font(), text.plain, text_label_->width(),
                                                  text.position, text.length));
}

void SearchResultsActivityItemWidget::mouseReleaseEvent(QMouseEvent*)
{
    emit SelectActivity(activity_);
}
