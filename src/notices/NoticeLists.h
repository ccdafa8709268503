#pragma once

class ListForm;
class ListFormCustomWidget;

// What the notice list panel and the notice detail panel share in their
// lists: the look of a borderless list with the floating scroll bar, and the
// row that ends a list once every notice is loaded.

// Both lists load the store's notices ten at a time.
constexpr int kNoticePageSize = 10;

// Whether a scroll to `value` of a bar whose range ends at `maximum` has come
// to the point (90 %) at which the next page is asked for; never while the
// rows do not fill the list.
bool ReachesNextPage(int value, int maximum);

// Asks the store for a page of the current user's notices, newest first.
void RequestNoticePage(int page_index);

// No frame, no spacing or margins between rows, no focus frame, the floating
// scroll bar.
void SetUpNoticeList(ListForm* list);

// "没有更多了", centred in a white row 67 px high.
ListFormCustomWidget* NewEndOfListRow();
