#pragma once

#include <QString>

// What the presenter may send as a bullet: some text, at most 800 characters
// once trimmed.
inline constexpr int kMaxBulletLength = 800;

enum class BulletInputCheck { Ok, Empty, TooLong };

BulletInputCheck CheckBulletInput(const QString& text);

// The toast that refuses the text; empty for text that may be sent.
QString BulletInputRefusal(BulletInputCheck check);
