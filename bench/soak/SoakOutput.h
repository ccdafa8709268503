#pragma once

#include <QString>

#include <cstdio>

// One line of the benchmark's figures on standard output, at once (the
// client's own lines go to standard error).
inline void Print(const QString& line)
{
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}
