/*
 * Keeps the game's default settings in globals and moves them through SettingsValues. FromGlobals
 * and ToGlobals copy the settings out of the globals and back. ReadSettingsFile and
 * WriteSettingsFile turn a SettingsValues into a line-based file in which each label line is
 * followed by its value, and back again. LoadSettings reads that file over the current globals and
 * applies it, then checks the three default file paths and loads the default car file, falling
 * back to the shipped files. Values read from the file are clamped to what the options dialog
 * offers, and their paths are resolved against the application folder.
 */
#include "velmora/mainwindow/modSettings.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SeqFile.h"
#include "velmora/data/Globals.h"
#include "velmora/common/modFileError.h"
#include "velmora/common/modCarFiles.h"

using platform::FileError;
using platform::SeqReader;
using platform::SeqWriter;

// Copies each setting out of the globals. This list and ToGlobals must name the same fields, or a
// setting is lost on a round trip.
SettingsValues SettingsValues::FromGlobals()
{
    SettingsValues v;
    v.laps = g_RaceLaps;
    v.cars = g_CarCount;
    v.qualifyingMethod = g_QualifyingMethod;
    v.moveDelay = g_CarMoveDelay;
    v.defaultCarFile = g_DefaultCarFile;
    v.points = g_PointStructure;
    v.setupPoints = g_SetupPoints;
    v.allowRequalify = g_AllowRequalify;
    v.manualDice = g_ManualDiceEntry;
    v.loadOptimumSetup = g_LoadOptimumSetup;
    v.randomizeOptimumSetup = g_RandomizeOptimumSetup;
    v.pitLaneOpen = g_PitLaneOpen;
    v.noSlipstreamCurveEntry = g_NoSlipstreamCurveEntry;
    v.accelFromExitSpace = g_AccelFromExitSpace;
    v.defaultResultTable = g_DefaultResultTable;
    v.undoDisabled = g_UndoDisabled;
    v.defaultTeamFile = g_DefaultTeamFile;
    v.blueFlag = g_BlueFlag;
    v.slipstreamInCurves = g_SlipstreamInCurves;
    v.noLaneChangeInCurves = g_NoLaneChangeInCurves;
    v.polePoints = g_PolePoints;
    v.leadLapPoints = g_LeadLapPoints;
    v.fastLapPoints = g_FastLapPoints;
    v.leadMostPoints = g_LeadMostPoints;
    v.highlightLeaderBlue = g_HighlightLeaderBlue;
    v.eulaAccepted = g_EulaAccepted;
    v.weatherOn = g_WeatherOn;
    return v;
}

// The reverse of FromGlobals; it writes only the settings fields and not derived values such as
// g_RaceLapsSetting, which callers set after it.
void SettingsValues::ToGlobals() const
{
    g_RaceLaps = laps;
    g_CarCount = cars;
    g_QualifyingMethod = qualifyingMethod;
    g_CarMoveDelay = moveDelay;
    g_DefaultCarFile = defaultCarFile;
    g_PointStructure = points;
    g_SetupPoints = setupPoints;
    g_AllowRequalify = allowRequalify;
    g_ManualDiceEntry = manualDice;
    g_LoadOptimumSetup = loadOptimumSetup;
    g_RandomizeOptimumSetup = randomizeOptimumSetup;
    g_PitLaneOpen = pitLaneOpen;
    g_NoSlipstreamCurveEntry = noSlipstreamCurveEntry;
    g_AccelFromExitSpace = accelFromExitSpace;
    g_DefaultResultTable = defaultResultTable;
    g_UndoDisabled = undoDisabled;
    g_DefaultTeamFile = defaultTeamFile;
    g_BlueFlag = blueFlag;
    g_SlipstreamInCurves = slipstreamInCurves;
    g_NoLaneChangeInCurves = noLaneChangeInCurves;
    g_PolePoints = polePoints;
    g_LeadLapPoints = leadLapPoints;
    g_FastLapPoints = fastLapPoints;
    g_LeadMostPoints = leadMostPoints;
    g_HighlightLeaderBlue = highlightLeaderBlue;
    g_EulaAccepted = eulaAccepted;
    g_WeatherOn = weatherOn;
}

// g_AppFolder is joined with no separator, so it must already end in one; every path built from it
// in this file relies on that.
QString SettingsFilePath() { return g_AppFolder + "VLM.ini"; }

