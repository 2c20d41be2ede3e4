#include "velmora/engine/TrackModel.h"

#include <algorithm>
#include <memory>

#include "platform/Paths.h"
#include "platform/SeqFile.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/CellMemo.h"
#include "velmora/common/modFileError.h"

using platform::FileError;
using platform::SeqReader;

namespace track {

int16_t CarCellLaneIndex(int16_t car)
{
    if (car < 0 || car > vdata::kMaxCars)
        return 0;
    return LaneIndex(g_CarLane[car], g_CarSpace[car]);
}

}  // namespace track

using namespace track;

namespace {

OptimumSetupHook g_optimumSetupHook = nullptr;
int g_storedSetupsScopes = 0;

constexpr int kMaxPairs = kMaxApexPairs;
// The highest corner limit that rounds to a speed of no space at all.
constexpr int kLowestLimit = 10;

// Everything a track file holds, read and checked before any of it reaches the shared model.
struct TrackFileData {
    TrackHeader header;
    int16_t optStart = 0, optAccel = 0, optDecel = 0, optTop = 0, optWear = 0;
    int16_t lanes = 0, rows = 0;
    LaneSpace<int32_t> x{}, y{};
    LaneSpace<int16_t> apex{}, maxSpeed{}, laneIndex{}, carAngle{};
    LaneSpace<bool> null{};
    int16_t curveCount = 0;
    ApexTable apexTable{};
    double podiumX = 0.0;
    int32_t podiumY = 0;
    bool hasPit = false;
    int16_t pitEntry = 0, pitExit = 0;
    QString setupName;
    bool hasSetupName = false;
    double wearFactor = 1.0;
};

[[noreturn]] void Corrupt(const SeqReader& in, const char* what)
{
    throw FileError(platform::kErrOverflow, in.Path(), what);
}

int16_t ReadInRange(SeqReader& in, int lo, int hi, const char* what)
{
    const int16_t v = in.ReadInt();
    if (v < lo || v > hi)
        Corrupt(in, what);
    return v;
}

// The length of the racing line, in spaces: the lap speed is worked out from it, and a negative one would give a
// negative speed. The builder sums it from the pieces and never writes one below 0.
int16_t ReadSpeedRows(SeqReader& in)
{
    const int16_t rows = in.ReadInt();
    if (rows < 0)
        Corrupt(in, "a racing line of fewer than 0 spaces");
    return rows;
}

void ReadDescription(SeqReader& in, TrackHeader& h)
{
    h.miles = in.ReadDouble();
    // No longer than the track builder's boxes take: a longer text is no track it wrote.
    h.name = in.ReadString(kLongestTrackText);
    h.city = in.ReadString(kLongestTrackText);
    h.country = in.ReadString(kLongestTrackText);
    h.shortName = FitShortName(in.ReadString(kLongestTrackText));
}

// Every space a car can stand on must offer a step on, by the rules of the legal moves: straight on past at
// most two null spaces, or into a neighbouring lane past at most two of its null spaces that have a lane index.
// A row no lane crosses, or a lane that ends with no lane beside it, would hold the cars behind it for good.
bool EverySpaceLeadsOn(const TrackFileData& d)
{
    const auto next = [&d](int s) { return s % d.rows + 1; };
    const auto reaches = [&](int lane, int space, bool sideLane) {
        if (lane < 1 || lane > d.lanes)
            return false;
        const auto passes = [&](int s) { return d.null[lane][s] && (!sideLane || d.laneIndex[lane][s] > 0); };
        int s = next(space);
        for (int passed = 0; passed < 2 && passes(s); ++passed)
            s = next(s);
        return d.laneIndex[lane][s] >= 1;
    };
    for (int lane = 1; lane <= d.lanes; ++lane) {
        for (int space = 1; space <= d.rows; ++space) {
            if (d.null[lane][space] || d.laneIndex[lane][space] < 1)
                continue;
            if (!reaches(lane, space, false) && !reaches(lane - 1, space, true) && !reaches(lane + 1, space, true))
                return false;
        }
    }
    return true;
}

void ParseTrackFile(SeqReader& in, TrackFileData& d)
{
    ReadDescription(in, d.header);
    d.optStart = in.ReadInt();
    d.optAccel = in.ReadInt();
    d.optDecel = in.ReadInt();
    d.optTop = in.ReadInt();
    d.optWear = in.ReadInt();
    d.lanes = ReadInRange(in, 1, vdata::kMaxLanes, "lane count outside 1..5");
    d.header.speedRows = ReadSpeedRows(in);
    d.rows = ReadInRange(in, 1, vdata::kMaxSpaces, "spaces per lane outside 1..600");

    vdata::FillAll(d.null, true);
    for (int lane = 1; lane <= d.lanes; ++lane) {
        for (int space = 1; space <= d.rows; ++space) {
            d.x[lane][space] = platform::CLng(in.ReadDouble());
            d.y[lane][space] = in.ReadLong();
            d.apex[lane][space] = in.ReadInt();
            d.maxSpeed[lane][space] = in.ReadInt();
            // A corner no speed can take holds every car before it for good.
            if (d.maxSpeed[lane][space] < 0)
                Corrupt(in, "a corner limit below 0");
            d.null[lane][space] = in.ReadBool();
            d.laneIndex[lane][space] = in.ReadInt();
            // Speeds are whole spaces, halves to even: a car that stops on a cell whose limit comes to no space
            // at all may only ever choose 0 MPH there, and holds the race for good. Null cells carry 0.
            if (!d.null[lane][space] && d.laneIndex[lane][space] > 0 && d.maxSpeed[lane][space] <= kLowestLimit)
                Corrupt(in, "a corner limit of 10 MPH or less");
            d.carAngle[lane][space] = in.ReadInt();
        }
    }
    if (!EverySpaceLeadsOn(d))
        Corrupt(in, "a space that leads nowhere");

    d.curveCount = ReadInRange(in, 0, vdata::kMaxApexCurves, "more than 30 apex groups");
    for (int g = 0; g < d.curveCount; ++g) {
        const int k = ReadInRange(in, 1, vdata::kMaxApexCurves, "apex group number outside 1..30");
        const int n = ReadInRange(in, 0, kMaxPairs, "more than 15 pairs in an apex group");
        for (int j = 1; j <= n; ++j) {
            d.apexTable[k][16 + j] = ReadInRange(in, 0, vdata::kMaxLanes, "apex lane outside the track");
            d.apexTable[k][32 + j] = ReadInRange(in, 0, vdata::kMaxSpaces, "apex space outside the track");
        }
    }

    d.podiumX = in.ReadDouble();
    d.podiumY = in.ReadLong();

    if (in.Eof())
        return;
    d.hasPit = true;
    d.pitEntry = ReadInRange(in, 0, vdata::kMaxSpaces, "pit entrance outside the track");
    d.pitExit = ReadInRange(in, 0, vdata::kMaxSpaces, "pit exit outside the track");

    if (in.Eof())
        return;
    d.setupName = in.ReadString(kLongestTrackSetupName);
    d.hasSetupName = true;
    if (in.Eof())
        return;
    for (int i = 0; i < 5; ++i)
        in.ReadInt();
    if (in.Eof())
        return;
    d.wearFactor = in.ReadDouble();
    // The factor is held as a 16-bit whole number; one too large for it is a damaged file (zero or
    // negative stands for 1).
    if (d.wearFactor > 0 && !platform::FitsInt16(platform::RoundHalfEven(d.wearFactor)))
        Corrupt(in, "wear factor out of range");
}

// Lane indexes that fall from lane 1 outward: the pit lane then lies at the other edge.
bool Descending(int s)
{
    return (LaneIndex(1, s) >= LaneIndex(2, s) || LaneIndex(1, s) == 0) && LaneIndex(2, s) >= LaneIndex(3, s);
}

// The first lane, scanning from `from` to `to`, whose lane index at s passes the test; `fallback` when none.
template <class Test>
int16_t ScanLanes(int s, int from, int to, int16_t fallback, Test test)
{
    const int step = from <= to ? 1 : -1;
    for (int lane = from;; lane += step) {
        if (test(LaneIndex(lane, s)))
            return static_cast<int16_t>(lane);
        if (lane == to)
            return fallback;
    }
}

void FindPitLanes()
{
    const auto isOne = [](int16_t li) { return li == 1; };
    const auto isReal = [](int16_t li) { return li > 0; };
    const int e = g_PitExitSpace;
    if (!Descending(e)) {
        g_PitExitLane = ScanLanes(e, 1, 5, 1, isOne);
        g_PitExitFirstLane = ScanLanes(e, 5, 1, 2, isReal);
    } else {
        g_PitExitLane = ScanLanes(e, 5, 1, 1, isOne);
        g_PitExitFirstLane = ScanLanes(e, 1, 5, 2, isReal);
    }
    const int s = g_PitEntrySpace;
    g_PitEntryLane = Descending(s) ? ScanLanes(s, 5, 1, 1, isOne) : ScanLanes(s, 1, 5, 1, isOne);
}

void NumberCorners()
{
    bool inCorner = false;
    int16_t n = 0;
    for (int s = 1; s <= vdata::kMaxSpaces; ++s) {
        bool corner = false;
        bool straight = false;
        for (int lane = 1; lane <= vdata::kMaxLanes; ++lane) {
            if (g_SpaceNull[lane][s])
                continue;
            corner = corner || g_SpaceMaxSpeed[lane][s] < 300;
            straight = straight || g_SpaceMaxSpeed[lane][s] > 300;
        }
        if (corner && !inCorner) {
            inCorner = true;
            ++n;
        }
        if (straight)
            inCorner = false;
        g_SpaceMark[s] = n;
    }
}

// The car file of recommended set-ups the track names, inside the tracks folder; "" when it names none.
QString SetupFileOf(const TrackFileData& d)
{
    if (!d.hasSetupName)
        return QString();
    // The name comes from the file: it may only name a car file inside the tracks folder.
    return platform::ResolveInFolder(g_TracksFolder, d.setupName + ".crs").value_or(QString());
}

void CommitTrack(const TrackFileData& d, const QString& path)
{
    const TrackHeader& h = d.header;
    g_TrackMiles = h.miles;
    g_TrackName = h.name;
    g_TrackCity = h.city;
    g_TrackCountry = h.country;
    g_TrackShortName = h.shortName;
    g_TrackOptStart = d.optStart;
    g_TrackOptAccel = d.optAccel;
    g_TrackOptDecel = d.optDecel;
    g_TrackOptTop = d.optTop;
    g_TrackOptWear = d.optWear;
    g_TrackOptDRM = 0;
    g_TrackLanes = d.lanes;
    g_LaneLimit = d.lanes;
    g_TrackLastLane = d.lanes;
    g_TrackSpeedRows = h.speedRows;
    g_TrackRows = d.rows;
    g_TrackSpaces = d.rows;

    for (int lane = 1; lane <= vdata::kMaxLanes; ++lane) {
        for (int s = 1; s <= vdata::kMaxSpaces; ++s) {
            g_SpaceX[lane][s] = d.x[lane][s];
            g_SpaceY[lane][s] = d.y[lane][s];
            g_SpaceApex[lane][s] = d.apex[lane][s];
            g_SpaceMaxSpeed[lane][s] = d.maxSpeed[lane][s];
            g_SpaceNull[lane][s] = d.null[lane][s];
            g_SpaceLaneIndex[lane][s] = d.laneIndex[lane][s];
            // The dry copy follows every cell, so the wet switch never revives a corner of the last track.
            g_SpaceMaxSpeedDry[lane][s] = d.maxSpeed[lane][s];
            if (lane <= d.lanes && s <= d.rows)
                g_SpaceCarAngle[lane][s] = QString::number(d.carAngle[lane][s]);
        }
    }
    g_ApexCurveCount = d.curveCount;
    g_ApexTable = d.apexTable;
    g_PodiumX = d.podiumX;
    g_PodiumY = d.podiumY;

    g_PitEntrySpace = 0;
    g_PitExitSpace = 0;
    g_PitEntryLane = 1;
    g_PitExitLane = 1;
    g_PitExitFirstLane = 2;
    if (d.hasPit) {
        g_PitEntrySpace = d.pitEntry;
        g_PitExitSpace = d.pitExit;
        FindPitLanes();
    }

    g_TrackSetupFile = SetupFileOf(d);

    if (g_LoadOptimumSetup && g_optimumSetupHook && g_storedSetupsScopes == 0) {
        QString trackFile = path;
        g_optimumSetupHook(trackFile, 0, 0);
    }
    NumberCorners();
    g_TrackWearFactorValue = d.wearFactor > 0.0 ? d.wearFactor : 1.0;
    g_TrackWearFactor = platform::CInt(g_TrackWearFactorValue);
    g_TrackPictureFile = TrackPictureName(path);
    g_TrackFileName = path;
}

}  // namespace

