#include "velmora/racefiles/modRaceFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/SafeSave.h"
#include "platform/SeqFile.h"
#include "velmora/common/modFileError.h"
#include "velmora/common/modSaveError.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/raceview/SetupPanels.h"
#include "velmora/racefiles/RaceImage.h"
#include "velmora/racefiles/RaceRecords.h"
#include "velmora/racefiles/modUndoFile.h"

using platform::FileError;
using platform::SeqReader;
using platform::SeqWriter;
using namespace racefiles;

namespace {

constexpr int kCars = vdata::kMaxCars;

// The five rule options, one line each.
template <class IO>
void RuleLines(IO& io, RaceImage& s)
{
    io.Line(s.g_NoSlipstreamCurveEntry);
    io.Line(s.g_AccelFromExitSpace);
    io.Line(s.g_BlueFlag);
    io.Line(s.g_SlipstreamInCurves);
    io.Line(s.g_NoLaneChangeInCurves);
}

// The race configuration, lines 1 to 88.
template <class IO>
void RaceConfigLines(IO& io, RaceImage& s)
{
    io.Line(s.g_TrackFileName);
    io.Line(s.g_RaceLaps);
    io.Line(s.g_CarCount);
    io.Line(s.g_QualifyingMethod);
    io.Line(Dropped{s.g_CarMoveDelay});
    io.Line(s.g_ManualDiceEntry);
    WeatherLine(io, s);
    PointStructureLines(io, s);
    io.Line(s.g_SetupPoints);
    io.Line(s.g_CarFileCount);
    for (int car = 1; car <= kCars; ++car)
        CarRecordLine(io, s, car, CarRecordKind::Race);
    io.Line(s.g_PitLaneOpen, s.g_PitReplenishment, s.g_StartAllotment, s.g_NoSlipstreamCurveEntry,
            s.g_AccelFromExitSpace, s.g_PitRepairOnly, s.g_MinPitDuration, s.g_BlueFlag, s.g_SlipstreamInCurves,
            s.g_NoLaneChangeInCurves);
    CarsLine(io, s.g_CarPitStrategy);
    CarsLine(io, s.g_CarProfileA);
    CarsLine(io, s.g_CarProfileB);
    LeaderHistoryLines(io, s);
    io.Line(Label{"ResultTable"});
    io.ResultTables(s.g_ResultRow);
}

using Body = RaceStateFile;

// The race state common to the race in progress, the undo file and the saved turn file.
template <class IO>
void RaceStateLines(IO& io, RaceImage& s, Body body)
{
    if (body == Body::Turn)
        io.Line(s.g_CurrentCar, s.g_MovesLeft, s.g_MovementPhase, s.g_SpeedPhase, s.g_CurrentPosition);
    io.Line(s.g_TrackFileName);
    io.Line(s.g_UndoDisabled);
    io.Line(s.g_ManualDiceEntry);
    WeatherLine(io, s);
    io.Line(s.g_RaceLaps);
    io.Line(s.g_CarCount);
    io.Line(s.g_QualifyingMethod);
    // Only the undo takes the stored movement delay back; a resumed race keeps the delay in force.
    if (body == Body::Undo)
        io.Line(s.g_CarMoveDelay);
    else
        io.Line(Dropped{s.g_CarMoveDelay});
    RuleLines(io, s);
    if (body == Body::InProgress)
        PointStructureLines(io, s);
    io.Line(s.g_SetupPoints);
    for (int car = 1; car <= kCars; ++car)
        CarRecordLine(io, s, car, body == Body::InProgress ? CarRecordKind::Saved : CarRecordKind::Race);
    io.Line(s.g_RaceLeader);
    for (int k = 1; k <= kCars; ++k)
        CarRaceStateRecord(io, s, k);
    LapLines(io, s);
    OccupancyLines(io, s);
    io.Line(s.g_PitLaneOpen, s.g_PitReplenishment, s.g_StartAllotment, s.g_PitRepairOnly, s.g_MinPitDuration);
    LeaderHistoryLines(io, s);
    CarsLine(io, s.g_CarStintLaps);
    CarsLine(io, s.g_CarStintLapsLeft);
    CarsLine(io, s.g_CarPitStrategy);
    CarsLine(io, s.g_CarProfileA);
    CarsLine(io, s.g_CarProfileB);
    CarsLine(io, s.g_CarInPit);
    PitTableLines(io, s);
    if (body != Body::Turn)
        CarsLine(io, s.g_QualTime);
}

// The race as the state writers see it: cars out recounted, the occupied cells found.
RaceImage CaptureForWriting()
{
    RecountCarsOut();
    RaceImage s = RaceImage::Capture();
    s.FindOccupiedCells();
    return s;
}

void WriteHighlights(SeqWriter& out, const QStringList& highlights = g_Highlights)
{
    for (const QString& line : highlights)
        out.Print(SeqWriter::Quote(line));
}

void ApplyLoadedRace(RaceImage& s, bool raceState)
{
    if (raceState) {
        s.RebuildOccupancy();
        s.DeriveCounts();
    }
    s.Apply();
    g_Highlights += s.highlights;
}

bool ReadWholeFile(const QString& path, const std::function<RaceImage(SeqReader&)>& read, RaceImage& out)
{
    try {
        SeqReader in(path, kMaxRaceFileBytes);
        out = read(in);
        return true;
    } catch (const FileError& e) {
        ReportFileError(static_cast<int16_t>(e.Number()), path);
        g_LoadError = true;
        return false;
    }
}

// A race file whose track would not load is refused before anything changes: the race, its window and its
// highlights stay as they stand.
bool TrackLoads(const QString& track)
{
    try {
        ReadTrackSetupFile(track);  // reads and checks the whole track file
        return true;
    } catch (const FileError& e) {
        ReportFileError(static_cast<int16_t>(e.Number()), track);
        g_LoadError = true;
        return false;
    }
}

bool SaveWith(const QString& path, void (*write)(SeqWriter&))
{
    try {
        SeqWriter out(path);
        out.LimitTo(kMaxRaceFileBytes);
        write(out);
        out.Close();
        return true;
    } catch (const FileError&) {
        ReportSaveError(path);
        return false;
    }
}

void WriteRaceConfig(SeqWriter& out)
{
    RaceImage s = RaceImage::Capture();
    RecordWriter io(out);
    RaceConfigLines(io, s);
}

}  // namespace