QString ResolveSettingsPath(const QString& path)
{
    const QString p = platform::NormaliseSeparators(path.trimmed());
    if (p.isEmpty())
        return p;
    // A path is kept as written only when it is both foreign-absolute and inside g_AppFolder;
    // every other path is resolved within g_AppFolder.
    if (!platform::IsForeignAbsolute(p) || !platform::IsInsideFolder(g_AppFolder, p)) {
        if (const auto inside = platform::ResolveInFolder(g_AppFolder, p))
            return *inside;
        return g_AppFolder;  // refused: names no file, so the open check falls back to the shipped file
    }
    return p;
}

void HoldToDialogRanges(SettingsValues& v)
{
    // What the settings dialog's controls offer; a hand-edited file cannot ask for a race of -5 laps,
    // 1000 cars or half a minute a space.
    v.laps = std::clamp<int16_t>(v.laps, 1, 100);
    // Example: a file asking for 0 cars gets 1, and setup points of 12 become 9.
    v.cars = std::clamp<int16_t>(v.cars, 1, 20);
    v.setupPoints = std::clamp<int16_t>(v.setupPoints, 4, 9);
    v.moveDelay = std::clamp<int16_t>(v.moveDelay, 10, 400);
    const QString methods[] = {"Start Speed", "Single Lap", "Manually Set Starting Grid",
                               "Manually Set Starting Grid!"};
    // The comparison is exact and case-sensitive, so "single lap", or a name with a trailing
    // blank, falls back to "Start Speed".
    if (std::find(std::begin(methods), std::end(methods), v.qualifyingMethod) == std::end(methods))
        v.qualifyingMethod = "Start Speed";
}

void ReadSettingsFile(const QString& path, SettingsValues& v, bool* lapsRead)
{
    // The flag is cleared first and set just after the laps value is read, so a caller that
    // catches a throw knows whether v.laps came from the file.
    if (lapsRead)
        *lapsRead = false;
    // Any read below may throw FileError. v then keeps the values read so far and the caller's
    // values for the rest, and no clamping is done.
    SeqReader in(path, kMaxSettingsFileBytes);
    // Lines 44 to 46 are compared as text: only "#TRUE#" exactly is true.
    auto textFlag = [&in]() {
        g_LineLabel = in.LineInput().trimmed();
        return g_LineLabel == "#TRUE#";
    };
    // Label lines are read into g_LineLabel and never checked, so only their place in the file
    // matters.
    auto label = [&in]() { in >> g_LineLabel; };
    label();
    in >> v.laps;
    if (lapsRead)
        *lapsRead = true;
    label();
    in >> v.cars;
    label();
    in >> v.qualifyingMethod;
    label();
    in >> v.moveDelay;
    label();
    in >> v.defaultCarFile;
    v.defaultCarFile = ResolveSettingsPath(v.defaultCarFile);
    label();
    // Places 1 to 40 are read, matching the 40 that are written; LoadSettings later zeroes place
    // 11 and every place after it.
    for (int place = 1; place <= 40; ++place)
        in >> v.points[place];
    label();
    in >> v.setupPoints;
    label();
    in >> v.allowRequalify;
    label();
    in >> v.manualDice;
    label();
    in >> v.loadOptimumSetup;
    label();
    in >> v.randomizeOptimumSetup;
    label();
    in >> v.pitLaneOpen;
    label();
    in >> v.noSlipstreamCurveEntry;
    label();
    in >> v.accelFromExitSpace;
    label();
    in >> v.defaultResultTable;
    v.defaultResultTable = ResolveSettingsPath(v.defaultResultTable);
    label();
    in >> v.undoDisabled;
    label();
    in >> v.defaultTeamFile;
    v.defaultTeamFile = ResolveSettingsPath(v.defaultTeamFile);
    label();
    in >> v.blueFlag;
    label();
    in >> v.slipstreamInCurves;
    label();
    in >> v.noLaneChangeInCurves;
    label();
    in >> v.polePoints >> v.leadLapPoints >> v.fastLapPoints >> v.leadMostPoints;
    label();
    // The three text lines: a missing line is a short file, not a false value.
    for (bool* flag : {&v.highlightLeaderBlue, &v.eulaAccepted, &v.weatherOn}) {
        if (in.Eof())
            throw FileError(platform::kErrInputPastEnd, path, "settings file ends early");
        *flag = textFlag();
    }
    // Clamping happens only after a full read; when the read throws, LoadSettings does its own
    // clamping.
    HoldToDialogRanges(v);
}

