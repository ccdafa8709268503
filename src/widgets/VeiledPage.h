#pragma once

#include <QString>

class QWidget;

// A page of the overlay whose half-transparent black veil dims the window
// around the form centred on it; the sheet names the page by its object name.
QWidget* NewVeiledPage(const QString& object_name, QWidget* form);