QString FitShortName(const QString& shortName)
{
    return platform::LeftWhole(shortName, 6).leftJustified(6, ' ');
}

QString TrackPictureName(const QString& trackFile)
{
    return platform::FindCaseInsensitive(platform::ChangeExtension(trackFile, ".gif"));
}

TrackHeader ReadTrackHeader(const QString& path)
{
    SeqReader in(path, kMaxTrackFileBytes);
    TrackHeader h;
    ReadDescription(in, h);
    in.Skip(6);
    h.speedRows = ReadSpeedRows(in);
    return h;
}

QString ReadTrackSetupFile(const QString& path)
{
    SeqReader in(path, kMaxTrackFileBytes);
    auto data = std::make_unique<TrackFileData>();
    ParseTrackFile(in, *data);
    return SetupFileOf(*data);
}

void LoadTrackModelFrom(SeqReader& in, const QString& path)
{
    auto data = std::make_unique<TrackFileData>();
    ParseTrackFile(in, *data);
    CommitTrack(*data, path);
}

void SetOptimumSetupHook(OptimumSetupHook hook) { g_optimumSetupHook = hook; }

StoredSetupsScope::StoredSetupsScope() { ++g_storedSetupsScopes; }

StoredSetupsScope::~StoredSetupsScope() { --g_storedSetupsScopes; }

