/*
 * Reads and writes the season file, a text file of sections that each follow a label line, which
 * the reader passes over with Skip: header options, point allocation, the race schedule, one line
 * per car, each race's places and bonus items, the result tables and an optional tail of rules.
 * ReadSeasonImage and WriteSeasonImage move a whole file between a SeqReader or SeqWriter and a
 * SeasonFileImage, range-checking on read by throwing FileError. ApplyHeader, ApplyTail and
 * ReadSeasonFile push an image into the globals; TakeHeaderFromGlobals, FromGlobals and
 * UpdateSeasonFile pull it back. UpdateSeasonFile reads the file, enters the race just run and
 * rewrites it before advancing g_SeasonRaceNo.
 */
#include "velmora/setup/modSeasonFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/SafeSave.h"
#include "platform/SeqFile.h"
#include "platform/VbNum.h"
#include "velmora/common/modFileError.h"
#include "velmora/common/modSaveError.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/reports/BoxScore.h"
#include "velmora/tables/ResultTableFile.h"

using platform::FileError;
using platform::SeqItem;
using platform::SeqReader;
using platform::SeqWriter;

namespace {

// Forty finishing places per race, indexed from 1, which is why the places arrays are 41 long.
constexpr int kPlaces = 40;
// A bonus line holds the pole car, the fastest-lap car, the most laps led, then the laps led by
// the cars in places 1 to 40: 3 + 40 = 43 items.
constexpr int kBonusItems = 43;

// An out-of-range value is thrown as a type-mismatch FileError naming the file, so it takes the
// same path as an unreadable item and ReadWhole reports it.
[[noreturn]] void Refuse(const SeqReader& in, const QString& what)
{
    throw FileError(platform::kErrTypeMismatch, in.Path(), what);
}

// Example: a start allotment of 101 is refused with "a race's start allotment 101 is outside 0 to
// 100".
int16_t ReadInRange(SeqReader& in, int lowest, int highest, const char* what)
{
    const int16_t v = in.ReadInt();
    if (v < lowest || v > highest)
        Refuse(in, QString("%1 %2 is outside %3 to %4").arg(what).arg(v).arg(lowest).arg(highest));
    return v;
}

// One line of items, each in its file form.
class LineOut {
public:
    // Collects each item in the text form SeqItem gives it, so a line of 40 or 43 values can be
    // built in a loop.
    template <class T>
    LineOut& operator<<(const T& value)
    {
        m_items << SeqItem(value).Text();
        return *this;
    }
    // The items are joined with commas and printed as one line.
    void WriteTo(SeqWriter& out) { out.Print(m_items.join(',')); }

private:
    QStringList m_items;
};

void Label(SeqWriter& out, const char* text) { out.WriteItems(QString::fromLatin1(text)); }

SeasonRace ReadRace(SeqReader& in)
{
    SeasonRace r;
    // A season file may come from anywhere: its tracks are looked for inside the program folder only.
    r.trackFile = ResolveTrackPath(in.ReadString(), in.Path());
    // Laps are kept as the trimmed text read, but must round half to even into 1..kMaxLaps: "12.5"
    // passes as 12, while "0.4" or non-numeric text gives 0 and is refused; the negated test also
    // refuses NaN.
    r.laps = in.ReadString(kLongestSeasonLaps).trimmed();
    const auto laps = platform::NumericValue(r.laps);
    const double whole = laps ? platform::RoundHalfEven(*laps) : 0.0;
    if (!(whole >= 1 && whole <= vdata::kMaxLaps))
        Refuse(in, "a race's laps \"" + r.laps + "\" are not 1 to 100");
    r.abbrev = in.ReadString(kLongestSeasonAbbrev);
    r.pitLaneOpen = in.ReadBool();
    r.startAllot = ReadInRange(in, 0, 100, "a race's start allotment");
    r.replenish = ReadInRange(in, 0, 100, "a race's pit replenishment");
    // NaN and infinity fail isfinite, so only finite miles from 0 to 1000 are accepted.
    r.milesPerLap = in.ReadDouble();
    if (!std::isfinite(r.milesPerLap) || r.milesPerLap < 0 || r.milesPerLap > 1000)
        Refuse(in, "a race's miles per lap are out of range");
    r.repairOnly = in.ReadBool();
    r.turnsInPit = ReadInRange(in, 0, 100, "a race's turns in the pit");
    return r;
}

// Laps as a whole number by Val then CInt; used when a new season is written and for the race
// about to run.
int16_t RaceLaps(const SeasonRace& r) { return platform::CInt(platform::Val(r.laps)); }

// The accel-from-exit label differs in capitals between the new-season and after-race styles;
// ReadTail skips labels, so either style reads back.
void WriteTail(SeqWriter& out, const SeasonTail& t, SeasonWriteStyle style)
{
    Label(out, "--Qualifying--");
    out.WriteItems(t.qualifyingMethod, t.allowRequalify);
    Label(out, "-- Disable Turn Entry SlipStream Cancellation --");
    out.WriteItems(t.noSlipstreamCurveEntry);
    Label(out, style == SeasonWriteStyle::NewSeason ? "-- Allow Acceleration from Curve Exit --"
                                                    : "-- Allow Acceleration from curve exit --");
    out.WriteItems(t.accelFromExitSpace);
    Label(out, "-- Allow Blue Flag --");
    out.WriteItems(t.blueFlag);
    Label(out, "-- Allow Slipstream in Turn --");
    out.WriteItems(t.slipstreamInCurves);
    Label(out, "-- Prevent Lane Change In Turn --");
    out.WriteItems(t.noLaneChangeInCurves);
    Label(out, "-- Race In Progress --");
    out.WriteItems(t.raceInProgress);
}

// Reads in WriteTail's order: a label, then the qualifying method and requalify flag on one line,
// then a label and a flag for each of six rules.
SeasonTail ReadTail(SeqReader& in)
{
    SeasonTail t;
    in.Skip();
    t.qualifyingMethod = in.ReadString(kLongestSeasonLabel);
    t.allowRequalify = in.ReadBool();
    for (bool* rule : {&t.noSlipstreamCurveEntry, &t.accelFromExitSpace, &t.blueFlag, &t.slipstreamInCurves,
                       &t.noLaneChangeInCurves, &t.raceInProgress}) {
        in.Skip();
        *rule = in.ReadBool();
    }
    return t;
}

void ApplyTail(const SeasonTail& t)
{
    g_QualifyingMethod = t.qualifyingMethod;
    g_AllowRequalify = t.allowRequalify;
    g_NoSlipstreamCurveEntry = t.noSlipstreamCurveEntry;
    g_AccelFromExitSpace = t.accelFromExitSpace;
    g_BlueFlag = t.blueFlag;
    g_SlipstreamInCurves = t.slipstreamInCurves;
    g_NoLaneChangeInCurves = t.noLaneChangeInCurves;
    g_SeasonRaceInProgress = t.raceInProgress;
}

// Lines 1-27 into their globals.
void ApplyHeader(const SeasonFileImage& s)
{
    g_SeasonName = s.name;
    g_SeasonRaces = s.races;
    g_SeasonDrivers = s.drivers;
    g_SeasonRaceNo = s.nextRace;
    g_LockCars = s.lockCars;
    g_LoadOptimumSetup = s.loadOptimumSetup;
    g_RandomizeOptimumSetup = s.randomizeOptimumSetup;
    g_SetupPoints = s.setupPoints;
    g_AccumulateDamage = s.accumulateDamage;
    g_UndoDisabled = s.undoDisabled;
    g_ManualDiceEntry = s.manualDice;
    g_WeatherOn = s.weatherOn;
    g_WeatherCycles = s.weatherCycles;
    // Only places 1 to 40 are copied; element 0 of g_PointStructure keeps its value.
    for (int p = 1; p <= kPlaces; ++p)
        g_PointStructure[p] = s.points[p];
    g_PolePoints = s.pole;
    g_LeadLapPoints = s.leadLap;
    g_FastLapPoints = s.fastLap;
    g_LeadMostPoints = s.leadMost;
}

// Two tracks alike byte for byte; what is larger than any track, or no file at all, is no track alike.
bool SameContent(const QString& a, const QString& b)
{
    // Comparing sizes first spares reading two files that cannot match.
    if (QFileInfo(a).size() != QFileInfo(b).size())
        return false;
    try {
        return platform::ReadWholeFile(a, kMaxTrackFileBytes) == platform::ReadWholeFile(b, kMaxTrackFileBytes);
    } catch (const FileError&) {
        return false;
    }
}

// A season is read back with its tracks inside the program folder, so a track the player chose in another folder
// is copied into the tracks folder, with its picture, under a name not taken there by another track; the
// season names the copy. A track that lies there already is named as it is.
QString TrackInProgramFolder(const QString& track)
{
    const QFileInfo info(track);
    // Relative paths, paths that are not files and tracks already under g_AppFolder are named as
    // given.
    if (!info.isAbsolute() || !info.isFile() || platform::IsInsideFolder(g_AppFolder, track))
        return track;
    QDir().mkpath(g_TracksFolder);
    // Tries the plain name, then "name (2).ext" up to "(99)"; a taken name holding the same bytes
    // is reused, any other is passed over. Example: Oval.trk taken by a different track leads to
    // Oval (2).trk.
    for (int n = 1; n <= 99; ++n) {
        const QString name = n == 1 ? info.fileName()
                                    : QString("%1 (%2).%3").arg(info.completeBaseName()).arg(n).arg(info.suffix());
        const QString target = platform::FindCaseInsensitive(g_TracksFolder + name, g_TracksFolder);
        if (QFileInfo::exists(target)) {
            if (SameContent(track, target))
                return target;
            continue;
        }
        // If the copy fails, the season keeps naming the track where the player chose it.
        if (!platform::CopyFileSafely(track, target))
            return track;
        // The picture goes beside the copy with a .gif extension; the track copy is used whether
        // or not the picture copy succeeds.
        const QString picture = TrackPictureName(track);
        if (QFileInfo(picture).isFile())
            platform::CopyFileSafely(picture, platform::ChangeExtension(target, ".gif"));
        return target;
    }
    // All 99 names are taken by other tracks, so the original path is kept.
    return track;
}

// Opens and reads the season file, reporting a failure.
bool ReadWhole(const QString& path, SeasonFileImage& season)
{
    // Any FileError, from opening, a range check or a malformed item, is reported once with its
    // number and sets g_LoadError; season is only assigned after a full read.
    try {
        SeqReader in(path, kMaxSeasonFileBytes);
        season = ReadSeasonImage(in);
        return true;
    } catch (const FileError& e) {
        ReportFileError(static_cast<int16_t>(e.Number()), path);
        g_LoadError = true;
        return false;
    }
}

}  // namespace

