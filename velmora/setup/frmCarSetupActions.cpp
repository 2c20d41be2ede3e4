// The car setup dialog's commands on whole car files and many cars at once: loading and saving, the team
// file, copying a set-up or a driver profile, randomising, and the track's recommended set-ups.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/FileError.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/setup/frmCarSetup.h"
#include "velmora/setup/SetupControls.h"
#include "velmora/setup/frmRaceSetup.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/setup/modDesignPoints.h"
#include "velmora/setup/modOptimumSetup.h"

namespace {

constexpr PricedItem kSetupItems[] = {PricedItem::StartSpeed, PricedItem::Accel,      PricedItem::Decel,
                                      PricedItem::TopSpeed,   PricedItem::WearPerLap, PricedItem::DRM};

// One setting moved a step at a time towards the maximum, within its own floor and cap.
struct Step {
    PerCar<int16_t>& values;
    int16_t step;
    int16_t limit;
};

}  // namespace

void frmCarSetup::SyncMaxPoints()
{
    m_MaxPoints = g_SetupPoints;
    MaxDesignPoints->setText(QString::number(m_MaxPoints));
}

// ---- car files ----

void frmCarSetup::Command2_Click()
{
    g_LoadError = false;
    const auto chosen = cdLoadCars.Show(false);
    if (!chosen) {
        ShowFirstCar();
        return;
    }
    g_FilePath = *chosen;
    if (!LoadCarFile(g_FilePath))
        return;  // reported; Cancel still puts back whatever a damaged file changed
    m_MaxPoints = g_SetupPoints;
    SetStatusText();
    ShowFirstCar();
}

void frmCarSetup::mnuFileLoadCarFile_Click()
{
    Command2_Click();
    MaxDesignPoints->setText(QString::number(g_SetupPoints));
    // The race setup dialog shows the points only while it is open; otherwise the shared value is all there is.
    if (platform::IsLoaded<frmRaceSetup>())
        platform::Form<frmRaceSetup>().ShowSetupPoints(g_SetupPoints);
    g_CarCount = g_CarFileCount;
    FillCarList(g_CarCount);
    ShowCar(1);
}

void frmCarSetup::Command3_Click()
{
    const auto chosen = cdSaveCarFile.Show(true);
    if (!chosen) {
        ShowFirstCar();
        return;
    }
    g_FilePath = *chosen;
    SaveCarFile(g_FilePath);
    SetStatusText();
    ShowFirstCar();
}

void frmCarSetup::mnuSaveCarFile_Click() { Command3_Click(); }

void frmCarSetup::mnuChgTeamFile_Click()
{
    const auto chosen = cdLoadTmsFile.Show(false);
    if (!chosen) {
        g_DialogChoice = "Cancel";
        return;
    }
    FillTeamList(cmbTeams, *chosen);
    cmbCurrentCar_Click();
}

// ---- copying ----

void frmCarSetup::CopySetupTo(const std::function<bool(int)>& wanted)
{
    const int s = ShownCar();
    if (s == 0)
        return;
    for (int n = 1; n <= vdata::kMaxCars; ++n)
        if (n != s && wanted(n))
            for (PricedItem item : kSetupItems)
                SetCarItemValue(n, item, CarItemValue(s, item));
}

void frmCarSetup::Command6_Click()
{
    CountDesignPoints();
    CopySetupTo([](int) { return true; });
}

void frmCarSetup::mnuCSActionsCopyAll_Click()
{
    Command6_Click();
    cmbCurrentCar_Click();
}

void frmCarSetup::mnuCSActionsCopyAllAIOnly_Click()
{
    CountDesignPoints();
    CopySetupTo([](int n) { return g_CarIsComputer[n]; });
    cmbCurrentCar_Click();
}

void frmCarSetup::mnuActionsCopyDriverProfile_Click()
{
    const int s = ShownCar();
    for (int n = 1; s > 0 && n <= vdata::kMaxCars; ++n) {
        if (n == s)
            continue;
        g_CarPitStrategy[n] = g_CarPitStrategy[s];
        g_CarRaceProfile[n] = g_CarRaceProfile[s];
        g_CarLapProfile[n] = g_CarLapProfile[s];
        g_RiskStartSpeed[n] = g_RiskStartSpeed[s];
        g_RiskCornering[n] = g_RiskCornering[s];
        g_RiskDecel[n] = g_RiskDecel[s];
        g_RiskCollisionAvoid[n] = g_RiskCollisionAvoid[s];
        g_RiskAccel[n] = g_RiskAccel[s];
        g_RiskTopSpeed[n] = g_RiskTopSpeed[s];
        g_CarProfileA[n] = g_CarProfileA[s];
        g_CarProfileB[n] = g_CarProfileB[s];
    }
    cmbCurrentCar_Click();
}

// ---- randomising ----

