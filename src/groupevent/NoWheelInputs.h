#pragma once

#include <QComboBox>
#include <QDateTimeEdit>
#include <QWheelEvent>

// Inputs inside scrolled panels that leave the mouse wheel to the panel, so
// scrolling past them never changes a time or a choice.

class NoWheelDateTimeEdit : public QDateTimeEdit {
public:
    explicit NoWheelDateTimeEdit(QWidget* parent = nullptr) : QDateTimeEdit(parent) {}

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

class NoWheelComboBox : public QComboBox {
public:
    explicit NoWheelComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};
