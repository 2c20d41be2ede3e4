#pragma once

#include <QString>

// The folder part of a path, blanks trimmed, ending with its last separator; "" when it has none.
QString GetPathPart(const QString& path);
// The part of a path after its folder.
QString GetFileNamePart(const QString& path);
// Opens a web address in the desktop's browser.
void ShowInBrowser(const QString& address);
