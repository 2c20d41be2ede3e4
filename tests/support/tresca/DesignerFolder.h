#pragma once

#include <QString>

namespace testsupport {

// Tresca's globals, reset, on a program folder of its own at `path`: a Tracks folder and the build's pieces
// (linked: they are only read). False when the pieces could not be linked.
bool UseDesignerFolder(const QString& path);

}  // namespace testsupport
