#pragma once

#include <QString>
#include <cstdint>

#include "velmora/data/GlobalsCore.h"

class ReportPage;
namespace platform {
class RichTextBox;
}

// The facts the race-information block shows that differ between a race in progress and a stored race; the
// rest (design points, qualifying method, weather, point structure) are always the current settings.
struct RaceInfoFacts {
    QString trackName, trackCity, trackCountry;
    double trackMiles = 0.0;
    int16_t raceLaps = 0, carCount = 0;
    bool pitLaneOpen = false, pitRepairOnly = false;
    int16_t minPitDuration = 0, startAllotment = 0, pitReplenishment = 0;
    bool noSlipstreamCurveEntry = false, accelFromExitSpace = false, blueFlag = false, slipstreamInCurves = false,
         noLaneChangeInCurves = false;
};

// The race in progress.
RaceInfoFacts CurrentRaceInfoFacts();

// Where the block stands: a stored race's box score (width 800, fastest-lap row), the box score of the race
// just run (width 800, no fastest-lap row, no blank line after the place points, "curve exit" wording), the
// track window's page (width 700, the title names the game mode, the page ends after the table) or the race
// snapshot (the same block as the race just run).
enum class RaceInfoForm { BoxScore, FinishedRace, TrackWindow, Snapshot };

// The minimum pit stops of the pit sentence; 0 when the pit lane gives no wear back (replenishment 0).
int16_t MinimumPitStops(const RaceInfoFacts& facts);
// The pit sentence after "Pit Status: " / "Pit Setup: " wording (`lead` is that wording).
QString PitSentence(const RaceInfoFacts& facts, const QString& lead);

// Writes the block from the table's opening line down to "</TABLE>" (and "<BR><BR>" but on the track window
// page); `fastestLap` is the box score's caption. Stores the minimum stops in g_MinPitStops.
void WriteRaceInfoBlock(ReportPage& page, const RaceInfoFacts& facts, RaceInfoForm form,
                        const QString& fastestLap = QString());
// The box score's rich-text rendering of the same facts, appended at the caret (`form` BoxScore or FinishedRace).
void WriteRaceInfoRichText(platform::RichTextBox& box, const RaceInfoFacts& facts,
                           RaceInfoForm form = RaceInfoForm::BoxScore);

// "Fastest Lap: <driver> <speed> MPH (Lap <n>)" for the best lap speed of cars 1..40 over laps 1..laps (the
// lower car, then the earlier lap, on equal speeds); empty when no lap speed is above 0.
QString FastestLapText(int16_t laps, const vdata::LapCar<double>& lapSpeed, const vdata::PerCar<QString>& drivers);
