/*
 * Hands out one page request at a time and matches replies to it by ticket. The caller takes a
 * reply with TakeReply and only then reports its page with PageArrived, which moves the state on;
 * without that report RequestNextPage asks for the same page again.
 */
#include "ActivityFeedPaging.h"

void ActivityFeedPaging::Restart(int group_id, const QString& keyword)
{
    group_id_ = group_id;
    keyword_ = keyword;
    next_page_ = 1;
    no_more_pages_ = false;
    if (in_flight_ &&
        !(in_flight_->group_id == group_id && in_flight_->keyword == keyword && in_flight_->page == 1)) {
        // last_ticket_ is not reset here, so a late reply to the dropped request does not match a
        // newer one.
        in_flight_.reset();
    }
}

std::optional<ActivityFeedPaging::Request> ActivityFeedPaging::RequestNextPage()
{
    if (in_flight_ || no_more_pages_) {
        return std::nullopt;
    }
    in_flight_ = Request{group_id_, keyword_, next_page_, ++last_ticket_};
    return in_flight_;
}

bool ActivityFeedPaging::WantsNextPageAt(int value, int maximum) const
{
    // In whole numbers, so exactly 90 % counts and 89.9 % does not.
    return maximum > 0 && qint64(value) * 10 >= qint64(maximum) * 9 && !in_flight_ && !no_more_pages_;
}

std::optional<ActivityFeedPaging::Request> ActivityFeedPaging::TakeReply(quint64 ticket)
{
    if (!in_flight_ || in_flight_->ticket != ticket) {
        return std::nullopt;
    }
    std::optional<Request> answered = in_flight_;
    in_flight_.reset();
    return answered;
}

void ActivityFeedPaging::PageArrived(bool has_next_page)
{
    if (has_next_page) {
        ++next_page_;
    } else {
        no_more_pages_ = true;
    }
}