void ApplySeasonHeader(const SeasonFileImage& s) { ApplyHeader(s); }

bool ReadSeasonImageFile(const QString& path, SeasonFileImage& season) { return ReadWhole(path, season); }

// The reverse of ApplyTail.
SeasonTail SeasonTail::FromGlobals()
{
    SeasonTail t;
    t.qualifyingMethod = g_QualifyingMethod;
    t.allowRequalify = g_AllowRequalify;
    t.noSlipstreamCurveEntry = g_NoSlipstreamCurveEntry;
    t.accelFromExitSpace = g_AccelFromExitSpace;
    t.blueFlag = g_BlueFlag;
    t.slipstreamInCurves = g_SlipstreamInCurves;
    t.noLaneChangeInCurves = g_NoLaneChangeInCurves;
    t.raceInProgress = g_SeasonRaceInProgress;
    return t;
}

// The reverse of ApplyHeader, except that the whole of g_PointStructure is copied, element 0
// included.
void SeasonFileImage::TakeHeaderFromGlobals()
{
    name = g_SeasonName;
    races = g_SeasonRaces;
    drivers = g_SeasonDrivers;
    nextRace = g_SeasonRaceNo;
    lockCars = g_LockCars;
    loadOptimumSetup = g_LoadOptimumSetup;
    randomizeOptimumSetup = g_RandomizeOptimumSetup;
    setupPoints = g_SetupPoints;
    accumulateDamage = g_AccumulateDamage;
    undoDisabled = g_UndoDisabled;
    manualDice = g_ManualDiceEntry;
    weatherOn = g_WeatherOn;
    weatherCycles = g_WeatherCycles;
    points = g_PointStructure;
    pole = g_PolePoints;
    leadLap = g_LeadLapPoints;
    fastLap = g_FastLapPoints;
    leadMost = g_LeadMostPoints;
}

