#pragma once

#include <QString>

namespace vltest {

// Sets the test program up the way start-up sets up the client (identity,
// meta types, style sheet, translation), without a session bus so that
// secrets take the settings road at once, and in a work folder of its own
// under the sandbox (`work_folder`), where the image loader keeps its cache.
// Once per program.
void SetUpClientProgram(const QString& work_folder);

}  // namespace vltest