bool LoadTrackModel(const QString& path)
{
    g_LoadError = false;
    try {
        SeqReader in(path, kMaxTrackFileBytes);
        LoadTrackModelFrom(in, path);
        return true;
    } catch (const FileError& e) {
        ReportFileError(static_cast<int16_t>(e.Number()), path);
        g_LoadError = true;
        return false;
    }
}

namespace {

// The first place of every cell in the apex table, as a scan in table order finds it: curve * 16 + entry, 0 on
// none. The empty entries are cell (0, 0) and are found like any other, as the scan finds them.
struct ApexIndex {
    vdata::LaneSpace<uint16_t> place{};
    ApexTable builtFrom{};
    bool built = false;
    bool usable = false;  // every stored place lies on the track's grid
    int scopes = 0;
};

ApexIndex& TheApexIndex()
{
    static ApexIndex index;
    return index;
}

void ScanApexTable(int16_t lane, int16_t space, int16_t& curve, int16_t& entry)
{
    for (int c = 1; c <= vdata::kMaxApexCurves; ++c) {
        for (int j = 1; j <= kMaxPairs; ++j) {
            if (g_ApexTable[c][32 + j] == space && g_ApexTable[c][16 + j] == lane) {
                curve = static_cast<int16_t>(c);
                entry = static_cast<int16_t>(j);
                return;
            }
        }
    }
}

// The contents of the cells that a memo stamp stands for. Two are kept: with the weather on, the limits switch
// between the dry and the wet ones from car to car.
struct CellsSnapshot {
    uint32_t stamp = 0;
    int spaces = -1;
    int laneLimit = -1, lastLane = -1;
    vdata::LaneSpace<int16_t> maxSpeed{}, laneIndex{}, apex{};
    vdata::LaneSpace<bool> null{};
};

struct CellStamps {
    CellsSnapshot kept[2];
    int current = 0;
    uint32_t lastStamp = 0;
};

CellStamps& TheCellStamps()
{
    static CellStamps stamps;
    return stamps;
}

bool SameCells(const CellsSnapshot& k)
{
    const int n = g_TrackSpaces;
    if (k.stamp == 0 || k.spaces != n || k.laneLimit != g_LaneLimit || k.lastLane != g_TrackLastLane)
        return false;
    const auto rows = [n](const auto& a, const auto& b) {
        for (int lane = 0; lane <= vdata::kMaxLanes; ++lane) {
            if (!std::equal(a[lane].begin(), a[lane].begin() + n + 1, b[lane].begin()))
                return false;
        }
        return true;
    };
    return rows(k.maxSpeed, g_SpaceMaxSpeed) && rows(k.null, g_SpaceNull) && rows(k.laneIndex, g_SpaceLaneIndex) &&
           rows(k.apex, g_SpaceApex);
}

// Finds the stamp of the cells as they are now, or gives them a new one in place of the older snapshot.
void StampCells()
{
    CellStamps& s = TheCellStamps();
    if (g_TrackSpaces < 1 || g_TrackSpaces > vdata::kMaxSpaces) {
        detail::cellsStamp = 0;
        return;
    }
    if (!SameCells(s.kept[s.current])) {
        s.current = 1 - s.current;
        CellsSnapshot& k = s.kept[s.current];
        if (!SameCells(k)) {
            k.stamp = ++s.lastStamp;
            k.spaces = g_TrackSpaces;
            k.laneLimit = g_LaneLimit;
            k.lastLane = g_TrackLastLane;
            k.maxSpeed = g_SpaceMaxSpeed;
            k.null = g_SpaceNull;
            k.laneIndex = g_SpaceLaneIndex;
            k.apex = g_SpaceApex;
        }
    }
    detail::cellsStamp = s.kept[s.current].stamp;
}

}  // namespace

