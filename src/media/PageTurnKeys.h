#pragma once

// The keys that turn a report's pages, alike on the presenter's control form
// and in the full-screen view.
enum class PageTurn { None, Next, Previous };

PageTurn PageTurnOfKey(int key);
