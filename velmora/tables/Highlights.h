#pragma once

#include <QString>
#include <cstdint>

// Where highlight lines are written: the race window's view while a race is on screen, nowhere otherwise.
class HighlightLog {
public:
    virtual ~HighlightLog() = default;
    // Appends one line at the end of the highlight list.
    virtual void AddHighlightLine(const QString& line) = 0;
};
// Installs the log (not owned); nullptr drops the lines.
void SetHighlightLog(HighlightLog* log);

// Race highlights: the one place where a highlight line is worded. Nothing is written while the computer
// speed planning simulates moves.
void AddHighlight(int16_t code, int16_t car, int16_t other, const QString& text);

// A car's computer-driver profile for the race window and the reports: code is 9 characters
// ("LP-E/RP-S", "HUMAN    "), risks the six percentages joined by "/".
void DescribeAIPlan(int16_t car, QString& code, QString& lapWord, QString& raceWord, QString& risks);