bool WriteSettingsFile(const QString& path, const SettingsValues& v, const QString& qualifyingLabel)
{
    try {
        // Any FileError from opening or writing lands in the catch below, which tells the player
        // and returns false.
        SeqWriter out(path);
        // This is the same cap the reader opens the file with.
        out.LimitTo(kMaxSettingsFileBytes);
        out.WriteItems("-- Laps--");
        out.WriteItems(v.laps);
        out.WriteItems("-- Cars--");
        out.WriteItems(v.cars);
        // The caller supplies the qualifying label; the reader skips it like every other label.
        out.WriteItems(qualifyingLabel);
        out.WriteItems(v.qualifyingMethod);
        out.WriteItems("-- Car Movement Delay--");
        out.WriteItems(v.moveDelay);
        out.WriteItems("-- Default Car File --");
        out.WriteItems(v.defaultCarFile);
        out.WriteItems("-- Point Structure --");
        QStringList line;
        for (int place = 1; place <= 40; ++place)
            line << QString::number(v.points[place]);
        // All 40 places go on one comma-joined line, which ReadSettingsFile reads back as 40
        // items.
        out.Print(line.join(','));
        out.WriteItems("-- Default Car Setup Points --");
        out.WriteItems(v.setupPoints);
        out.WriteItems("-- Allow Requalifying --");
        out.WriteItems(v.allowRequalify);
        out.WriteItems("-- Allow Manual Dice --");
        out.WriteItems(v.manualDice);
        out.WriteItems("-- AI Load Optimum Setup --");
        out.WriteItems(v.loadOptimumSetup);
        out.WriteItems("-- AI Randomize Optimum Setup --");
        out.WriteItems(v.randomizeOptimumSetup);
        out.WriteItems("-- Pit Logic --");
        out.WriteItems(v.pitLaneOpen);
        out.WriteItems("-- Disable Turn Entry SlipStream Cancellation --");
        out.WriteItems(v.noSlipstreamCurveEntry);
        out.WriteItems("-- Allow Acceleration from curve exit --");
        out.WriteItems(v.accelFromExitSpace);
        out.WriteItems("-- Default Result Table --");
        out.WriteItems(v.defaultResultTable);
        out.WriteItems("-- Undo Disabled --");
        out.WriteItems(v.undoDisabled);
        out.WriteItems("-- Default Team File --");
        out.WriteItems(v.defaultTeamFile);
        out.WriteItems("-- Allow Blue Flag --");
        out.WriteItems(v.blueFlag);
        out.WriteItems("-- Allow Slipstream in Turn --");
        out.WriteItems(v.slipstreamInCurves);
        out.WriteItems("-- Prevent Lane Change In Turn --");
        out.WriteItems(v.noLaneChangeInCurves);
        out.WriteItems("-- Additional Point Structure --");
        out.WriteItems(v.polePoints, v.leadLapPoints, v.fastLapPoints, v.leadMostPoints);
        out.WriteItems("-- Highlight Leader in Blue --");
        out.WriteItems(v.highlightLeaderBlue);
        out.WriteItems(v.eulaAccepted);
        out.WriteItems(v.weatherOn);
        for (int i = 47; i <= kSettingsFileLines; ++i)
            out.WriteItems("Future");
        out.Close();
    } catch (const FileError&) {
        platform::MsgBox("The settings could not be saved to  ' " + path + " '.  The previous settings are kept.  ",
                         platform::vbOKOnly + platform::vbExclamation, kVelmoraTitle);
        return false;
    }
    return true;
}

SettingsValues BuiltInSettings()
{
    SettingsValues v;
    v.laps = 25;
    v.cars = 12;
    v.qualifyingMethod = "Start Speed";
    v.moveDelay = 100;
    v.defaultCarFile = g_AppFolder + "Default.crs";
    // Only places 1 to 8 are set here; later places, and every flag not set here, keep the values
    // a default SettingsValues gives them.
    const int16_t f1[] = {10, 8, 6, 5, 4, 3, 2, 1};
    for (int i = 0; i < 8; ++i)
        v.points[i + 1] = f1[i];
    v.setupPoints = 6;
    v.allowRequalify = true;
    v.loadOptimumSetup = true;
    v.randomizeOptimumSetup = true;
    v.defaultResultTable = g_AppFolder + "Default.rst";
    v.defaultTeamFile = g_AppFolder + "Teams.tms";
    v.blueFlag = true;
    v.highlightLeaderBlue = true;
    return v;
}

void ApplyBuiltInSettings()
{
    BuiltInSettings().ToGlobals();
    g_RaceLapsSetting = g_RaceLaps;
    g_MinPitDuration = 5;
}