ApexLookupScope::ApexLookupScope()
{
    ApexIndex& index = TheApexIndex();
    if (index.scopes++ > 0)
        return;
    StampCells();
    if (index.built && index.builtFrom == g_ApexTable)
        return;
    vdata::FillAll(index.place, uint16_t{0});
    index.usable = true;
    for (int c = vdata::kMaxApexCurves; c >= 1; --c) {
        for (int j = kMaxPairs; j >= 1; --j) {
            const int lane = g_ApexTable[c][16 + j];
            const int space = g_ApexTable[c][32 + j];
            if (InTable(lane, space))
                index.place[lane][space] = static_cast<uint16_t>(c * 16 + j);
            else
                index.usable = false;
        }
    }
    index.builtFrom = g_ApexTable;
    index.built = true;
}

ApexLookupScope::~ApexLookupScope()
{
    if (--TheApexIndex().scopes == 0)
        detail::cellsStamp = 0;
}

void FindApexEntry(int16_t lane, int16_t space, int16_t& curve, int16_t& entry)
{
    curve = 0;
    entry = 0;
    const ApexIndex& index = TheApexIndex();
    if (index.scopes == 0 || !index.usable) {
        ScanApexTable(lane, space, curve, entry);
        return;
    }
    if (!InTable(lane, space))
        return;
    const int place = index.place[lane][space];
    curve = static_cast<int16_t>(place / 16);
    entry = static_cast<int16_t>(place % 16);
}