void SeasonFileImage::TakeCarsFromGlobals()
{
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        cars[car] = CarRecord::FromCar(car);
}

// Sections are read in file order, and each count read earlier bounds what follows: races sets the
// schedule length, the number of result pairs and the range of the next race.
SeasonFileImage ReadSeasonImage(SeqReader& in)
{
    SeasonFileImage s;
    in.Skip();
    s.name = in.ReadString(platform::kMaxTypedTextLength);
    in.Skip();
    // With 0 races the schedule and results are empty and the next race can only be 1; with 10
    // races it may be 1 to 11.
    s.races = ReadInRange(in, 0, kSeasonMaxRaces, "the number of races");
    in.Skip();
    s.drivers = ReadInRange(in, 0, vdata::kMaxCars, "the number of drivers");
    in.Skip();
    // One past the last race is a season that has run its course.
    s.nextRace = ReadInRange(in, 1, s.races + 1, "the next race");
    for (bool* option : {&s.lockCars, &s.loadOptimumSetup, &s.randomizeOptimumSetup}) {
        in.Skip();
        *option = in.ReadBool();
    }
    in.Skip();
    s.setupPoints = in.ReadInt();
    for (bool* option : {&s.accumulateDamage, &s.undoDisabled, &s.manualDice}) {
        in.Skip();
        *option = in.ReadBool();
    }
    in.Skip();
    s.weatherOn = in.ReadBool();
    // The weather flag and cycle count share one line after a single label, as WriteSeasonImage
    // writes them.
    s.weatherCycles = ReadInRange(in, 0, 100, "the weather cycles");
    in.Skip();
    // The 40 place points fill one line and the pole, lead-lap, fast-lap and lead-most points the
    // next, with no label between them.
    for (int p = 1; p <= kPlaces; ++p)
        s.points[p] = in.ReadInt();
    s.pole = in.ReadInt();
    s.leadLap = in.ReadInt();
    s.fastLap = in.ReadInt();
    s.leadMost = in.ReadInt();

    in.Skip();
    for (int r = 1; r <= s.races; ++r)
        s.schedule.push_back(ReadRace(in));
    in.Skip();
    // Every car slot from 1 to kMaxCars has a line, whatever the driver count.
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        s.cars[car] = ReadSeasonCarLine(in);
    in.Skip();
    // Two lines per race: 40 car numbers by place, then 43 bonus items whose first two are car
    // numbers and the rest laps.
    for (int r = 1; r <= s.races; ++r) {
        std::array<int16_t, 41> places{};
        for (int p = 1; p <= kPlaces; ++p)
            places[p] = ReadInRange(in, 0, vdata::kMaxCars, "a finishing place's car");
        std::array<int16_t, 44> bonus{};
        bonus[1] = ReadInRange(in, 0, vdata::kMaxCars, "the pole car");
        bonus[2] = ReadInRange(in, 0, vdata::kMaxCars, "the fastest lap's car");
        for (int i = 3; i <= kBonusItems; ++i)
            bonus[i] = ReadInRange(in, 0, vdata::kMaxLaps, "laps led");
        s.places.push_back(places);
        s.bonus.push_back(bonus);
    }
    in.Skip();
    s.tables = ReadResultTableSection(in);
    // A file ending after the result tables has no tail; ReadSeasonFile then falls back to its
    // defaults.
    s.hasTail = !in.RestIsBlank();
    if (s.hasTail)
        s.tail = ReadTail(in);
    return s;
}

