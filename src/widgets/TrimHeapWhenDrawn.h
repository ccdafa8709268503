#pragma once

#include <initializer_list>

class QWidget;

// Gives the heap that start-up freed back to the system (HeapTrim::TrimNow)
// once the first of the widgets has been drawn: a window that has just built
// and drawn its lists freed the parsing and the building, and the minute's
// trimmer would find it only later. Once per call; nothing when the first
// widget is gone before one was drawn.
void TrimHeapWhenDrawn(std::initializer_list<QWidget*> widgets);
