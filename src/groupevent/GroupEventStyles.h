/*
 * Joins Qt style sheet pieces, a font name and image paths into strings for setStyleSheet, to be
 * used alone or added together. Where two joined pieces set the same property with selectors of
 * equal weight, the later one wins, so the order of joining matters. A constant built from others
 * stands below them, since the constants of one source file are initialised from top to bottom.
 */
#pragma once

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"

#include <QString>

// The style sheets the group event pages share. The editor's look of a field
// is kEventTextStyle followed by kEventFieldStyle; a faulty input gets
// kEventErrorBorderStyle after its own sheets.

const QString kEventTextStyle =
    QStringLiteral("* { color:#666666; font-size:14px; font-family:") + kUiFontFamily + QStringLiteral("; }");
// The hover and focus rule changes only the colour, so the border keeps its 1px width and the text
// does not move.
const QString kEventFieldStyle = QStringLiteral(
    "* { border: 1px solid #cccccc; border-radius: 5px; padding:0px 8px 0px 8px;}"
    ":hover, :focus {border-color:#77a3f8;}");
const QString kEventNormalFieldStyle = kEventTextStyle + kEventFieldStyle;
// Gives a colour but no width or line style, so it needs an earlier sheet that already draws a
// border.
const QString kEventErrorBorderStyle = QStringLiteral("* {border-color:red;}");
const QString kEventAddButtonStyle = QStringLiteral("*{ border: 1px dashed #cccccc; }");
const QString kEventTimeEditStyle =
    QStringLiteral("QDateTimeEdit::up-button, QDateTimeEdit::down-button {width: 0px;}");
const QString kEventRadioStyle = QStringLiteral(
                                     "QRadioButton::indicator {width:22px; height:22px;}"
                                     "QRadioButton::indicator:unchecked {image:url('") +
                                 kImgEventRadioOff +
                                 QStringLiteral("');}QRadioButton::indicator:checked {image:url('") +
                                 kImgEventRadioOn + QStringLiteral("');}");
const QString kEventScrollBarStyle = QStringLiteral(
    "QScrollBar:vertical { background:transparent; width:10px; }"
    "QScrollBar::handle:vertical { width:6px; border-radius:3px; background-color:#f5f5f5; }");
const QString kEventCheckBoxStyle =
    QStringLiteral(
        "QCheckBox::indicator {width:18px; height:18px;}QCheckBox::indicator:unchecked { image:url('") +
    kImgEventCheckOff + QStringLiteral("'); }QCheckBox::indicator:checked { image:url('") + kImgEventCheckOn +
    QStringLiteral("'); }");
// The search, page and registration editor inputs.
const QString kEventInputStyle = QStringLiteral(
    "* { border: 1px solid #cccccc; border-radius: 5px; }:hover, :focus {border-color:#77a3f8;}");
const QString kEventPaddedInputStyle = QStringLiteral(
    "* { border: 1px solid #cccccc; border-radius: 5px; padding:0px 8px 0px 8px}"
    ":hover, :focus {border-color:#77a3f8;}");
const QString kEventReadOnlyStyle = QStringLiteral("*{background-color:#f2f2f2;}");
// Bare declarations without a selector. Qt accepts them only when the whole sheet is written that
// way, so this cannot be joined to the pieces that use braces.
const QString kEventTitleStyle =
    QStringLiteral("color:#333333; font-size:16px; font-family:") + kUiFontFamily + QStringLiteral(";");
// Its corners are the card's.
const QString kEventPrimaryButtonStyle = QStringLiteral("background-color: #216ae9; color: #ffffff;");
