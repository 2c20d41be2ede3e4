#pragma once

#include <QString>
#include <cstdint>

inline const QString kTrescaTitle = QStringLiteral("Tresca");

// Tells the designer a file is missing or corrupt (the same message as the game's); keeps no flag.
// Error number 0 is no error.
void ReportFileError(int16_t errorNumber, const QString& fileName);
