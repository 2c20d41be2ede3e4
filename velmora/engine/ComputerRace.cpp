/*
 * Sets up a race of computer cars without any dialog. LoadComputerRaceFiles loads the track, the
 * car file and the result tables. PrepareComputerRace then fills missing car slots by copying
 * loaded cars, resets the race and per-car state, and places the grid ready for the first turn.
 */
#include "velmora/engine/ComputerRace.h"

#include <algorithm>

#include "velmora/data/Globals.h"
#include "velmora/engine/RaceGrid.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/tables/ResultTableFile.h"

bool PrepareComputerRace(int16_t cars, int16_t laps)
{
    if (g_TrackSpaces < 1 || cars < 1 || cars > vdata::kMaxCars || laps < 1 || laps > vdata::kMaxLaps)
        return false;
    const int loaded = std::clamp<int>(g_CarFileCount, 1, vdata::kMaxCars);
    // Example: 3 cars loaded and 7 racing: cars 4, 5, 6 and 7 copy cars 1, 2, 3 and 1.
    for (int car = loaded + 1; car <= cars; ++car)
        CarRecord::FromCar((car - 1) % loaded + 1).ToCar(car);
    if (g_RaceMode != "Practice" && g_RaceMode != "Season")
        g_RaceMode = "Single";
    g_CarCount = cars;
    g_RaceLaps = laps;
    g_StartingRound = true;
    g_FinishedCars = g_CarsOut = g_FinishOrderCount = g_PitCarCount = 0;
    g_MoveSpeed = 0;
    g_RaceOver = g_EndRaceRequested = false;
    // Nobody is there to press Next Race Turn: the race runs on from cycle to cycle.
    g_AutoRunContinue = true;
    g_AutoRunToLapEnd = false;
    vdata::FillAll(g_SpaceCar, int16_t{0});
    // All kMaxCars slots are reset, and those past `cars` get running-order entry 0 and are not
    // computer cars.
    for (int16_t car = 1; car <= vdata::kMaxCars; ++car) {
        ClearCarRaceState(car, true);
        g_CarIsComputer[car] = g_CarIsComputerAtStart[car] = car <= cars;
        g_CarInPit[car] = false;
        g_CarOutOfRace[car] = false;
        g_CarStatus[car] = 0;
        g_RunningOrder[car] = car <= cars ? car : int16_t{0};
        KeepBaseSetup(car);
    }
    if (!PlaceRaceGrid())
        return false;
    // Lap 0 of the lap order keeps the grid order that PlaceRaceGrid left.
    for (int p = 1; p <= cars; ++p)
        g_LapOrder[0][p] = g_RunningOrder[p];
    g_RaceLeader = g_RunningOrder[1];
    g_CurrentCar = 0;
    return true;
}

bool LoadComputerRaceFiles(const QString& programFolder, const QString& trackFile, const QString& carFile,
                           const QString& tableFile)
{
    g_AppFolder = programFolder;
    if (!LoadTrackModel(trackFile))
        return false;
    if (!LoadCarFile(carFile.isEmpty() ? programFolder + "Default.crs" : carFile))
        return false;
    g_FilePath = tableFile.isEmpty() ? programFolder + "Default.rst" : tableFile;
    // Its outcome is read from g_LoadError.
    LoadResultTableFile();
    return !g_LoadError;
}