// ---- race configuration ----

bool SaveRaceConfigFile(const QString& path) { return SaveWith(path, WriteRaceConfig); }

void WriteRaceConfigFile()
{
    g_FilePath = g_AppFolder + "RaceConfig.slq";
    SaveRaceConfigFile(g_FilePath);
}

void SaveRaceConfig()
{
    WriteRaceConfigFile();
    g_QualCarCount = g_CarCount;
    for (int slot = 1; slot <= kCars; ++slot) {
        g_QualTime[slot] = 9000 + slot;
        g_QualSpeed[slot] = 0;
        g_QualOrder[slot] = static_cast<int16_t>(slot);
    }
    g_QualIndex = 1;
}

void IncrementQualifyingCount() { ++g_QualIndex; }

RaceImage ReadRaceConfig(SeqReader& in)
{
    RaceImage s = RaceImage::Capture();
    RecordReader io(in);
    RaceConfigLines(io, s);
    s.g_TrackFileName = ResolveTrackPath(s.g_TrackFileName, in.Path());
    for (int car = 1; car <= kCars; ++car) {
        s.g_CarPrevSpeed[car] = s.g_CarApexCurve[car] = s.g_CarApexLimit[car] = 0;
        s.g_CarApexEntrySpeed[car] = s.g_CarCornerCheckMark[car] = s.g_CarSlipTarget[car] = 0;
        s.g_CarApexEntered[car] = false;
        s.g_CarStintLaps[car] = s.g_CarStintLapsLeft[car] = s.g_RaceLaps;
    }
    s.CheckRanges(in.Path());
    s.g_MinPitStops = MinimumPitStops(s.g_RaceLaps, s.g_StartAllotment, s.g_PitReplenishment);
    return s;
}

bool LoadRaceConfig(const QString& path, const TrackLoader& loadTrack)
{
    if (!LoadRaceFile(path, ReadRaceConfig, loadTrack, false))
        return false;
    ShowTrackPitLane();
    g_LoadingRace = false;
    return true;
}

// ---- race in progress ----

RaceStateImage CaptureRaceState() { return {CaptureForWriting(), g_Highlights}; }

