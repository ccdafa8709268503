#pragma once

// The look-ups of notice rows (sender, activity or comment, circle) that fail
// or answer what cannot be read. A page of rows sends them together, so one
// server fault fails many at once: the user is told once, with the rows' load
// failure text, for all the rows that exist, and again only after those rows
// have all gone (the lists were cleared) and a new row fails.
namespace notice_lookup {

// Held by every notice row while it lives.
class RowPresence {
public:
    RowPresence();
    ~RowPresence();
    RowPresence(const RowPresence&) = delete;
    RowPresence& operator=(const RowPresence&) = delete;
};

// A row's look-up brought nothing it can show. The message is posted, so the
// reply slot that reports it runs no event loop, and held back until an open
// pop-up (the notice list) has closed, which the toast would close.
void ReportFailure();

}  // namespace notice_lookup
