#pragma once

// The rhythm of the QR-code page: how often its code is renewed and polled,
// how soon a code that did not come is asked for again, and how many
// unreadable state replies end a code.
namespace qrcode_rhythm {

constexpr int kRenewalMs = 60000;
// The next state poll goes this long after the last one's answer.
constexpr int kPollMs = 1000;
// A code request that brought no code is sent again this soon, the wait
// doubling while the requests keep failing, up to the renewal's interval.
// Longer than the toast that tells why (2 s), so the next one follows it.
constexpr int kFirstRetryMs = 3000;
// This many state replies in a row that cannot be read end the code: the user
// is told, and a new code is asked for.
constexpr int kUnreadableStateLimit = 5;

}  // namespace qrcode_rhythm