// Writes what ReadSeasonImage reads, in the same order; the schedule and result lines follow the
// size of s.schedule.
void WriteSeasonImage(SeqWriter& out, const SeasonFileImage& s, SeasonWriteStyle style)
{
    Label(out, "--Season Name--");
    out.WriteItems(s.name);
    Label(out, "--Races--");
    out.WriteItems(s.races);
    Label(out, "--Drivers--");
    out.WriteItems(s.drivers);
    Label(out, "--Next Race--");
    out.WriteItems(s.nextRace);
    Label(out, "--Lock Cars--");
    out.WriteItems(s.lockCars);
    Label(out, "--Load Opt Setup--");
    out.WriteItems(s.loadOptimumSetup);
    Label(out, "--Rand Opt Setup--");
    out.WriteItems(s.randomizeOptimumSetup);
    Label(out, "--Setup Points--");
    out.WriteItems(s.setupPoints);
    Label(out, "--Accumulate Damage--");
    out.WriteItems(s.accumulateDamage);
    Label(out, "--Undo Disabled--");
    out.WriteItems(s.undoDisabled);
    Label(out, "--Manual Dice--");
    out.WriteItems(s.manualDice);
    Label(out, "--Weather/Cycle--");
    out.WriteItems(s.weatherOn, s.weatherCycles);
    Label(out, "--Point Allocation--");
    LineOut points;
    for (int p = 1; p <= kPlaces; ++p)
        points << s.points[p];
    points.WriteTo(out);
    out.WriteItems(s.pole, s.leadLap, s.fastLap, s.leadMost);

    Label(out, "--Tracks--");
    for (const SeasonRace& r : s.schedule) {
        LineOut line;
        line << r.trackFile;
        // A new season writes laps as a whole number; after a race the laps text read from the
        // file is written back as it stood.
        if (style == SeasonWriteStyle::NewSeason)
            line << RaceLaps(r);
        else
            line << r.laps;
        line << r.abbrev << r.pitLaneOpen << r.startAllot << r.replenish << r.milesPerLap << r.repairOnly
             << r.turnsInPit;
        line.WriteTo(out);
    }
    Label(out, "--Drivers--");
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        WriteSeasonCarLine(out, s.cars[car]);
    Label(out, "--Results--");
    // A race with no stored result yet writes 40 and 43 zeros, so every scheduled race has its two
    // result lines.
    for (size_t r = 0; r < s.schedule.size(); ++r) {
        LineOut places, bonus;
        for (int p = 1; p <= kPlaces; ++p)
            places << (r < s.places.size() ? s.places[r][p] : int16_t{0});
        for (int i = 1; i <= kBonusItems; ++i)
            bonus << (r < s.bonus.size() ? s.bonus[r][i] : int16_t{0});
        places.WriteTo(out);
        bonus.WriteTo(out);
    }
    Label(out, "ResultTable");
    WriteResultTableSection(out, s.tables);
    WriteTail(out, s.tail, style);
}

