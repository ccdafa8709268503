/*
 * Shows search results as rows, or a picture when there are none. OnShowGroupSearchResults
 * replaces the previous results completely and leaves either the list or the picture visible. Each
 * row keeps its circle and the keyword, so it can cut and highlight its texts anew whenever its
 * width changes. A click on a row sends the circle out through SignalForwarder, and the form
 * itself takes no part in that.
 */
#include "circles/SearchGroupResultListForm.h"

#include "circles/SearchHighlight.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/ContentExceptionWidget.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/list/ListForm.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The portrait and the three spacings beside it.
constexpr int kTextInset = 128;

}  // namespace

SearchGroupResultListForm::SearchGroupResultListForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SearchGroupResultListForm"));
    setStyleSheet(QStringLiteral("#SearchGroupResultListForm{background:#F5F5F5;}"));

    list_ = new ListForm(this);
    list_->setFrameShape(QFrame::NoFrame);
    // Without spacing the rows touch, which lets them look like one card.
    list_->list_form_layout_->setSpacing(0);
    list_->list_form_layout_->setContentsMargins(64, 32, 64, 32);
    list_->setAttribute(Qt::WA_MacShowFocusRect, false);
    list_->setObjectName(QStringLiteral("search_group_result_list_widget_"));
    list_->setStyleSheet(QStringLiteral("#search_group_result_list_widget_{background: #F5F5F5;}"));
    list_->list_form_widget_->setStyleSheet(QStringLiteral("#list_form_widget_{background: #F5F5F5;}"));
    SetSuspendedScrollBar(list_);

    empty_widget_ = new ContentExceptionWidget(0, this);
    empty_widget_->setObjectName(QStringLiteral("empty_widget_"));
    empty_widget_->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both widgets share this layout, and a hidden one takes no room, so the visible one fills the
    // form.
    layout->addWidget(list_);
    layout->addWidget(empty_widget_);
}

SearchGroupResultListForm::~SearchGroupResultListForm() = default;

void SearchGroupResultListForm::OnShowGroupSearchResults(QVector<VLFavo> search_results, QString search_text)
{
    // Clearing comes before the test for an empty result, so old rows do not stay behind the
    // picture.
    list_->Clear();
    empty_widget_->hide();
    if (search_results.isEmpty()) {
        // The list goes first, so the picture takes exactly the form's size.
        list_->hide();
        empty_widget_->setFixedSize(size());
        empty_widget_->show();
        return;
    }
    for (const VLFavo& favo : search_results) {
        list_->AddItemWidget(new SearchFavoItemWidget(favo, search_text), 0, Qt::AlignTop);
    }
    // One white card: rounded at its ends, lines only between rows.
    ListFormItemWidget* first = list_->item_widget_list_.first();
    // setStyleSheet replaces the whole sheet, so the radii are appended to the existing text. That
    // works because the row's sheet is a bare list of declarations without a selector:
    // "background: #FFFFFF;" simply goes on with "border-top-left-radius: 8px;".
    first->setStyleSheet(first->styleSheet() +
                         QStringLiteral("border-top-left-radius: 8px;border-top-right-radius: 8px;"));
    // The list has at least one row here, because an empty result returned above. The cast holds
    // because the rows added above are all SearchFavoItemWidget.
    auto* last = static_cast<SearchFavoItemWidget*>(list_->item_widget_list_.last());
    last->separator_line()->hide();
    // With a single result, first and last are the same row. Its sheet is read again here and
    // already has the top radii, so the row ends up with all four corners rounded.
    last->setStyleSheet(last->styleSheet() +
                        QStringLiteral("border-bottom-left-radius: 8px;border-bottom-right-radius: 8px;"));
    list_->show();
}

void SearchGroupResultListForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}

void SearchGroupResultListForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // isHidden() is true only after an explicit hide, unlike !isVisible(), which is also true
    // while the form itself is not on screen. The picture therefore gets its new size even before
    // the form is shown.
    if (!empty_widget_->isHidden()) {
        empty_widget_->setFixedSize(size());
    }
}

