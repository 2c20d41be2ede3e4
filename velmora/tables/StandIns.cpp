/*
 * Appends each posted highlight, with the table name in force, to a static list in call order; the
 * table name then resets to blank.
 */
#include "velmora/tables/StandIns.h"

#include "velmora/data/Globals.h"

std::vector<PostedHighlight>& PostedHighlights()
{
    static std::vector<PostedHighlight> posted;
    return posted;
}

// engine: race highlights
void AddHighlight(int16_t code, int16_t car, int16_t otherCar, const QString& text)
{
    if (g_SimulatedMove || g_SilentRun)
        return;
    PostedHighlights().push_back({code, car, otherCar, text, g_HighlightTableName});
    g_HighlightTableName = " ";
}
