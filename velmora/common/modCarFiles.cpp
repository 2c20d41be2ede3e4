#include "velmora/common/modCarFiles.h"

#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SeqFile.h"
#include "velmora/data/Globals.h"
#include "velmora/common/modFileError.h"
#include "velmora/common/modSaveError.h"

using platform::FileError;
using platform::SeqReader;
using platform::SeqWriter;

namespace {

constexpr int kReservedInts = kCarLineReservedValues;
constexpr int kReservedTexts = kCarLineReservedTexts;

void WriteRecord(SeqWriter& out, const CarRecord& r, bool season)
{
    // A name its readers would refuse is never written: the save fails as on a full disk, and the old file stays.
    for (const QString* name : {&r.driver, &r.team}) {
        if (name->size() > kMaxNameLength)
            throw FileError(platform::kErrOverflow, out.Path(), "a name longer than a name box holds");
    }
    std::vector<platform::SeqItem> items{r.startSpeed, r.accel,      r.decel,        r.topSpeed,
                                         r.wearPerLap, r.isComputer, r.extraProfile, r.raceProfile,
                                         r.lapProfile, r.picture,    r.driver,       r.drm,
                                         r.team,       r.riskStartSpeed, r.riskCornering, r.riskDecel,
                                         r.riskCollisionAvoid, r.riskAccel, r.riskTopSpeed};
    if (season)
        items.emplace_back(r.rainTyres);
    items.emplace_back(r.pitStrategy);
    items.emplace_back(r.profileA);
    items.emplace_back(r.profileB);
    for (int i = 0; i < kReservedInts; ++i)
        items.emplace_back(0);
    for (int i = 0; i < kReservedTexts; ++i)
        items.emplace_back(" ");
    QStringList line;
    for (const auto& item : items)
        line << item.Text();
    out.Print(line.join(','));
}

// A set-up outside the values a car can be given would stop a race (a top speed of 0 never reaches
// a corner), so such a record in a car file is a damaged file.
void CheckSetupRanges(const SeqReader& in, const CarRecord& r)
{
    struct Range {
        int16_t value, lowest, highest;
        const char* what;
    };
    const Range ranges[] = {{r.startSpeed, 40, 80, "start speed"},
                            {r.accel, 20, 80, "acceleration"},
                            {r.decel, 20, 80, "deceleration"},
                            {r.topSpeed, 140, 240, "top speed"},
                            {r.wearPerLap, 3, 8, "wear per lap"}};
    for (const Range& range : ranges)
        if (range.value < range.lowest || range.value > range.highest)
            throw FileError(platform::kErrTypeMismatch, in.Path(),
                            QString("a car's %1 of %2 is outside %3 to %4")
                                .arg(range.what)
                                .arg(range.value)
                                .arg(range.lowest)
                                .arg(range.highest));
}

CarRecord ReadRecord(SeqReader& in, bool season)
{
    CarRecord r;
    in >> r.startSpeed >> r.accel >> r.decel >> r.topSpeed >> r.wearPerLap >> r.isComputer >> r.extraProfile >>
        r.raceProfile >> r.lapProfile >> r.picture;
    r.driver = in.ReadString(kMaxNameLength);
    in >> r.drm;
    r.team = in.ReadString(kMaxNameLength);
    in >> r.riskStartSpeed >> r.riskCornering >> r.riskDecel >> r.riskCollisionAvoid >> r.riskAccel >>
        r.riskTopSpeed;
    if (season)
        in >> r.rainTyres;
    in >> r.pitStrategy >> r.profileA >> r.profileB;
    for (int i = 0; i < kReservedInts; ++i)
        in >> g_ScratchInt;
    for (int i = 0; i < kReservedTexts; ++i)
        in >> g_LineLabel;
    return r;
}

}  // namespace

CarRecord CarRecord::FromCar(int car)
{
    CarRecord r;
    r.startSpeed = g_CarStartSpeed[car];
    r.accel = g_CarAccel[car];
    r.decel = g_CarDecel[car];
    r.topSpeed = g_CarTopSpeed[car];
    r.wearPerLap = g_CarWearPerLap[car];
    r.isComputer = g_CarIsComputer[car];
    r.extraProfile = g_CarExtraProfile[car];
    r.raceProfile = g_CarRaceProfile[car];
    r.lapProfile = g_CarLapProfile[car];
    r.picture = CarPictureItem(car);
    r.driver = g_DriverName[car];
    r.drm = g_CarDRM[car];
    r.team = g_CarTeam[car];
    r.riskStartSpeed = g_RiskStartSpeed[car];
    r.riskCornering = g_RiskCornering[car];
    r.riskDecel = g_RiskDecel[car];
    r.riskCollisionAvoid = g_RiskCollisionAvoid[car];
    r.riskAccel = g_RiskAccel[car];
    r.riskTopSpeed = g_RiskTopSpeed[car];
    r.rainTyres = g_CarRainTyres[car];
    r.pitStrategy = g_CarPitStrategy[car];
    r.profileA = g_CarProfileA[car];
    r.profileB = g_CarProfileB[car];
    return r;
}