void WriteRaceStateFile(SeqWriter& out, RaceStateFile kind)
{
    RaceStateImage state = CaptureRaceState();
    WriteRaceStateFile(out, kind, state);
}

void WriteRaceStateFile(SeqWriter& out, RaceStateFile kind, RaceStateImage& state)
{
    HoldToRaceFileBounds(out, state.highlights);
    RaceImage& s = state.race;
    RecordWriter io(out);
    RaceStateLines(io, s, kind);
    WriteHighlights(out, state.highlights);
    if (kind == Body::InProgress) {
        io.Line(Label{"ResultTable"});
        io.ResultTables(s.g_ResultRow);
    }
}

RaceImage ReadRaceStateFile(SeqReader& in, RaceStateFile kind)
{
    RaceImage s = RaceImage::Capture();
    RecordReader io(in);
    RaceStateLines(io, s, kind);
    if (kind == Body::InProgress) {
        // The highlights run up to the first line that is exactly "ResultTable".
        for (QString line = ReadHighlightLine(in); line != "ResultTable"; line = ReadHighlightLine(in))
            KeepHighlightLine(in, s.highlights, line);
        io.ResultTables(s.g_ResultRow);
    } else {
        while (!in.Eof())
            KeepHighlightLine(in, s.highlights, ReadHighlightLine(in));
    }
    s.g_TrackFileName = ResolveTrackPath(s.g_TrackFileName, in.Path());
    s.CheckRanges(in.Path());
    return s;
}

void WriteRaceInProgress(SeqWriter& out) { WriteRaceStateFile(out, Body::InProgress); }

bool SaveRaceInProgress(const QString& path) { return SaveWith(path, WriteRaceInProgress); }

RaceImage ReadRaceInProgress(SeqReader& in) { return ReadRaceStateFile(in, Body::InProgress); }

bool LoadRaceInProgress(const QString& path, const TrackLoader& loadTrack)
{
    // The staged race goes in force after the track load, so the stored set-ups win over the recommended ones.
    return LoadRaceFile(path, ReadRaceInProgress, loadTrack, true);
}

QString SeasonRaceFile(const QString& seasonFile)
{
    if (seasonFile.endsWith(".sea", Qt::CaseInsensitive))
        return seasonFile.left(seasonFile.size() - 4) + ".rip";
    return seasonFile + ".rip";
}

// ---- turn files ----

void WriteSavedTurnFile(SeqWriter& out) { WriteRaceStateFile(out, Body::Turn); }

void SaveTIP()
{
    // The dashboard waits for the host's answer only in online play; outside it nobody would give it back.
    if (g_OnlineGame)
        View().SetDashboardEnabled(false);
    const QString folder = g_AppFolder + "Online Files/";
    const QString car = QString::number(g_OnlineLocalCar);
    g_OnlineTipFileA = folder + "OnlineA" + car + ".tip";
    g_OnlineTipFileB = folder + "OnlineB" + car + ".tip";
    bool rotated = false;
    if (!RotateFiles(g_OnlineTipFileA, g_OnlineTipFileB, rotated))
        return;
    // Nobody reads this file back: a failure to write it costs nothing and shows nothing.
    QDir().mkpath(folder);
    try {
        SeqWriter out(g_OnlineTipFileA);
        WriteSavedTurnFile(out);
        out.Close();
    } catch (const FileError&) {
    }
}

