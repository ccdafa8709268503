#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace vltest {

// Kill-and-restart cycles of the local platform's Socket.IO servers under the
// real-time client of this process (VLSocketClient), with chat envelopes
// posted through the platform's mailbox while the client is connected, while
// the server is down and right after its restart, and a bullet on "/edu" in
// every cycle. What the server saw is read from the mailbox's journal, what
// the client handled from its signals; Faults() lists every broken promise.
// Runs on a QCoreApplication; the caller has registered the meta types.
struct ReconnectSoakOptions {
    int cycles = 100;
    int posted_live = 4;                  // posted while the client is connected
    int posted_while_down = 3;            // written to the journal while the server is killed
    int posted_after_restart = 2;         // posted before the client is back
    int kill_in_flight_every = 3;         // every nth cycle kills right after posting live
    int kill_while_connecting_every = 5;  // every nth cycle kills again soon after the restart
    unsigned first_delay_ms = 100;        // the client's reconnection delays in the cycles
    unsigned max_delay_ms = 800;
    // The long stop after the cycles, with the shipped delays; 0: none.
    int long_stop_ms = 60000;
    unsigned long_first_delay_ms = 5000;
    unsigned long_max_delay_ms = 25000;
    int posted_during_long_stop = 20;
};

struct ReconnectSoakResult {
    int cycles = 0;
    int envelopes = 0;       // posted, every way
    int acknowledged = 0;    // envelopes acknowledged at least once
    int acks = 0;            // acknowledgements the server received
    int unmatched_acks = 0;  // naming no posted envelope
    int acked_twice_on_one_connection = 0;
    int redelivered = 0;                    // envelopes sent on more than one connection
    int handled = 0;                        // envelopes whose notice reached the GUI thread
    int handled_per_delivery_exceeded = 0;  // handled more often than delivered
    int handled_twice = 0;                  // handled more than once (a resent envelope is handled once)
    int chat_connections = 0;
    int edu_connections = 0;
    int pulls = 0;
    int connections_pull_not_once = 0;    // "/chat" connections with no or several pulls
    int connections_cut_before_pull = 0;  // killed within a second of opening, before their pull
    int most_chat_sockets = 0;            // at once, on one server process
    int most_edu_sockets = 0;
    int bullets_pushed = 0;
    int bullets_received = 0;
    QVector<qint64> reconnect_ms;  // restart to both namespaces connected, per cycle
    qint64 cycles_ms = 0;
    // The long stop.
    int long_stop_attempts = 0;        // TCP connections at the stopped server's port
    int long_stop_least_attempts = 0;  // what the delays give, both clients
    int long_stop_expected_attempts = 0;
    qint64 long_reconnect_ms = -1;  // restart to both connected
    qint64 long_reconnect_bound_ms = 0;
    QStringList faults;
};

ReconnectSoakResult RunReconnectSoak(const ReconnectSoakOptions& options);

}  // namespace vltest
