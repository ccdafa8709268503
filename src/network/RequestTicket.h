#pragma once

#include <QtGlobal>

class QNetworkReply;

// Ties a reply to the request that asked for it. A form numbers its requests
// of one kind; a newer request supersedes the older ones, whose replies it
// then drops when they come:
//
//     reply = NetworkManager::instance()->GetGroupDetailInfo(id);
//     SetRequestTicket(reply, detail_request_.Issue());
//     ...
//     if (!detail_request_.Answers(RequestTicketOf(reply)))
//         return;  // an older request's reply
class LatestRequest {
public:
    // The ticket of a new request, which supersedes every earlier one.
    quint64 Issue() { return ++latest_; }
    // True for the newest request's reply, the first time only.
    bool Answers(quint64 ticket)
    {
        if (ticket == 0 || ticket != latest_ || answered_ == ticket) {
            return false;
        }
        answered_ = ticket;
        return true;
    }
    // No request is current any more: every reply still coming is dropped.
    void Forget()
    {
        // A ticket that no request carries, already counted as answered.
        latest_ = answered_ = latest_ + 1;
    }

private:
    quint64 latest_ = 0;
    quint64 answered_ = 0;
};

// The ticket travels with its reply as a property; 0 for an untagged reply.
void SetRequestTicket(QNetworkReply* reply, quint64 ticket);
quint64 RequestTicketOf(const QNetworkReply* reply);