void SendTIP(SeqWriter& out)
{
    if (g_OnlineGame)
        View().SetDashboardEnabled(false);
    RaceImage s = CaptureForWriting();
    RecordWriter io(out);
    io.Line(Label{"A"});
    io.Line(s.g_CurrentCar, s.g_MovesLeft, s.g_MovementPhase, s.g_SpeedPhase, s.g_CurrentPosition,
            s.g_TrackFileName, s.g_UndoDisabled, s.g_ManualDiceEntry, s.g_RaceLaps, s.g_CarCount, s.g_CarMoveDelay,
            s.g_NoSlipstreamCurveEntry, s.g_AccelFromExitSpace, s.g_BlueFlag, s.g_SlipstreamInCurves,
            s.g_NoLaneChangeInCurves, s.g_SetupPoints, s.g_RaceLeader);
    io.Line(Label{"B"});
    for (int car = 1; car <= kCars; ++car)
        CarRecordLine(io, s, car, CarRecordKind::Race);
    io.Line(Label{"C"});
    for (int k = 1; k <= kCars; ++k)
        CarRaceStateRecord(io, s, k);
    const auto lapSection = [&io](const char* letter, auto& table) {
        io.Line(Label{letter});
        for (int lap = 0; lap <= vdata::kMaxLaps; ++lap)
            CarsLine(io, table[lap]);
    };
    lapSection("D", s.g_LapOrder);
    lapSection("E", s.g_LapInterval);
    lapSection("F", s.g_LapSpeed);
    lapSection("G", s.g_LapWearUsed);
    io.Line(Label{"H"});
    OccupancyLines(io, s);
    io.Line(Label{"I"});
    io.Line(s.g_PitLaneOpen, s.g_PitReplenishment, s.g_StartAllotment, s.g_PitRepairOnly, s.g_MinPitDuration);
    const auto carSection = [&io](const char* letter, auto& values) {
        io.Line(Label{letter});
        CarsLine(io, values);
    };
    carSection("J", s.g_CarStintLaps);
    carSection("K", s.g_CarStintLapsLeft);
    carSection("L", s.g_CarPitStrategy);
    carSection("M", s.g_CarProfileA);
    carSection("N", s.g_CarProfileB);
    carSection("O", s.g_CarInPit);
    io.Line(Label{"P"});
    PitTableLines(io, s);
    io.Line(Label{"Q"});
    WriteHighlights(out);
}

void RcvTIP(SeqWriter& out) { SendTIP(out); }

// ---- shared ----

bool RotateFiles(const QString& fileA, const QString& fileB, bool& rotated)
{
    rotated = false;
    const QFileInfo a(fileA);
    if (!a.exists())
        return true;
    // Looked at, not opened: opening a FIFO waits for its other end. What is not a regular file, or cannot be
    // read, stays where it is, and nothing is written in its place.
    if (!platform::SaveMayReplace(fileA) || !a.isReadable())
        return false;
    // The older name is held to the same check: what is not a regular file there is neither deleted nor replaced,
    // nor a file the player may not write, which no save replaces either. The rotation then fails as a failed delete
    // or rename does, and fileA is written again in its own place.
    const QFileInfo b(fileB);
    if (!platform::SaveMayReplace(fileB) || (b.exists() && !b.isWritable()))
        return true;
    QFile::remove(fileB);
    rotated = QFile::rename(fileA, fileB);
    return true;
}

QString ResolveTrackPath(const QString& stored, const QString& filePath)
{
    const QString p = platform::NormaliseSeparators(stored.trimmed());
    // No file system takes a name with a NUL in it: such a name can only come from a damaged file.
    if (p.contains(QChar(0)))
        throw FileError(platform::kErrTypeMismatch, filePath, "no track file named");
    if (QFileInfo(p).isAbsolute() && platform::IsInsideFolder(g_AppFolder, p))
        return platform::FindCaseInsensitive(p, g_AppFolder);
    // Another installation's path: the longest tail of it that exists in this program folder.
    if (const auto inside = platform::LongestTailInFolder(g_AppFolder, p.split('/', Qt::SkipEmptyParts)))
        return *inside;
    const QString name = platform::BaseName(p);
    const auto inTracks = name.isEmpty() ? std::nullopt : platform::ResolveInFolder(g_TracksFolder, name);
    if (!inTracks)
        throw FileError(platform::kErrTypeMismatch, filePath, "no track file named");
    return *inTracks;
}

bool LoadRaceFile(const QString& path, const std::function<RaceImage(SeqReader&)>& read,
                  const TrackLoader& loadTrack, bool raceState)
{
    g_LoadError = false;
    RaceImage s;
    if (!ReadWholeFile(path, read, s) || !TrackLoads(s.g_TrackFileName))
        return false;
    // The track load builds the race window from the settings in force (weather, pit lane): the file's go in
    // force first, and again after the load, over whatever the load set. A load that fails all the same (the
    // track's picture) takes the race back to what it was.
    const RaceImage before = RaceImage::Capture();
    const bool loadingBefore = g_LoadingRace;
    g_LoadingRace = true;
    s.Apply();
    {
        const StoredSetupsScope storedSetups;
        loadTrack();
    }
    if (g_LoadError) {
        before.Apply();
        g_LoadingRace = loadingBefore;
        return false;
    }
    ApplyLoadedRace(s, raceState);
    return true;
}
