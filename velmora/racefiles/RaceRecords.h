#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <type_traits>
#include <utility>

#include "platform/SeqFile.h"
#include "velmora/racefiles/RaceImage.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/tables/ResultTableFile.h"

// The records of the race files, each written down once for both directions: a record is a function of an
// "io" that is either a RecordWriter (every item becomes text on one line) or a RecordReader (every item is read
// back into the same place). So a reader consumes exactly what its writer wrote.

namespace racefiles {

// The highlight lines a race file may hold, and the longest of them (RaceBounds.h): more, or a longer one, is damage.
inline constexpr int kMaxHighlightLines = vdata::kMaxHighlightLines;
inline constexpr int kMaxHighlightLength = vdata::kMaxHighlightLength;

// A race file without its highlights: the race state, the set-up of 40 cars with the longest names and picture
// paths, 101 laps of four tables of 40 numbers and the result tables, every number at its longest text. The
// longest race state written (TheLongestRaceSavesAndLoadsBack) is 431 KB.
inline constexpr qsizetype kMaxRaceStateBytes = qsizetype(1) << 20;
// The longest highlight line a race posts in a file: in quotes, with its line end.
inline constexpr qsizetype kMaxHighlightLineBytes = vdata::kMaxHighlightBytes + 4;
// The largest race file: the race state and the most highlight lines of the longest a race posts (88 MB). A
// larger one is damaged, and is refused before it is read; the writers refuse to write one (HoldToRaceFileBounds).
inline constexpr qsizetype kMaxRaceFileBytes = kMaxRaceStateBytes + kMaxHighlightLines * kMaxHighlightLineBytes;

// A highlight line of a race file; one longer than any a race posts is refused.
inline QString ReadHighlightLine(platform::SeqReader& in) { return in.ReadString(kMaxHighlightLength); }

// Adds a highlight line read from a race file to those read before it; one past kMaxHighlightLines is refused.
inline void KeepHighlightLine(const platform::SeqReader& in, QStringList& highlights, const QString& line)
{
    if (highlights.size() >= kMaxHighlightLines)
        throw platform::FileError(platform::kErrOverflow, in.Path(), "more highlight lines than any race posts");
    highlights << line;
}

// A race file is written only as its readers take it back: no larger than they read, no name longer than a name
// box holds and no more or longer highlights than a race posts. What goes past them throws FileError 6 before the
// file is closed, so the save fails as a full disk would and the old file stays.
inline void RefuseUnreadable(const platform::SeqWriter& out, const char* what)
{
    throw platform::FileError(platform::kErrOverflow, out.Path(), QString("more than its readers take: ") + what);
}
inline void HoldToRaceFileBounds(platform::SeqWriter& out, const QStringList& highlights)
{
    out.LimitTo(kMaxRaceFileBytes);
    if (highlights.size() > kMaxHighlightLines)
        RefuseUnreadable(out, "highlight lines");
    for (const QString& line : highlights) {
        if (line.size() > kMaxHighlightLength)
            RefuseUnreadable(out, "a highlight line");
    }
}

// A driver's or a team's name: read no longer than a name box holds.
struct Name {
    QString& text;
};

// A car's picture path, stored relative to the cars folder.
struct Picture {
    QString& path;
};
// Items written as a fixed value and read and dropped.
struct Zeros {
    int count;
};
struct Blanks {
    int count;
};
struct Label {
    const char* text;
};
// An item written from a variable and read and dropped (the variable keeps the value in force).
struct Dropped {
    int16_t& value;
};

class RecordWriter {
public:
    explicit RecordWriter(platform::SeqWriter& out) : m_out(out) {}
    static constexpr bool kReading = false;

