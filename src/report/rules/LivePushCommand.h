#pragma once

#include <QString>
#include <QStringList>

// The ffmpeg command of the live audio push: the chosen PulseAudio source,
// AAC audio at 64 kbit/s, an FLV stream to the push address.

// True for an address ffmpeg may be pointed at: an rtmp, rtmps, http or https
// URL with a host, nothing else (no local files, no other protocols, no
// option that ffmpeg would read from a leading "-").
bool IsTrustedPushAddress(const QString& address);

// The arguments, each its own argument: "-f pulse -i <device> -vcodec libx264
// -acodec aac -b:a 64k -strict -2 -f flv <address>".
QStringList LivePushArguments(const QString& device, const QString& address);

// The address as it may be written down: scheme and host, the rest masked.
// The path and query of a push address carry its signature.
QString MaskedPushAddress(const QString& address);

// The text with every spelling of the address in it (as given, as QUrl
// writes it, its path with the query) masked, for what ffmpeg prints.
QString MaskPushAddressIn(const QString& text, const QString& address);

// The command line for the log: the program and the arguments joined by
// blanks, the device in double quotation marks and the address masked.
QString LivePushCommandLine(const QString& program, const QString& device, const QString& address);

// The pause before ffmpeg is started again after it exited while the push
// should run: 1 s after a run that lasted, otherwise twice the last pause, at
// most 10 s. A server that refuses the address at once thus gets a new
// ffmpeg at a growing interval instead of in a tight loop.
int NextRestartDelayMs(int previous_delay_ms, qint64 run_ms);

inline constexpr int kFirstRestartDelayMs = 1000;
inline constexpr int kLongestRestartDelayMs = 10000;
// A run of at least this long counts as one that lasted.
inline constexpr qint64 kLastingRunMs = 30000;