bool WriteSeasonFile(const QString& path, const SeasonFileImage& season, SeasonWriteStyle style)
{
    // A copy is rewritten, so the caller's image keeps the paths the player chose.
    SeasonFileImage kept = season;
    for (SeasonRace& race : kept.schedule)
        race.trackFile = TrackInProgramFolder(race.trackFile);
    try {
        SeqWriter out(path);
        // Caps the written size at kMaxSeasonFileBytes, the same size ReadWhole opens with.
        out.LimitTo(kMaxSeasonFileBytes);
        WriteSeasonImage(out, kept, style);
        // Close is inside the try, so an error while closing is reported as a failed save too.
        out.Close();
        return true;
    } catch (const FileError&) {
        ReportSaveError(path);
        g_LoadError = true;
        return false;
    }
}

// Repair-only pits or zero replenishment need no stops; otherwise (laps - start allotment) /
// replenishment, rounded with +0.5. Example: 100 laps, allotment 40, replenishment 25: 60 / 25 =
// 2.4, plus 0.5 is 2.9, and Int gives 2.
int16_t MinimumPitStops(int laps, int startAllot, int replenish, bool repairOnly)
{
    if (repairOnly || replenish == 0)
        return 0;
    return static_cast<int16_t>(platform::Int(static_cast<double>(laps - startAllot) / replenish + 0.5));
}

