#pragma once

#include "AppConstants.h"
#include "ResourcePaths.h"

#include <QString>

// The complete style sheets that several forms share. Pass one whole to
// QWidget::setStyleSheet; nothing is appended to them.

// Main action button: blue, grey while disabled.
const QString kPrimaryButtonStyle = QStringLiteral("QPushButton{font-size: 18px;font-family: ") +
                                    kUiFontFamily +
                                    QStringLiteral(
                                        ";font-weight: bold;border-radius: 8px;background: #216AE9;}"
                                        "QPushButton::disabled{background: #E5E5E5;color:rgba(0,0,0,0.2);}"
                                        "QPushButton::enabled{color: #FFFFFF;}"
                                        "QPushButton::hover{background:#1556C7;}");

// Grey second button of a message box.
const QString kSecondaryButtonStyle =
    QStringLiteral("QPushButton{font-size: 18px;font-family: ") + kUiFontFamily +
    QStringLiteral(
        ";font-weight: bold;border-radius: 8px;color: #999999;background: #E5E5E5;}"
        "QPushButton::hover{color: #7D7D7D;background:#D9D9D9;}");

// A select-all check box that cannot be used: a round grey indicator, no image.
const QString kCheckBoxDisabledStyle =
    QStringLiteral("QCheckBox{border:0px;font-family:") + kUiFontFamily +
    QStringLiteral(
        ";color:#333333;font-size:18px;spacing:24px;}"
        "QCheckBox::indicator{width:16px;height:16px;border-radius:8px;background: #A8B7D1;}");

// The same check box in use, with the checked and unchecked images.
const QString kCheckBoxEnabledStyle = QStringLiteral("QCheckBox{border:0px;font-family:") + kUiFontFamily +
                                      QStringLiteral(
                                          ";color:#333333;font-size:18px;spacing:24px;}"
                                          "QCheckBox::indicator{width:16px;height:16px;}"
                                          "QCheckBox::indicator:unchecked{image:url(") +
                                      kImgUnchecked +
                                      QStringLiteral(");}QCheckBox::indicator:checked{image:url(") +
                                      kImgChecked + QStringLiteral(");}");

// Vertical scroll bar that floats over a list.
const QString kSuspendedScrollBarStyle = QStringLiteral(
    "QScrollBar:vertical{border: none;padding:0px;margin: 0px;max-width:16px;background:transparent;}"
    "QScrollBar::handle:vertical{min-height:32px;border-radius:8px;background:#cccccc;}"
    "QScrollBar::add-line:vertical{border: none;background: none;}"
    "QScrollBar::sub-line:vertical{border: none;background: none;}"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {background: none;}");

// A button that shows only its icon over what lies beneath. Without the
// border term Qt would paint a dark bevel under a transparent background.
const QString kTransparentButtonStyle = QStringLiteral("QPushButton{border: 0px;background: transparent;}");

// "font-family: " and the UI font, then the rest of a sheet, for example
// UiFontStyle(";font-size: 16px;color: #333333;").
inline QString UiFontStyle(const char* rest)
{
    return QStringLiteral("font-family: ") + kUiFontFamily + QLatin1String(rest);
}

// A borderless button that shows a picture, another while the pointer is
// over it and another while it is pressed; an empty path leaves that state
// out: "QPushButton{border:0px;image:url(<normal>);}" then
// "QPushButton::hover{image:url(<hover>);}" and
// "QPushButton::pressed{image:url(<pressed>);}".
inline QString ImageButtonStyle(const QString& normal, const QString& hover = QString(),
                                const QString& pressed = QString())
{
    QString style = QStringLiteral("QPushButton{border:0px;image:url(") + normal + QStringLiteral(");}");
    if (!hover.isEmpty())
        style += QStringLiteral("QPushButton::hover{image:url(") + hover + QStringLiteral(");}");
    if (!pressed.isEmpty())
        style += QStringLiteral("QPushButton::pressed{image:url(") + pressed + QStringLiteral(");}");
    return style;
}
