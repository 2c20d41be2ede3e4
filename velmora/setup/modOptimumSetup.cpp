#include "velmora/setup/modOptimumSetup.h"

#include <algorithm>
#include <array>

#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Random.h"
#include "platform/SeqFile.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/setup/modDesignPoints.h"

using platform::FileError;
using platform::SeqReader;

namespace {

bool MayWrite(int car, SetupTargets targets)
{
    return targets == SetupTargets::AllCars || g_CarIsComputer[car];
}

// The track's car file, read whole cars at a time; false when it cannot be opened.
bool ReadTrackCarFile(const QString& path, SetupTargets targets)
{
    try {
        SeqReader in(path, kMaxCarFileBytes);
        const CarFileHead head = ReadCarFileHead(in);
        g_SetupPoints = head.points;
        const int cars = std::min<int>(head.listed, kMaxCarFileCars);
        int read = 0;
        try {
            for (int n = 1; n <= cars && !in.Eof(); ++n) {
                const CarRecord record = ReadCarSetupLine(in);
                read = n;
                if (!MayWrite(n, targets))
                    continue;
                CarRecord kept = record;
                kept.rainTyres = g_CarRainTyres[n];
                kept.ToCar(n);
            }
        } catch (const FileError&) {
            // A damaged line ends the reading: the cars before it have their set-ups, the rest keep theirs.
        }
        // The field is the cars the file gave, whatever count it states: a missing line gives no car.
        if (targets == SetupTargets::AllCars)
            g_CarFileCount = static_cast<int16_t>(read);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

// Line 2 of the track file for every car the call may write; false when the file cannot be read.
bool ReadTrackRecommendation(const QString& trackFile, SetupTargets targets)
{
    std::array<int16_t, 5> v{};
    try {
        SeqReader in(trackFile, kMaxTrackFileBytes);
        in.Skip(5);
        for (int16_t& value : v)
            in >> value;
    } catch (const FileError&) {
        return false;
    }
    g_TrackOptStart = v[0];
    g_TrackOptAccel = v[1];
    g_TrackOptDecel = v[2];
    g_TrackOptTop = v[3];
    g_TrackOptWear = v[4];
    g_TrackOptDRM = 0;
    for (int n = 1; n <= vdata::kMaxCars; ++n) {
        if (!MayWrite(n, targets))
            continue;
        g_CarStartSpeed[n] = g_TrackOptStart;
        g_CarAccel[n] = g_TrackOptAccel;
        g_CarDecel[n] = g_TrackOptDecel;
        g_CarTopSpeed[n] = g_TrackOptTop;
        g_CarWearPerLap[n] = g_TrackOptWear;
        g_CarDRM[n] = g_TrackOptDRM;
        g_CarPitStrategy[n] = 0;
        g_CarProfileA[n] = 0;
        g_CarProfileB[n] = 0;
    }
    return true;
}

// One step down for one of the settings above its mark and one step up for one of those at or below it.
void VaryCar(int n)
{
    struct Setting {
        int16_t& value;
        int16_t mark;
        int16_t step;
    };
    std::array<Setting, 5> settings{{{g_CarStartSpeed[n], 40, 20},
                                     {g_CarAccel[n], 40, 20},
                                     {g_CarDecel[n], 40, 20},
                                     {g_CarTopSpeed[n], 160, 20},
                                     {g_CarWearPerLap[n], 6, 1}}};
    std::array<bool, 5> marked{};
    int k = 0;
    for (int i = 0; i < 5; ++i) {
        marked[i] = settings[i].value > settings[i].mark;
        k += marked[i] ? 1 : 0;
    }
    if (k == 5)
        return;
    // The a-th of the settings whose mark equals `wanted`.
    auto nth = [&](int a, bool wanted) -> Setting* {
        for (int i = 0; i < 5; ++i)
            if (marked[i] == wanted && --a == 0)
                return &settings[i];
        return nullptr;
    };
    const int a = static_cast<int>(platform::Int(k * platform::Rnd() + 1));
    if (Setting* s = nth(a, true))
        s->value = static_cast<int16_t>(s->value - s->step);
    const int b = static_cast<int>(platform::Int((5 - k) * platform::Rnd() + 1));
    if (Setting* s = nth(b, false))
        s->value = static_cast<int16_t>(s->value + s->step);
}

// Lowers the car's dearest setting one step at a time until the car costs no more than the points in force;
// false when it already fitted. The die-roll modifier is left alone: the recommendation never sets one.
bool FitToPoints(int n)
{
    constexpr PricedItem kItems[] = {PricedItem::StartSpeed, PricedItem::Accel, PricedItem::Decel,
                                     PricedItem::TopSpeed, PricedItem::WearPerLap};
    bool lowered = false;
    while (CarDesignPoints(n) > g_SetupPoints) {
        const PricedItem* dearest = nullptr;
        for (const PricedItem& item : kItems)
            if (ItemPosition(item, CarItemValue(n, item)) > 0 &&
                (!dearest || ItemCost(item, CarItemValue(n, item)) > ItemCost(*dearest, CarItemValue(n, *dearest))))
                dearest = &item;
        if (!dearest)
            break;
        SetCarItemValue(n, *dearest, ItemValues(*dearest)[ItemPosition(*dearest, CarItemValue(n, *dearest)) - 1]);
        lowered = true;
    }
    return lowered;
}

// A recommendation dearer than the design points in force would leave cars the car set-up cannot accept: each
// car is brought within the points, and the player is told once.
void FitCarsToPoints(SetupTargets targets)
{
    if (g_SetupPoints <= 0)
        return;  // no points set yet (a fresh state): nothing to fit to
    int dearest = 0;
    bool lowered = false;
    for (int n = 1; n <= vdata::kMaxCars; ++n) {
        if (!MayWrite(n, targets))
            continue;
        dearest = std::max(dearest, CarDesignPoints(n));
        lowered = FitToPoints(n) || lowered;
    }
    if (lowered)
        platform::MsgBox(QString("The recommended setup for this track costs %1 design points, but only %2 are "
                                 "allowed.  The cars have been set up as close to it as %2 points allow.")
                             .arg(dearest)
                             .arg(g_SetupPoints),
                         platform::vbInformation, "Recommended Setup");
}

}  // namespace

void ApplyTrackSetups(const QString& trackFile, const QString& trackCarFile, bool noRandomize, bool includeHumans,
                      SetupTargets targets)
{
    const bool fromCarFile = !trackCarFile.isEmpty() && ReadTrackCarFile(trackCarFile, targets);
    if (!fromCarFile && !ReadTrackRecommendation(trackFile, targets))
        return;
    if (!noRandomize && g_RandomizeOptimumSetup) {
        for (int n = 1; n <= vdata::kMaxCars; ++n)
            if (g_CarIsComputer[n] || includeHumans)
                VaryCar(n);
    }
    FitCarsToPoints(targets);
}

// The track loader's call: the car file named by the track just loaded.
void LoadOptimumSetup(QString& trackFile, int16_t noRandomize, int16_t includeHumans)
{
    ApplyTrackSetups(trackFile, g_TrackSetupFile, noRandomize != 0, includeHumans != 0, SetupTargets::AllCars);
}