// Returns false with the error already reported when g_SeasonFile cannot be read, and then no
// global has been changed.
bool ReadSeasonFile()
{
    g_LoadError = false;
    SeasonFileImage s;
    if (!ReadWhole(g_SeasonFile, s))
        return false;
    ApplyHeader(s);
    for (int r = 1; r <= s.races; ++r) {
        const SeasonRace& race = s.schedule[static_cast<size_t>(r - 1)];
        g_SeasonRaceTrack[r] = race.trackFile;
        g_SeasonRaceLaps[r] = race.laps;
        // Abbreviations are held at exactly six characters, cut or padded with spaces.
        g_SeasonRaceAbbrev[r] = race.abbrev.left(6).leftJustified(6, ' ');
        g_SeasonRacePitLogic[r] = race.pitLaneOpen;
        g_SeasonRaceStartAllot[r] = race.startAllot;
        g_SeasonRaceReplenish[r] = race.replenish;
        g_SeasonRaceMiles[r] = race.milesPerLap;
        g_SeasonRaceRepairOnly[r] = race.repairOnly;
        g_SeasonRaceTurnsInPit[r] = race.turnsInPit;
        // The race at nextRace also becomes the race to run; in a finished season none matches and
        // those globals keep their values.
        if (r == s.nextRace) {
            g_SeasonTrackFile = race.trackFile;
            g_RaceLaps = RaceLaps(race);
            g_PitLaneOpen = race.pitLaneOpen;
            g_StartAllotment = race.startAllot;
            g_PitReplenishment = race.replenish;
            g_PitRepairOnly = race.repairOnly;
            g_MinPitDuration = race.turnsInPit;
            g_MinPitStops = MinimumPitStops(g_RaceLaps, g_StartAllotment, g_PitReplenishment, g_PitRepairOnly);
        }
    }
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        s.cars[car].ToCar(car);
    g_ResultRow = s.tables;
    if (s.hasTail) {
        ApplyTail(s.tail);
    } else {
        // Without a tail, qualifying falls back to Start Speed without requalifying, and the other
        // tail rules keep their values.
        g_QualifyingMethod = "Start Speed";
        g_AllowRequalify = false;
    }
    for (int r = 1; r <= s.races; ++r)
        for (int p = 1; p <= kPlaces; ++p)
            g_SeasonPlaces[r][p] = s.places[static_cast<size_t>(r - 1)][p];
    // The number of cars in play is the season's driver count.
    g_CarCount = g_SeasonDrivers;
    g_LastCarFile = g_SeasonFile + " Season File";
    return true;
}

