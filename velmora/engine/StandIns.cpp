#include "velmora/engine/StandIns.h"

#include "velmora/data/Globals.h"

void LoadOptimumSetup(QString&, int16_t, int16_t) {}

void ApplyCorneringTable()
{
    const int16_t car = g_CurrentCar;
    if (car < 1 || car > vdata::kMaxCars || g_CarOutOfRace[car])
        return;
    g_CarCornerExcessPaid[car] = static_cast<int16_t>(g_CarCornerExcessPaid[car] + g_CornerExcess);
}

void ApplyCollisionAvoidanceTable() {}

void ApplyDecelerationTable() { g_CAExcess = 0; }

void RollAccelerationTable()
{
    g_AccelExcess = 0;
    g_TopSpeedExcess = 0;
}

void RollStartSpeedTable()
{
    g_AccelExcess = 0;
    g_TopSpeedExcess = 0;
}

void RollWeatherCycle() {}

void SaveTIP() {}

void IncrementQualifyingCount() { ++g_QualIndex; }