void CarRecord::ToCar(int car) const
{
    g_CarStartSpeed[car] = startSpeed;
    g_CarAccel[car] = accel;
    g_CarDecel[car] = decel;
    g_CarTopSpeed[car] = topSpeed;
    g_CarWearPerLap[car] = wearPerLap;
    g_CarIsComputer[car] = isComputer;
    g_CarExtraProfile[car] = extraProfile;
    g_CarRaceProfile[car] = raceProfile;
    g_CarLapProfile[car] = lapProfile;
    g_CarGraphic[car] = CarPicturePath(picture);
    g_DriverName[car] = driver;
    g_CarDRM[car] = drm;
    g_CarTeam[car] = team;
    g_RiskStartSpeed[car] = riskStartSpeed;
    g_RiskCornering[car] = riskCornering;
    g_RiskDecel[car] = riskDecel;
    g_RiskCollisionAvoid[car] = riskCollisionAvoid;
    g_RiskAccel[car] = riskAccel;
    g_RiskTopSpeed[car] = riskTopSpeed;
    g_CarRainTyres[car] = rainTyres;
    g_CarPitStrategy[car] = pitStrategy;
    g_CarProfileA[car] = profileA;
    g_CarProfileB[car] = profileB;
}

QString CarPictureItem(int car) { return CarPictureItem(g_CarGraphic[car]); }

QString CarPictureItem(const QString& path)
{
    if (path.isEmpty() || path == " ")
        return " ";
    const int at = g_CarsFolder.isEmpty() ? -1 : path.indexOf(g_CarsFolder);
    if (at < 0)
        return path;  // not under the cars folder: kept as it stands, readers resolve it inside the folder
    const QString rest = path.mid(at + g_CarsFolder.size());
    return rest.isEmpty() ? QStringLiteral(" ") : rest;
}

QString CarPicturePath(const QString& item)
{
    if (item.trimmed().isEmpty())
        return g_CarsFolder + item;
    // A picture name is foreign input: it stays inside the cars folder. The race view adds the facing and
    // the extension, so the name itself need not exist.
    const QString normalised = platform::NormaliseSeparators(item);
    const std::optional<QString> inside = platform::ResolveInFolder(g_CarsFolder, normalised);
    if (!inside)
        return g_CarsFolder + " ";
    return *inside;
}

void WriteCarSetupLine(SeqWriter& out, int car) { WriteRecord(out, CarRecord::FromCar(car), false); }
void WriteSeasonCarLine(SeqWriter& out, int car) { WriteRecord(out, CarRecord::FromCar(car), true); }
void WriteSeasonCarLine(SeqWriter& out, const CarRecord& record) { WriteRecord(out, record, true); }

CarRecord ReadCarSetupLine(SeqReader& in) { return ReadRecord(in, false); }

CarRecord ReadSeasonCarLine(SeqReader& in) { return ReadRecord(in, true); }

void ReadCarSetupLine(SeqReader& in, int car)
{
    // A car setup line has no tyre item: the car keeps the tyres it has.
    CarRecord r = ReadRecord(in, false);
    r.rainTyres = g_CarRainTyres[car];
    r.ToCar(car);
}

void ReadSeasonCarLine(SeqReader& in, int car) { ReadRecord(in, true).ToCar(car); }

void ClearCarRaceState(int car, bool withSpeedMovedAndStints)
{
    g_CarPrevSpeed[car] = 0;
    g_CarApexCurve[car] = 0;
    g_CarApexLimit[car] = 0;
    g_CarApexEntrySpeed[car] = 0;
    g_CarCornerCheckMark[car] = 0;
    g_CarSlipTarget[car] = 0;
    g_CarApexEntered[car] = false;
    if (withSpeedMovedAndStints) {
        g_CarSpeedMoved[car] = 0;
        g_CarStintLaps[car] = g_RaceLaps;
        g_CarStintLapsLeft[car] = g_RaceLaps;
    }
}

