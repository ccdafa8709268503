/*
 * Applies fonts and colours through palettes, and paints sheet backgrounds, pictures and button
 * texts inside paint events. Icons and sheet-holding widgets sit in one process-wide store, filled
 * on first use and looked up by string key. SharedIcon and PaintSheetBackground reach it through
 * Looks(), which registers Release() to empty it when the application object goes. The store has
 * no lock and holds widgets, so it belongs to the GUI thread.
 */
#include "widgets/PaintedLooks.h"

#include "common/constants/AppConstants.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QStyleOptionButton>
#include <QWindow>

QFont UiFont(int pixel_size)
{
    QFont font(kUiFontFamily);
    font.setPixelSize(pixel_size);
    return font;
}

void SetTextLook(QWidget* widget, int pixel_size, const QColor& colour)
{
    widget->setFont(UiFont(pixel_size));
    // Starts from the widget's own palette, so a Window colour set by SetBackgroundColour
    // survives. setColor without a group covers the disabled group too, so disabled text keeps
    // this colour.
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, colour);
    widget->setPalette(palette);
}

void SetBackgroundColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

namespace {

// What every widget shares: the pictures, and the widgets that hold the
// shared sheets (one per sheet, never shown). They go with the application
// object, before the widget system closes.
struct Shared {
    QHash<QString, QIcon> icons;
    QHash<QString, QWidget*> sheet_holders;
    bool release_registered = false;
};

Shared& SharedLooks()
{
    static Shared shared;
    return shared;
}

// Runs as a Qt post routine while the application object is being destroyed, since widgets and
// pixmaps must not outlive it. The static store lives on, so clearing the flag lets Looks()
// register again for a later application object.
void Release()
{
    Shared& shared = SharedLooks();
    qDeleteAll(shared.sheet_holders);
    shared.sheet_holders.clear();
    shared.icons.clear();
    shared.release_registered = false;
}

Shared& Looks()
{
    Shared& shared = SharedLooks();
    if (!shared.release_registered) {
        qAddPostRoutine(Release);
        shared.release_registered = true;
    }
    return shared;
}

// The key is the sheet's exact text, so two spellings of one look get two holders. A holder has no
// parent; Release() deletes it.
QWidget* SheetHolder(const QString& sheet)
{
    QHash<QString, QWidget*>& holders = Looks().sheet_holders;
    auto found = holders.constFind(sheet);
    if (found != holders.constEnd())
        return *found;
    auto* holder = new QWidget;
    holder->setStyleSheet(sheet);
    // A holder is never shown, so no show event would polish it.
    holder->ensurePolished();
    return *holders.insert(sheet, holder);
}

}  // namespace

QIcon SharedIcon(const QString& path, const QSize& size)
{
    // Each size is an entry of its own: a.png at 24 by 24 is kept as a.png@24x24. A size with a
    // zero or negative side counts as none and gives the unscaled picture.
    const QString key = size.isEmpty() ? path
                                       : path + QLatin1Char('@') + QString::number(size.width()) +
                                             QLatin1Char('x') + QString::number(size.height());
    QHash<QString, QIcon>& icons = Looks().icons;
    auto found = icons.constFind(key);
    if (found == icons.constEnd()) {
        found = icons.insert(key, size.isEmpty() ? QIcon(path)
                                                 : QIcon(QPixmap(path).scaled(size, Qt::IgnoreAspectRatio,
                                                                              Qt::FastTransformation)));
    }
    return *found;
}

void PaintSheetBackground(QWidget* widget, const QString& sheet)
{
    QWidget* holder = SheetHolder(sheet);
    // The option carries the painted widget's rectangle and state, while the holder given to
    // drawPrimitive is where the style finds the rules.
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    holder->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, holder);
}

FramedLabel::FramedLabel(const QString& sheet, int border_width, QWidget* parent)
    : QLabel(parent), sheet_(sheet)
{
    setContentsMargins(border_width, border_width, border_width, border_width);
}

void FramedLabel::paintEvent(QPaintEvent* event)
{
    // Goes first so that the text lands on top; its painter has ended before QLabel opens its own
    // on the same widget.
    PaintSheetBackground(this, sheet_);
    QLabel::paintEvent(event);
}

FilledWidget::FilledWidget(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) {}

void FilledWidget::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), colour_);
}

PictureButton::PictureButton(const QString& normal, const QString& hover, const QString& pressed,
                             QWidget* parent)
    : QPushButton(parent),
      normal_(SharedIcon(normal)),
      hover_(hover.isEmpty() ? QIcon() : SharedIcon(hover)),
      pressed_(pressed.isEmpty() ? QIcon() : SharedIcon(pressed))
{
    // Repainted as the pointer comes and goes.
    setAttribute(Qt::WA_Hover);
}

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent) {}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!normal_.isNull()) {
        const QIcon& picture = isDown() && !pressed_.isNull()     ? pressed_
                               : underMouse() && !hover_.isNull() ? hover_
                                                                  : normal_;
        picture.paint(&painter, rect(), Qt::AlignCenter);
        return;
    }
    if (icon().isNull())
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    QIcon::Mode mode = option.state & QStyle::State_Enabled ? QIcon::Normal : QIcon::Disabled;
    if (mode == QIcon::Normal && option.state & QStyle::State_HasFocus)
        mode = QIcon::Active;
    const QIcon::State state = option.state & QStyle::State_On ? QIcon::On : QIcon::Off;
    const QPixmap pixmap = icon().pixmap(window()->windowHandle(), iconSize(), mode, state);
    // The pixmap's width counts device pixels: 48 at ratio 2 gives 24, so in a button 100 wide it
    // starts at x = 38.
    const int width = int(pixmap.width() / pixmap.devicePixelRatio());
    const int height = int(pixmap.height() / pixmap.devicePixelRatio());
    painter.drawPixmap(QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height),
                       pixmap);
}

TextButton::TextButton(const QString& text, Qt::Alignment alignment, QWidget* parent)
    : QPushButton(text, parent), alignment_(alignment)
{
}

void TextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Takes its colour from ButtonText, one of the roles SetTextLook sets.
    style()->drawItemText(&painter, rect(), int(alignment_) | Qt::TextShowMnemonic, palette(), isEnabled(),
                          text(), QPalette::ButtonText);
}
