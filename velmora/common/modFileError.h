#pragma once

#include <QString>
#include <cstdint>

inline const QString kVelmoraTitle = QStringLiteral("Velmora 2007");

// The one report of a file that could not be opened or read: tells the player the file is missing or
// corrupt and sets g_LoadError so the command that depended on it stops. Error number 0 is no error.
void ReportFileError(int16_t errorNumber, const QString& fileName);

// The message text, exactly as shown.
QString FileErrorMessage(const QString& fileName);