void frmCarSetup::RandomizeSetups(bool humansToo)
{
    platform::Randomize();
    m_BulkUpdate = true;
    auto pick = [](std::initializer_list<int16_t> values) {
        return values.begin()[platform::RandomInt(static_cast<int>(values.size())) - 1];
    };
    for (int n = 1; n <= g_CarFileCount; ++n) {
        if (!humansToo && !g_CarIsComputer[n])
            continue;
        // A car the list does not offer (after a load through the button) is set up without being shown.
        const bool listed = cmbCurrentCar->findText(QString::number(n)) >= 0;
        if (listed)
            ShowCar(n);
        g_CarAccel[n] = pick({40, 60});
        g_CarDecel[n] = pick({40, 60});
        g_CarTopSpeed[n] = pick({160, 180});
        g_CarWearPerLap[n] = pick({5, 6, 7});
        g_CarStartSpeed[n] = pick({40, 60, 80});
        g_CarDRM[n] = 0;
        for (auto* risk : {&g_RiskStartSpeed, &g_RiskCornering, &g_RiskDecel, &g_RiskCollisionAvoid, &g_RiskAccel,
                           &g_RiskTopSpeed})
            (*risk)[n] = 0;
        if (humansToo) {
            g_CarPitStrategy[n] = 0;
            g_CarProfileA[n] = 0;
            g_CarProfileB[n] = 0;
        } else {
            g_CarRainTyres[n] = false;
        }
        // Every step moves the price by one point, so both passes stop on the maximum when the range allows.
        const Step down[] = {{g_CarStartSpeed, -20, 40}, {g_CarWearPerLap, -1, 4}, {g_CarTopSpeed, -20, 140},
                             {g_CarDecel, -20, 40},      {g_CarAccel, -20, 40}};
        for (const Step& s : down)
            while (CarDesignPoints(n) > m_MaxPoints && s.values[n] + s.step >= s.limit)
                s.values[n] = static_cast<int16_t>(s.values[n] + s.step);
        const Step up[] = {{g_CarAccel, 20, 80}, {g_CarDecel, 20, 80}, {g_CarTopSpeed, 20, 180},
                           {g_CarWearPerLap, 1, 8}, {g_CarStartSpeed, 20, 80}};
        for (const Step& s : up)
            while (CarDesignPoints(n) < m_MaxPoints && s.values[n] + s.step <= s.limit)
                s.values[n] = static_cast<int16_t>(s.values[n] + s.step);
        if (listed)
            CountDesignPoints();
    }
    if (humansToo)
        cmbCurrentCar_Click();
    m_BulkUpdate = false;
    if (g_CarSetupStartCar == 0)
        ShowFirstCar();
}

void frmCarSetup::Command5_Click() { RandomizeSetups(false); }

void frmCarSetup::mnuCSActionsRandomize_Click()
{
    Command5_Click();
    cmbCurrentCar_Click();
}

void frmCarSetup::mnuCSActionsRandomizeAllCars_Click() { RandomizeSetups(true); }

void frmCarSetup::mnuCSActionsRandomizeDrivers_Click()
{
    platform::Randomize();
    m_BulkUpdate = true;
    for (int n = 1; n <= g_CarFileCount; ++n) {
        if (!g_CarIsComputer[n])
            continue;
        ShowCar(n);
        g_CarRaceProfile[n] = static_cast<int16_t>(platform::RandomInt(3));
        g_CarLapProfile[n] = static_cast<int16_t>(platform::RandomInt(3));
        g_CarPitStrategy[n] = static_cast<int16_t>(platform::RandomInt(2) - 1);
        switch (g_CarDRM[n]) {
        case 2: g_RiskCornering[n] = 0; break;
        case 0: g_RiskCornering[n] = 2; break;
        case -1: g_RiskCornering[n] = 4; break;
        case -2: g_RiskCornering[n] = 6; break;
        default: break;
        }
        const int16_t c = g_RiskCornering[n];
        g_RiskStartSpeed[n] = static_cast<int16_t>(5 * c);
        g_RiskCollisionAvoid[n] = c;
        g_RiskDecel[n] = c;
        g_RiskAccel[n] = c;
        g_RiskTopSpeed[n] = c;
    }
    m_BulkUpdate = false;
    cmbCurrentCar_Click();
    if (g_CarSetupStartCar == 0)
        ShowFirstCar();
}

// ---- the track's recommended set-ups ----

void frmCarSetup::TrackSetups(bool humansToo)
{
    const auto chosen = cdLoadTrack.Show(false);
    if (chosen) {
        // The set-ups come from the chosen track: its own car file when it names one, else its line 2.
        QString carFile;
        try {
            carFile = ReadTrackSetupFile(*chosen);
        } catch (const platform::FileError&) {
            carFile.clear();  // an unreadable track gives no car file; its line 2 is tried and may fail too
        }
        const int countBefore = g_CarFileCount;
        ApplyTrackSetups(*chosen, carFile, true, humansToo,
                         humansToo ? SetupTargets::AllCars : SetupTargets::ComputerCarsOnly);
        if (g_SetupPoints != m_MaxPoints)
            SyncMaxPoints();
        if (g_CarFileCount != countBefore) {
            FillCarList(g_CarFileCount);
            ShowCar(1);
            return;
        }
    }
    cmbCurrentCar_Click();
}

void frmCarSetup::mnuCSActionsRandomizeTrack_Click() { TrackSetups(false); }

void frmCarSetup::mnuCSActionsLoadTrack_Click() { TrackSetups(true); }