void GetNextSpace(int16_t car, bool& isStraight, int16_t& space, int16_t& lane, int16_t& cornerLimit)
{
    isStraight = false;
    cornerLimit = 0;
    const int carLane = g_CarLane[car];
    const int carSpace = g_CarSpace[car];
    bool straightOn = g_CarApexCurve[car] == 0;
    if (!straightOn) {
        int16_t c = 0;
        FindApexEntry(static_cast<int16_t>(carLane), static_cast<int16_t>(carSpace), c, g_SpaceKind);
        const int j = g_SpaceKind;
        if (c == 0) {
            lane = 0;
            space = 0;
        } else if (j >= kMaxPairs) {
            // The table holds no entry after the 15th: the line ends there and the car goes straight on.
            straightOn = true;
        } else {
            lane = g_ApexTable[c][16 + j + 1];
            space = g_ApexTable[c][32 + j + 1];
        }
    }
    if (straightOn) {
        lane = static_cast<int16_t>(carLane);
        int s = Wrap(carSpace + 1);
        for (int skipped = 0; skipped < 2 && IsNull(lane, s); ++skipped)
            s = Wrap(s + 1);
        space = static_cast<int16_t>(s);
    }
    isStraight = MaxSpeed(lane, space) == 999 && !IsNull(lane, space);
    cornerLimit = MaxSpeed(lane, space);
}