    template <class... T>
    void Line(T&&... items)
    {
        m_line.clear();
        (Add(items), ...);
        End();
    }
    // One line of the values at(first) .. at(last).
    template <class F>
    void Values(int first, int last, F at)
    {
        m_line.clear();
        for (int i = first; i <= last; ++i)
            Add(at(i));
        End();
    }
    void ResultTables(ResultRows&) { WriteResultTableSection(m_out); }
    platform::SeqWriter& Out() { return m_out; }

private:
    template <class T>
    void Add(const T& value)
    {
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            // A race state holds some sixteen thousand numbers and is written after every phase: they go
            // straight into the line, in the same text a file item of that number has.
            char buf[64];
            std::to_chars_result res;
            if constexpr (std::is_floating_point_v<T>)
                res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value));
            else
                res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
            std::replace(buf, res.ptr, 'e', 'E');
            if (!m_line.isEmpty())
                m_line += ',';
            m_line += QLatin1StringView(buf, res.ptr - buf);
        } else {
            Append(platform::SeqItem(value).Text());
        }
    }
    void Add(const Picture& p) { Append(platform::SeqWriter::Quote(CarPictureItem(p.path))); }
    void Add(const Zeros& z)
    {
        for (int i = 0; i < z.count; ++i)
            Append(QStringLiteral("0"));
    }
    void Add(const Blanks& b)
    {
        for (int i = 0; i < b.count; ++i)
            Append(QStringLiteral("\" \""));
    }
    void Add(const Label& l) { Append(platform::SeqWriter::Quote(QString::fromLatin1(l.text))); }
    void Add(const Dropped& d) { Add(d.value); }
    void Add(const Name& n)
    {
        if (n.text.size() > kMaxNameLength)
            RefuseUnreadable(m_out, "a name");
        Add(n.text);
    }
    void Append(const QString& item)
    {
        if (!m_line.isEmpty())
            m_line += ',';
        m_line += item;
    }
    void End() { m_out.Print(m_line); }

    platform::SeqWriter& m_out;
    QString m_line;
};

class RecordReader {
public:
    explicit RecordReader(platform::SeqReader& in) : m_in(in) {}
    static constexpr bool kReading = true;

    template <class... T>
    void Line(T&&... items)
    {
        (Get(items), ...);
    }
    template <class F>
    void Values(int first, int last, F at)
    {
        for (int i = first; i <= last; ++i)
            Get(at(i));
    }
    void ResultTables(ResultRows& rows) { rows = ReadResultTableSection(m_in); }
    platform::SeqReader& In() { return m_in; }

private:
    template <class T>
    void Get(T& value)
    {
        m_in >> value;
    }
    // Non-const, so that these win over the template for the record's own item types.
    void Get(Picture& p) { p.path = CarPicturePath(m_in.ReadString()); }
    void Get(Zeros& z) { m_in.Skip(z.count); }
    void Get(Blanks& b) { m_in.Skip(b.count); }
    void Get(Label&) { m_in.Skip(); }
    void Get(Dropped&) { m_in.ReadInt(); }
    void Get(Name& n) { n.text = m_in.ReadString(kMaxNameLength); }

    platform::SeqReader& m_in;
};

// One line of cars 1..40 of a per-car array.
template <class IO, class A>
void CarsLine(IO& io, A& values)
{
    io.Values(1, vdata::kMaxCars, [&values](int car) -> auto& { return values[car]; });
}

// WeatherLine (6 items).
template <class IO>
void WeatherLine(IO& io, RaceImage& s)
{
    io.Line(s.g_WeatherOn, s.g_WeatherCycles, s.g_WeatherValue, s.g_WeatherValuePrev, s.g_TrackCondition,
            s.g_WeatherRollSpace);
}

