#pragma once

#include <QString>

// Documents made to take a PDF reader's memory and time, each read in a
// process of its own so that its peak memory is its own:
//   bench_pdf hostile [case...]       every case (or those named), one line each
//   bench_pdf case <name> <folder>    one case, in the child process
namespace hostile_bench {

// Writes the fixtures into `folder`, runs each case in a child process and
// prints its figures; the exit code.
int RunAll(const QString& program, const QStringList& only);

// Runs one case on the fixture in `folder` and prints its line; the exit code.
int RunCase(const QString& name, const QString& folder);

}  // namespace hostile_bench