bool CanOpenForReading(const QString& path)
{
    // isFile rejects folders and missing paths, so the bare g_AppFolder that ResolveSettingsPath
    // returns on refusal fails here.
    if (!QFileInfo(path).isFile())
        return false;
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

namespace {

void CheckDefaultFile(QString& path, const char* shipped)
{
    // Only the named path is tested; the shipped file that replaces it is not checked here.
    if (!CanOpenForReading(path))
        path = g_AppFolder + shipped;
}

// Reads the default car file named by g_FilePath; throws on a failure to open it.
void ReadDefaultCarFile()
{
    // The reader is built outside the try, so a failure to open propagates to the caller, which
    // can retry with the shipped file; only errors while reading are handled here.
    SeqReader in(g_FilePath, kMaxCarFileBytes);
    try {
        const CarFile file = ReadCarFile(in);
        // Setup points can only grow: with g_SetupPoints at 6, a car file of 8 raises them to 8,
        // while a file of 4 leaves them at 6.
        if (file.points > g_SetupPoints)
            g_SetupPoints = file.points;
        StoreCarFile(file, false);
    } catch (const FileError& e) {
        // The file opened but is damaged: nothing of it is used, and the player is told.
        ReportFileError(static_cast<int16_t>(e.Number()), g_FilePath);
        g_LoadError = true;
    }
}

}  // namespace

void CheckDefaultCarFile() { CheckDefaultFile(g_DefaultCarFile, "Default.crs"); }
void CheckDefaultResultTable() { CheckDefaultFile(g_DefaultResultTable, "Default.rst"); }
void CheckDefaultTeamFile() { CheckDefaultFile(g_DefaultTeamFile, "Teams.tms"); }

bool LoadSettings()
{
    // These are reset before the read, so a file that fails early leaves them at known values; the
    // file's own pit lane line overwrites g_PitLaneOpen if the read gets that far.
    g_MinPitDuration = 5;
    g_LoadError = false;
    g_PitLaneOpen = false;
    g_FilePath = SettingsFilePath();

    // Starting from the current globals means that any field the file does not reach keeps its
    // present value.
    SettingsValues v = SettingsValues::FromGlobals();
    bool lapsRead = false;
    try {
        ReadSettingsFile(g_FilePath, v, &lapsRead);
    } catch (const FileError& e) {
        // The partial values are clamped and applied even on failure, but the default file checks
        // and the car file load are skipped.
        HoldToDialogRanges(v);
        v.ToGlobals();
        // The laps-derived globals follow only when the laps line was read; otherwise they keep
        // their old values.
        if (lapsRead) {
            g_RaceLapsSetting = g_RaceLaps;
            g_StartAllotment = g_RaceLaps;
            g_PitReplenishment = 1;
        }
        ReportFileError(static_cast<int16_t>(e.Number()), g_FilePath);
        g_LoadError = true;
        return false;
    }
    v.ToGlobals();
    g_RaceLapsSetting = g_RaceLaps;
    g_StartAllotment = g_RaceLaps;
    g_PitReplenishment = 1;

    CheckDefaultCarFile();
    CheckDefaultTeamFile();
    CheckDefaultResultTable();
    g_LastCarFile = g_DefaultCarFile;
    // The file supplies places 1 to 40, so after this step only places 1 to 10 keep their file
    // values: a file giving 3 points for 12th place ends with 0 there.
    for (int place = 11; place <= 50; ++place)
        g_PointStructure[place] = 0;

    g_FilePath = g_DefaultCarFile;
    const QString shipped = g_AppFolder + "Default.crs";
    // There are at most two tries, first the configured car file and then the shipped one; when
    // the configured file is the shipped one, a failure is reported at once.
    for (;;) {
        try {
            ReadDefaultCarFile();
            return true;
        } catch (const FileError& e) {
            if (g_FilePath != shipped) {
                g_FilePath = shipped;
                continue;
            }
            ReportFileError(static_cast<int16_t>(e.Number()), g_FilePath);
            g_LoadError = true;
            // Returns true even when no car file loads; only a settings file failure returns
            // false.
            return true;
        }
    }
}

void SaveSettingsFile()
{
    g_FilePath = SettingsFilePath();
    // Any write failure is reported inside WriteSettingsFile; its result is not used here.
    WriteSettingsFile(g_FilePath, SettingsValues::FromGlobals(), "-- Qualifying Method--");
}
