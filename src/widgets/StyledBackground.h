#pragma once

class QWidget;

// Paints the widget's style-sheet background (background, border, radius) as
// Qt paints it for a plain QWidget: a QWidget subclass styled by its object
// name draws nothing of its sheet otherwise. Call it from paintEvent:
//
//     void SomeWidget::paintEvent(QPaintEvent*) { PaintStyledBackground(this); }
void PaintStyledBackground(QWidget* widget);
