#pragma once

#include <QString>
#include <cstdint>

// Race highlights: the one place where a highlight line is worded. Nothing is written while the computer
// speed planning simulates moves.
void AddHighlight(int16_t code, int16_t car, int16_t other, const QString& text);

// A car's computer-driver profile for the race window and the reports: code is 9 characters
// ("LP-E/RP-S", "HUMAN    "), risks the six percentages joined by "/".
void DescribeAIPlan(int16_t car, QString& code, QString& lapWord, QString& raceWord, QString& risks);
