#pragma once

#include <QString>

// The report of a file the player saved that could not be written: it says so, where a file that could not be
// read is "missing or corrupt". The file on disk, if any, is as it was.
void ReportSaveError(const QString& fileName);