// Items 1..20 of RaceCarRecord and SavedCarRecord: the car's set-up; then the record's own tail.
enum class CarRecordKind { Race, Saved };
template <class IO>
void CarRecordLine(IO& io, RaceImage& s, int k, CarRecordKind kind)
{
    const auto head = [&](auto&&... tail) {
        io.Line(s.g_CarStartSpeed[k], s.g_CarAccel[k], s.g_CarDecel[k], s.g_CarTopSpeed[k], s.g_CarWearPerLap[k],
                s.g_CarIsComputer[k], s.g_CarExtraProfile[k], s.g_CarRaceProfile[k], s.g_CarLapProfile[k],
                Picture{s.g_CarGraphic[k]}, Name{s.g_DriverName[k]}, s.g_CarDRM[k], Name{s.g_CarTeam[k]},
                s.g_RiskStartSpeed[k], s.g_RiskCornering[k], s.g_RiskDecel[k], s.g_RiskCollisionAvoid[k],
                s.g_RiskAccel[k], s.g_RiskTopSpeed[k], s.g_CarRainTyres[k], std::forward<decltype(tail)>(tail)...);
    };
    if (kind == CarRecordKind::Race)
        head(Zeros{9}, Blanks{10});
    else
        head(Zeros{3}, s.g_CarBaseStart[k], s.g_CarBaseAccel[k], s.g_CarBaseDecel[k], s.g_CarBaseTopSpeed[k],
             s.g_CarBaseWearPerLap[k], s.g_CarBaseDRM[k], Zeros{10}, Blanks{10});
}

// CarRaceStateRecord (25 items) of index k; item 8 is the car at running position k.
template <class IO>
void CarRaceStateRecord(IO& io, RaceImage& s, int k)
{
    io.Line(s.g_CarEngineDamage[k], s.g_CarBrakeDamage[k], s.g_CarAvgSpeedTurns[k], s.g_CarAvgSpeed[k],
            s.g_CarStatus[k], s.g_CarLap[k], s.g_CarOutOfRace[k], s.g_RunningOrder[k], s.g_CarSlipTarget[k],
            s.g_CarProgress[k], s.g_CarLane[k], s.g_CarSpace[k], s.g_CarWearsLeft[k], s.g_CarPrevSpeed[k],
            s.g_CarApexCurve[k], s.g_CarApexLimit[k], s.g_CarApexEntrySpeed[k], s.g_CarCornerCheckMark[k],
            s.g_CarApexEntered[k], s.g_CarCornerLimitHeld[k], s.g_CarSpeed[k], s.g_CarCornerExcessPaid[k],
            s.g_CarApexBonusUsed[k], s.g_CarLapTurns[k], s.g_CarMoves[k]);
}

// The two point-structure lines.
template <class IO>
void PointStructureLines(IO& io, RaceImage& s)
{
    CarsLine(io, s.g_PointStructure);
    io.Line(s.g_PolePoints, s.g_LeadLapPoints, s.g_FastLapPoints, s.g_LeadMostPoints);
}

// The leader's space history: the count, then entries 1..100 in five lines of 20.
template <class IO>
void LeaderHistoryLines(IO& io, RaceImage& s)
{
    io.Line(s.g_LeaderHistoryCount);
    for (int row = 0; row < 5; ++row)
        io.Values(20 * row + 1, 20 * row + 20, [&s](int i) -> auto& { return s.g_LeaderSpaceHistory[i]; });
}

// The eleven pit-table lines: field f of rows 1..40.
template <class IO>
void PitTableLines(IO& io, RaceImage& s)
{
    for (int f = 0; f <= 10; ++f)
        io.Values(1, vdata::kMaxCars, [&s, f](int row) -> auto& { return s.g_PitTable[row][f]; });
}

// The 40 lane-and-space lines of the occupancy grid.
template <class IO>
void OccupancyLines(IO& io, RaceImage& s)
{
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        io.Line(s.occupiedLane[car], s.occupiedSpace[car]);
}

// The lap-by-lap tables, three lines a lap, then the wear lines.
template <class IO>
void LapLines(IO& io, RaceImage& s)
{
    for (int lap = 0; lap <= vdata::kMaxLaps; ++lap) {
        CarsLine(io, s.g_LapOrder[lap]);
        CarsLine(io, s.g_LapInterval[lap]);
        CarsLine(io, s.g_LapSpeed[lap]);
    }
    for (int lap = 0; lap <= vdata::kMaxLaps; ++lap)
        CarsLine(io, s.g_LapWearUsed[lap]);
}

}  // namespace racefiles