SearchFavoItemWidget::SearchFavoItemWidget(const VLFavo& favo, const QString& keyword, QWidget* parent)
    : ListFormItemWidget(parent), favo_(favo), keyword_(keyword)
{
    setObjectName(QStringLiteral("SearchFavoItemWidget"));
    // The separator takes 1 of the 117, which leaves 116 for the portrait and the texts.
    setFixedHeight(117);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("background: #FFFFFF;"));

    portrait_label_ = new QLabel;
    portrait_label_->setObjectName(QStringLiteral("portrait_label_"));
    portrait_label_->setFixedSize(56, 56);
    portrait_label_->setScaledContents(true);
    // The default picture stays for circles without a portrait, and holds the place until a
    // portrait has been loaded.
    portrait_label_->setPixmap(QPixmap(kImgGroupDefaultAvatar));
    if (!favo_.entity.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadImage(portrait_label_, favo_.entity.portrait_qc, true,
                                           portrait_label_->size());
    }
    name_label_ = new QLabel;
    name_label_->setObjectName(QStringLiteral("name_label_"));
    // The highlighted keyword arrives as markup, so this label has to read rich text.
    name_label_->setTextFormat(Qt::RichText);
    // The texts are elided to the row's width, which they never widen.
    name_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    name_label_->setFixedHeight(21);
    // Lets the mouse through to the row, which is what reacts to clicks.
    name_label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    name_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                               QStringLiteral(";font-size: 16px;color: #333333;"));
    description_label_ = new QLabel;
    description_label_->setObjectName(QStringLiteral("description_label_"));
    // The introduction is shown literally: a "<b>" in it appears as typed and is not taken for
    // markup.
    description_label_->setTextFormat(Qt::PlainText);
    description_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    description_label_->setFixedHeight(19);
    description_label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    description_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                      QStringLiteral(";font-size: 14px;color: #999999;"));
    separator_line_ = new QWidget;
    separator_line_->setObjectName(QStringLiteral("separator_line_"));
    separator_line_->setFixedHeight(1);
    separator_line_->setStyleSheet(QStringLiteral("background:#D8D8D8;"));

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addStretch();
    texts->addWidget(name_label_);
    texts->addSpacing(8);
    texts->addWidget(description_label_);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addSpacing(24);
    top->addWidget(portrait_label_);
    top->addSpacing(24);
    top->addLayout(texts, 1);
    top->addSpacing(24);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(24, 0, 24, 0);
    bottom->addWidget(separator_line_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addLayout(bottom);

    connect(this, &ListFormItemWidget::clicked, this, &SearchFavoItemWidget::click);
    // The row has not been laid out yet, so this first cut is provisional; resizeEvent repeats it
    // with the real width.
    ShowTexts();
}

SearchFavoItemWidget::~SearchFavoItemWidget() = default;

void SearchFavoItemWidget::ShowTexts()
{
    // The inset is 24 before the portrait, 56 for it, 24 after it and 24 at the right edge, 128
    // together. A row 800 wide leaves 672 for the texts. Changing a spacing or the portrait's size
    // in the constructor means changing kTextInset too.
    const int width = this->width() - kTextInset;
    // The cut starts from the stored name and not from the label's text, so a wider row brings
    // back what a narrow one left out.
    name_label_->setText(
        search_highlight::ElidedName(name_label_->font(), favo_.entity.name, keyword_, width));
    // The placeholder takes the same path as a real introduction and is elided as well.
    const QString description =
        favo_.entity.description.isEmpty() ? QStringLiteral("暂无简介") : favo_.entity.description;
    description_label_->setText(
        QFontMetrics(description_label_->font()).elidedText(description, Qt::ElideRight, width));
}

void SearchFavoItemWidget::click()
{
    emit SignalForwarder::instance()->SelectFavo(favo_);
}

void SearchFavoItemWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}

void SearchFavoItemWidget::resizeEvent(QResizeEvent* event)
{
    // Both texts depend on the row's width, so each change of size cuts them again.
    ListFormItemWidget::resizeEvent(event);
    ShowTexts();
}
