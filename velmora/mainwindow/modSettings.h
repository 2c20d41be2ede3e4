#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "platform/SeqFile.h"

// The default game settings file "VLM.ini" in the program folder: label line / value line pairs, 53 lines.

// One copy of every item of the settings file, in file order.
struct SettingsValues {
    int16_t laps = 0;
    int16_t cars = 0;
    QString qualifyingMethod;
    int16_t moveDelay = 0;
    QString defaultCarFile;
    std::array<int16_t, 51> points{};  // places 1..40 are stored; 0 and 41..50 are not
    int16_t setupPoints = 0;
    bool allowRequalify = false;
    bool manualDice = false;
    bool loadOptimumSetup = false;
    bool randomizeOptimumSetup = false;
    bool pitLaneOpen = false;
    bool noSlipstreamCurveEntry = false;
    bool accelFromExitSpace = false;
    QString defaultResultTable;
    bool undoDisabled = false;
    QString defaultTeamFile;
    bool blueFlag = false;
    bool slipstreamInCurves = false;
    bool noLaneChangeInCurves = false;
    int16_t polePoints = 0, leadLapPoints = 0, fastLapPoints = 0, leadMostPoints = 0;
    bool highlightLeaderBlue = false;
    bool eulaAccepted = false;
    bool weatherOn = false;

    // The values the program's globals hold now, and the reverse.
    static SettingsValues FromGlobals();
    void ToGlobals() const;
};

inline constexpr int kSettingsFileLines = 53;
// The largest settings file the game writes: the three file paths, the line of 40 place points and the line of
// four bonuses, and every other line one item of at most 64 letters (a label, a value, the qualifying method).
inline constexpr qsizetype kMaxSettingsFileBytes = 3 * platform::kMaxPathItemBytes + platform::ValueItemsBytes(40 + 4) +
                                                   (kSettingsFileLines - 5) * platform::TextItemBytes(64);

// The settings file's path: the program folder's "VLM.ini".
QString SettingsFilePath();

// Reads the settings file item by item into `values`; the items before a failure keep their new values.
// A whole file's values are held to the dialog's ranges.
// `lapsRead` tells whether line 2 was reached. Throws platform::FileError.
void ReadSettingsFile(const QString& path, SettingsValues& values, bool* lapsRead = nullptr);
// Writes all 53 lines; `qualifyingLabel` is line 5's label. The old file is replaced only by a complete
// new one; a failure is told to the player and leaves the old file. Returns false then.
bool WriteSettingsFile(const QString& path, const SettingsValues& values, const QString& qualifyingLabel);

// A path read from the settings file names a file of the program folder: a relative name is taken inside
// it, and a path outside it by its file name inside it.
QString ResolveSettingsPath(const QString& path);

// The values a fresh program holds before any settings file is read, so a missing or short file never
// leaves a setting empty or zero.
SettingsValues BuiltInSettings();
void ApplyBuiltInSettings();

// Reads the settings file and then the default car file into the program. False when the settings file
// could not be read whole (the failure is reported).
bool LoadSettings();
// Holds each setting to what the settings dialog offers for it.
void HoldToDialogRanges(SettingsValues& values);
// Rewrites the settings file from the program's globals (start-up, after the agreement).
void SaveSettingsFile();

// Each replaces an unopenable default file by the program folder's own.
void CheckDefaultCarFile();
void CheckDefaultResultTable();
void CheckDefaultTeamFile();
// True when the file exists as a file and can be opened for reading.
bool CanOpenForReading(const QString& path);
