/*
 * Writes and reads a season race's result file next to the season file. The order is: a date line,
 * a header line, one line per car slot, the per-car race state, the lap lines, qualifying times,
 * the highlight lines, a marker line and then the result tables. HeaderLine serves both
 * directions, so the header's item order cannot drift between save and load. Loading fills a copy,
 * checks ranges, rebuilds the list of cars out, and replaces the caller's race only on success.
 */
#include "velmora/reports/RaceResultFile.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/FileError.h"
#include "platform/SeqFile.h"
#include "platform/VbNum.h"
#include "velmora/common/modFileError.h"
#include "velmora/common/modSaveError.h"
#include "velmora/data/Globals.h"
#include "velmora/racefiles/RaceRecords.h"
#include "velmora/reports/BoxScore.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/common/modCarFiles.h"

using platform::FileError;
using platform::SeqReader;
using platform::SeqWriter;

namespace {

// Ends the highlight lines on load. A highlight line that equals this text would end the
// highlights early.
constexpr const char* kTableMark = "ResultTable";

// The header line's items, one list for both directions.
template <class IO, class R>
void HeaderLine(IO& io, R& r)
{
    // Used with the record writer on save and the record reader on load; changing this list
    // changes the file format in both directions.
    io.Line(r.seasonRaceNo, r.facts.trackMiles, r.trackSpeedRows, r.facts.trackName, r.facts.trackCity,
            r.facts.trackCountry, r.raceLaps, r.carCount, r.carsOut, r.facts.pitLaneOpen, r.facts.startAllotment,
            r.facts.pitReplenishment, r.facts.noSlipstreamCurveEntry, r.facts.accelFromExitSpace,
            r.facts.pitRepairOnly, r.facts.minPitDuration, r.facts.blueFlag, r.facts.slipstreamInCurves,
            r.facts.noLaneChangeInCurves);
}

}  // namespace

// Takes the season file's name without a case-insensitive ".sea" suffix and adds "Race", the
// number and ".res". For example, "seasons/Spring.sea" with race 3 gives
// "seasons/SpringRace3.res"; any other extension stays in the name.
QString RaceResultFilePath(const QString& seasonFile, int16_t raceNo)
{
    const QFileInfo info(seasonFile);
    QString title = info.fileName();
    if (title.endsWith(".sea", Qt::CaseInsensitive))
        title.chop(4);
    return info.path() + "/" + title + "Race" + QString::number(raceNo) + ".res";
}

bool SaveRaceResultFile(const QString& path, const QStringList& highlights)
{
    try {
        SeqWriter out(path);
        racefiles::HoldToRaceFileBounds(out, highlights);
        racefiles::RecordWriter io(out);
        const QDateTime now = ReportNow();
        // The date line is for people reading the file; load skips it without parsing.
        out.WriteItems(platform::FormatLongDate(now.date()) + " - " + platform::FormatTimeAmPm(now.time()));
        BoxScoreRace header;
        header.seasonRaceNo = g_SeasonRaceNo;
        header.trackSpeedRows = g_TrackSpeedRows;
        header.raceLaps = g_RaceLaps;
        header.carCount = g_CarCount;
        header.carsOut = g_CarsOut;
        header.facts = CurrentRaceInfoFacts();
        HeaderLine(io, header);
        // Every car slot is written, not only g_CarCount, because load reads exactly kMaxCars
        // lines.
        for (int car = 1; car <= vdata::kMaxCars; ++car)
            WriteSeasonCarLine(out, car);
        RaceImage image = RaceImage::Capture();
        // The stored race keeps its finishing order where a race in progress keeps its running order.
        image.g_RunningOrder = g_FinishOrder;
        for (int k = 1; k <= vdata::kMaxCars; ++k)
            racefiles::CarRaceStateRecord(io, image, k);
        racefiles::LapLines(io, image);
        racefiles::CarsLine(io, image.g_QualTime);
        for (const QString& line : highlights)
            out.WriteItems(line);
        out.WriteItems(QString(kTableMark));
        WriteResultTableSection(out);
        out.Close();
        return true;
    } catch (const FileError&) {
        ReportSaveError(path);
        return false;
    }
}

bool LoadRaceResultFile(const QString& path, BoxScoreRace& race)
{
    try {
        SeqReader in(path, racefiles::kMaxRaceFileBytes);
        racefiles::RecordReader io(in);
        // All reading goes into a copy, so on error the caller's race keeps its earlier contents.
        BoxScoreRace r = race;
        in.Skip();
        HeaderLine(io, r);
        for (int car = 1; car <= vdata::kMaxCars; ++car) {
            const CarRecord c = ReadSeasonCarLine(in);
            // Current and base settings start from the same stored line.
            r.start[car] = r.baseStart[car] = c.startSpeed;
            r.accel[car] = r.baseAccel[car] = c.accel;
            r.decel[car] = r.baseDecel[car] = c.decel;
            r.top[car] = r.baseTop[car] = c.topSpeed;
            r.wear[car] = r.baseWear[car] = c.wearPerLap;
            r.drm[car] = r.baseDRM[car] = c.drm;
            r.driverName[car] = c.driver;
            r.storedTeam[car] = c.team;
        }
        RaceImage image{};
        for (int k = 1; k <= vdata::kMaxCars; ++k)
            racefiles::CarRaceStateRecord(io, image, k);
        racefiles::LapLines(io, image);
        racefiles::CarsLine(io, image.g_QualTime);
        r.highlights.clear();
        while (!in.Eof()) {
            const QString line = racefiles::ReadHighlightLine(in);
            if (line == kTableMark)
                break;
            racefiles::KeepHighlightLine(in, r.highlights, line);
        }
        r.resultTables = ReadResultTableSection(in);
        // Range checks run only after everything is read. The laps and cars check throws the
        // overflow error, which is reported like a read error.
        image.CheckRanges(path);
        if (r.raceLaps < 0 || r.raceLaps > vdata::kMaxLaps || r.carCount < 0 || r.carCount > vdata::kMaxCars)
            throw FileError(platform::kErrOverflow, path, "laps or cars out of range");
        r.finishOrder = image.g_RunningOrder;
        r.carLap = image.g_CarLap;
        r.carMoves = image.g_CarMoves;
        r.lapOrder = image.g_LapOrder;
        r.lapInterval = image.g_LapInterval;
        r.lapSpeed = image.g_LapSpeed;
        r.lapWearUsed = image.g_LapWearUsed;
        r.qualTime = image.g_QualTime;
        // The cars out of the race are those that never took the flag, in car order.
        r.finishedCars = static_cast<int16_t>(std::max(0, r.carCount - r.carsOut));
        vdata::PerCar<bool> finished{};
        for (int p = 1; p <= r.finishedCars; ++p)
            finished[std::clamp<int>(r.finishOrder[p], 0, vdata::kMaxCars)] = true;
        r.runningOrder.fill(0);
        int k = 0;
        for (int car = 1; car <= r.carCount; ++car)
            if (!finished[car])
                r.runningOrder[++k] = static_cast<int16_t>(car);
        race = std::move(r);
        return true;
    } catch (const FileError& e) {
        // Reports the error number and path and sets g_LoadError.
        ReportFileError(static_cast<int16_t>(e.Number()), path);
        g_LoadError = true;
        return false;
    }
}
