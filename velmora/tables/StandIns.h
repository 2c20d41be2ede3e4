#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Least stand-ins for services of modules not built yet; each is replaced by the real one at merge.

// engine: race highlights. Posts one line of the race highlights; nothing while the computer plans
// (g_SimulatedMove or g_SilentRun); afterwards g_HighlightTableName is blank again.
void AddHighlight(int16_t code, int16_t car, int16_t otherCar, const QString& text);

// What the stand-in AddHighlight was given, in order, with the table name in force at the call.
struct PostedHighlight {
    int16_t code;
    int16_t car;
    int16_t otherCar;
    QString text;
    QString tableName;
};
std::vector<PostedHighlight>& PostedHighlights();