CarFileHead ReadCarFileHead(SeqReader& in)
{
    CarFileHead head;
    in >> head.points >> head.listed;
    // Negative design points let no car be set up, and a negative count lists no car: such a file would empty the
    // field and the budget of the race being set up.
    if (head.points < 0 || head.listed < 0)
        throw FileError(platform::kErrOverflow, in.Path(),
                        QString("design points %1 or car count %2 below 0").arg(head.points).arg(head.listed));
    return head;
}

CarFile ReadCarFile(const QString& path)
{
    SeqReader in(path, kMaxCarFileBytes);
    return ReadCarFile(in);
}

CarFile ReadCarFile(SeqReader& in)
{
    CarFile file;
    const CarFileHead head = ReadCarFileHead(in);
    file.points = head.points;
    file.listed = head.listed;
    file.count = static_cast<int16_t>(std::min<int>(head.listed, kMaxCarFileCars));
    for (int n = 1; n <= file.count && !in.Eof(); ++n) {
        // Only a car file is held to the set-up ranges: a race or season file stores cars as the race left
        // them, damage and unused slots included.
        file.cars.push_back(ReadRecord(in, false));
        CheckSetupRanges(in, file.cars.back());
    }
    return file;
}

void StoreCarFile(const CarFile& file, bool withSpeedMovedAndStints)
{
    // A file may state more cars than it holds lines for: only the cars read take part, or the field would
    // carry the cars of an earlier file (or none at all) under the missing lines.
    g_CarFileCount = static_cast<int16_t>(file.cars.size());
    for (int n = 1; n <= file.count; ++n) {
        if (n <= static_cast<int>(file.cars.size())) {
            // A car setup line has no tyre item: the car keeps the tyres it has.
            CarRecord r = file.cars[static_cast<size_t>(n - 1)];
            r.rainTyres = g_CarRainTyres[n];
            r.ToCar(n);
        }
        ClearCarRaceState(n, withSpeedMovedAndStints);
    }
}

bool SaveCarFile(const QString& path)
{
    try {
        SeqWriter out(path);
        out.LimitTo(kMaxCarFileBytes);
        out.WriteItems(g_SetupPoints);
        const int cars = std::clamp<int>(g_CarFileCount, 0, kMaxCarFileCars);
        out.WriteItems(cars);
        for (int n = 1; n <= cars; ++n)
            WriteCarSetupLine(out, n);
        out.Close();
    } catch (const FileError&) {
        ReportSaveError(path);
        return false;
    }
    g_LastCarFile = path;
    return true;
}

bool LoadCarFile(const QString& path)
{
    g_LoadError = false;
    int listed = 0;
    int loaded = 0;
    try {
        // The whole file is read and checked first: a damaged one changes nothing.
        const CarFile file = ReadCarFile(path);
        listed = file.listed;
        loaded = static_cast<int>(file.cars.size());
        g_SetupPoints = file.points;
        StoreCarFile(file, true);
    } catch (const FileError& e) {
        ReportFileError(static_cast<int16_t>(e.Number()), path);
        g_LoadError = true;
        return false;
    }
    g_LastCarFile = path;
    if (listed > loaded) {
        // A file may list more cars than it holds, at any count: the player is told, and the message gives the
        // count loaded, which is all it holds. The texts go in at once, so a name holding "%2" stays as it is.
        const QString count = QString::number(listed);
        const QString text =
            loaded == kMaxCarFileCars
                ? QString("The car file ' %1 ' lists %2 cars.  Races cannot have more then 40 drivers, so the first "
                          "40 were loaded.")
                      .arg(path, count)
                : QString("The car file ' %1 ' lists %2 cars but holds only %3.  %4")
                      .arg(path, count, QString::number(loaded),
                           loaded == 1 ? QString("The 1 car it holds was loaded.")
                                       : QString("The %1 cars it holds were loaded.").arg(loaded));
        platform::MsgBox(text, platform::vbOKOnly + platform::vbExclamation, "Driver Limit");
    }
    return true;
}

bool ReadTeamFile(const QString& path, QStringList& teams)
{
    teams.clear();
    try {
        SeqReader in(path, kMaxTeamFileBytes);
        QStringList read;
        while (!in.Eof()) {
            if (read.size() >= kMaxTeams)
                throw FileError(platform::kErrOverflow, path, "more teams than any races could use");
            read << in.ReadString(kMaxNameLength);
        }
        teams = read;
    } catch (const FileError&) {
        return false;
    }
    return true;
}
