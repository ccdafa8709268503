#pragma once

class ListForm;
class ListFormCustomWidget;

// What the notice list panel and the notice detail panel share in their
// lists: the look of a borderless list with the floating scroll bar, and the
// row that ends a list once every notice is loaded.

// No frame, no spacing or margins between rows, no focus frame, the floating
// scroll bar.
void SetUpNoticeList(ListForm* list);

// "没有更多了", centred in a white row 67 px high.
ListFormCustomWidget* NewEndOfListRow();
