#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The paging state of a circle's feed, and which page reply belongs to which
// request. The feed shows one circle, with or without a search keyword;
// pages are asked one at a time, from page 1, while the last reply named a
// next page. Each request gets a ticket, and only the reply of the request in
// flight is taken: replies of another circle, another keyword or a request
// that a reload superseded are dropped, so they add no duplicates and skip no
// page.
class ActivityFeedPaging {
public:
    struct Request {
        int group_id = 0;
        QString keyword;  // empty for the ordinary feed
        int page = 1;
        quint64 ticket = 0;
    };

    // Starts the feed over at page 1 for the circle and keyword. A request in
    // flight for exactly that first page stays, so its reply fills the
    // cleared feed; any other request in flight is superseded.
    void Restart(int group_id, const QString& keyword);

    // The request for the next page, now in flight; none while a request is
    // in flight or after the last page.
    std::optional<Request> RequestNextPage();

    // Scrolling to `value` of `maximum` asks for the next page: at 90 % or
    // more, with no request in flight and more pages to come.
    bool WantsNextPageAt(int value, int maximum) const;

    // The request a reply answers, when it is the one in flight (which then
    // is answered); none for a stale reply, which changes nothing.
    std::optional<Request> TakeReply(quint64 ticket);

    // A taken reply's page arrived: with a next link the page after it is
    // asked next, without one the feed is complete.
    void PageArrived(bool has_next_page);

    int group_id() const { return group_id_; }
    const QString& keyword() const { return keyword_; }
    int next_page() const { return next_page_; }
    bool no_more_pages() const { return no_more_pages_; }
    bool request_in_flight() const { return in_flight_.has_value(); }

private:
    int group_id_ = 0;
    QString keyword_;
    int next_page_ = 1;
    bool no_more_pages_ = false;
    std::optional<Request> in_flight_;
    quint64 last_ticket_ = 0;
};