// Enters the race just finished or paused into g_SeasonFile: reads it, refreshes the header
// globals, records places and bonus items for the next race, stores each car's base set-up, and
// writes the file back.
bool UpdateSeasonFile()
{
    g_LoadError = false;
    SeasonFileImage s;
    if (!ReadWhole(g_SeasonFile, s))
        return false;
    // The caller says whether the race was paused or finished; the file only says how it stood before.
    const bool paused = g_SeasonRaceInProgress;
    ApplyHeader(s);
    if (s.nextRace <= s.races)
        g_SeasonTrackFile = s.schedule[static_cast<size_t>(s.nextRace - 1)].trackFile;
    g_ResultRow = s.tables;
    if (s.hasTail)
        ApplyTail(s.tail);
    // ApplyTail overwrites the flag with the file's value, so the caller's value is put back after
    // it.
    g_SeasonRaceInProgress = paused;

    // A season that has run its course has no race to enter.
    const int n = s.nextRace;
    if (n <= s.races) {
        auto& places = s.places[static_cast<size_t>(n - 1)];
        auto& bonus = s.bonus[static_cast<size_t>(n - 1)];
        for (int p = 1; p <= kPlaces; ++p) {
            // The clamp keeps the car number inside 0..kMaxCars before it indexes g_CarLapsLed.
            const int16_t car = std::clamp<int16_t>(g_FinishOrder[p], 0, vdata::kMaxCars);
            places[p] = car;
            bonus[p + 3] = g_CarLapsLed[car];
        }
        // The most laps led by any car, 0 when none led; it goes to bonus item 3.
        g_MostLapsLed = 0;
        for (int car = 1; car <= vdata::kMaxCars; ++car)
            if (g_CarLapsLed[car] > g_MostLapsLed)
                g_MostLapsLed = g_CarLapsLed[car];
        bonus[1] = g_BonusPoleRef;
        bonus[2] = g_BonusFastLapRef;
        bonus[3] = g_MostLapsLed;
        // A paused race is recorded but stays next, so its entries are overwritten by the
        // following update.
        if (!paused)
            ++s.nextRace;
    }
    for (int car = 1; car <= vdata::kMaxCars; ++car) {
        CarRecord r = CarRecord::FromCar(car);
        // Cars are saved with their base values rather than the set-up used in the race.
        r.startSpeed = g_CarBaseStart[car];
        r.accel = g_CarBaseAccel[car];
        r.decel = g_CarBaseDecel[car];
        r.topSpeed = g_CarBaseTopSpeed[car];
        r.wearPerLap = g_CarBaseWearPerLap[car];
        r.drm = g_CarBaseDRM[car];
        s.cars[car] = r;
    }
    s.tail = SeasonTail::FromGlobals();
    // The next race moves on only once the file says so.
    if (!WriteSeasonFile(g_SeasonFile, s, SeasonWriteStyle::AfterRace))
        return false;
    // The next race and the places globals change only after a successful write; the header
    // globals were already refreshed from the file.
    g_SeasonRaceNo = s.nextRace;
    for (int r = 1; r <= s.races; ++r)
        for (int p = 1; p <= kPlaces; ++p)
            g_SeasonPlaces[r][p] = s.places[static_cast<size_t>(r - 1)][p];
    return true;
}

// Backslashes count as separators; returns the folder with its trailing slash, or "" for a bare
// name. Example: "seasons\Cup.sea" gives "seasons/".
QString SeasonFolderOf(const QString& path)
{
    const QString normal = QString(path).replace('\\', '/');
    const int slash = static_cast<int>(normal.lastIndexOf('/'));
    return slash < 0 ? QString() : normal.left(slash + 1);
}

// Example: "seasons/Cup.SEA" gives "Cup", since the ending is matched in any case; "Cup.txt" keeps
// its extension.
QString SeasonTitleOf(const QString& path)
{
    QString title = QFileInfo(QString(path).replace('\\', '/')).fileName();
    if (title.endsWith(".sea", Qt::CaseInsensitive))
        title.chop(4);
    return title;
}