namespace {

// The inner lane of a corner space stays open for the next 15 spaces (or closes only at the next one).
bool InnerLaneOpenAhead(int lane, int p)
{
    if (MaxSpeed(lane, p) > 300)
        return true;
    int inner = lane;
    for (int k = 1; k <= vdata::kMaxLanes; ++k) {
        if (LaneIndex(k, p) == LaneIndex(lane, p) - 1) {
            inner = k;
            break;
        }
    }
    for (int d = 1; d <= 15; ++d) {
        const int s = Wrap(p + d);
        const int16_t li = LaneIndex(inner, s);
        if (li <= 0)
            continue;
        if (IsNull(inner, s))
            return d < 2;
        if (MaxSpeed(inner, s) > 300)
            return true;
    }
    return true;
}

bool NullSpaceAhead(int lane, int p)
{
    const bool open = InnerLaneOpenAhead(lane, p);
    if (MaxSpeed(lane, p) >= 300)
        return false;
    const int before = p - 1 < 1 ? g_TrackSpaces : p - 1;
    for (int k = 1; k <= vdata::kMaxLanes; ++k) {
        if (!IsNull(k, before) && MaxSpeed(k, before) > 300 && !open)
            return true;
    }
    return false;
}

CellMemo<bool> innerLaneMemo, nullSpaceMemo;

}  // namespace

void ScanInnerLaneAhead(bool& result)
{
    const int car = g_CurrentCar;
    const int lane = g_CarLane[car];
    const int p = g_CarSpace[car];
    result = innerLaneMemo.Get(lane, p, [&] { return InnerLaneOpenAhead(lane, p); });
}

bool NullSpaceAheadOf(int lane, int space) { return NullSpaceAhead(lane, space); }

void CheckNullSpaceAhead()
{
    const int car = g_CurrentCar;
    const int lane = g_CarLane[car];
    const int p = g_CarSpace[car];
    g_NullSpaceAhead = nullSpaceMemo.Get(lane, p, [&] { return NullSpaceAhead(lane, p); });
}

void ApplyTrackCondition(int16_t car)
{
    if (!g_WeatherOn)
        return;
    const bool dry = g_TrackCondition == "Dry";
    const bool suits = dry != g_CarRainTyres[car];
    const int spaces = std::min<int>(g_TrackSpaces, vdata::kMaxSpaces);
    for (int lane = 1; lane <= vdata::kMaxLanes; ++lane) {
        for (int s = 1; s <= spaces; ++s) {
            const int16_t dryLimit = g_SpaceMaxSpeedDry[lane][s];
            if (dryLimit < 300)
                g_SpaceMaxSpeed[lane][s] = static_cast<int16_t>(suits ? dryLimit : dryLimit - 20);
        }
    }
    if (TheApexIndex().scopes > 0)
        StampCells();
}
