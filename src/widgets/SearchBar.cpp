/*
 * Builds the whole bar in the constructor and afterwards only swaps its look. The event filter on
 * the line edit turns a focus change into a new sheet, a new icon and a FocusStateChanged signal,
 * while text edits pass through the slot to textChanged. The line edit is placed by hand and not
 * by the layout, so resizeEvent has to keep its width in step with the bar.
 */
#include "widgets/SearchBar.h"

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/StyledBackground.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kIconSize = 24;
constexpr int kMaxTextLength = 128;

}  // namespace

SearchBar::SearchBar(int font_pixel_size, int width, int height, int icon_left_margin,
                     const QString& background_color, QWidget* parent)
    : QWidget(parent),
      height_(height),
      width_(width),
      icon_left_margin_(icon_left_margin),
      font_pixel_size_(font_pixel_size),
      background_color_(background_color)
{
    if (width_ != 0) {
        setFixedWidth(width_);
    }
    setFixedHeight(height_);
    setObjectName(QStringLiteral("SearchBar"));
    // The sheet selects by object name, so it styles the bar and not the label or the line edit
    // inside it.
    setStyleSheet(IdleStyle());
    setFocusPolicy(Qt::ClickFocus);

    icon_ = new QLabel(this);
    icon_->setFixedSize(kIconSize, kIconSize);
    SetIcon(kImgGlass);
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);

    line_edit_ = new QLineEdit(this);
    line_edit_->setFixedHeight(kIconSize);
    // Two pixels stay free on each side, matching the x of 2 below. When the width is 0 this is a
    // provisional size that resizeEvent corrects.
    line_edit_->setFixedWidth(this->width() - 4);
    line_edit_->setMaxLength(kMaxTextLength);
    line_edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    line_edit_->move(2, (height_ - kIconSize) / 2);
    line_edit_->raise();
    QFont font(kUiFontFamily);
    font.setPixelSize(font_pixel_size_);
    line_edit_->setFont(font);
    // The padding counts from the edit's own left edge at 2. With a margin of 12 the icon ends at
    // 12 + 24 = 36 and the padding at 2 + 39 = 41, which leaves a gap of 5.
    line_edit_->setStyleSheet(
        QStringLiteral("QLineEdit{background:transparent;padding-top:0px;padding-bottom:0px;padding-left:") +
        QString::number(icon_left_margin_ + 27) +
        QStringLiteral("px;padding-right:19px;color:#333333;text-align: left;border: 0px;}"));
    connect(line_edit_, &QLineEdit::textChanged, this, &SearchBar::OnSearchLineEditTextChanged);
    line_edit_->installEventFilter(this);
    line_edit_->setFocusPolicy(Qt::ClickFocus);

    // Only the icon is laid out; the line edit lies over the whole bar and its
    // left padding starts the text after the icon.
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(icon_left_margin_, 0, 24, 0);
    layout->addWidget(icon_, 0, Qt::AlignLeft);
}

SearchBar::~SearchBar() = default;

QString SearchBar::IdleStyle() const
{
    return QStringLiteral("#SearchBar{background: ") + background_color_ +
           QStringLiteral(";border: 1px solid #E5E5E5;border-radius: 8px;}");
}

// The picture comes from the label's sheet, so each swap replaces that sheet whole and has to
// repeat the background and border.
void SearchBar::SetIcon(const QString& image)
{
    icon_->setStyleSheet(QStringLiteral("QLabel{background:transparent;border:0px;image:url(") + image +
                         QStringLiteral(");}"));
}

void SearchBar::OnSearchLineEditTextChanged(const QString& text)
{
    emit textChanged(text);
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == line_edit_) {
        if (event->type() == QEvent::FocusIn) {
            setStyleSheet(QStringLiteral(
                "#SearchBar{background: #E5E5E5;border: 1px solid #CCCCCC;border-radius: 8px;}"));
            SetIcon(kImgGlassSele);
            emit FocusStateChanged(true);
        } else if (event->type() == QEvent::FocusOut) {
            setStyleSheet(IdleStyle());
            SetIcon(kImgGlass);
            emit FocusStateChanged(false);
        }
    }
    // The base returns false, so the line edit still handles its own focus events.
    return QWidget::eventFilter(watched, event);
}

void SearchBar::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}

void SearchBar::resizeEvent(QResizeEvent* event)
{
    // The pointer is null until the constructor has made the edit. Only the width follows, because
    // the bar's height is fixed.
    if (line_edit_) {
        line_edit_->setFixedWidth(width() - 4);
    }
    QWidget::resizeEvent(event);
}
