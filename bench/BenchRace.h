#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/CarSteps.h"
#include "velmora/engine/ComputerRace.h"

// What a race writes as it goes (the undo files, the race page) goes to a folder of the benchmarks' own: in the
// program folder the game would find it at its next start.
inline QString BenchWorkFolder()
{
    static const QTemporaryDir dir;
    return dir.path() + "/";
}

// Runs the event loop, sleeping while nothing happens, until `condition` holds; false when it does not within
// `patienceMs`.
inline bool RunEventsUntil(const std::function<bool()>& condition, qint64 patienceMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > patienceMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// A fresh 40-car race on a default track of the program folder, every car computer-driven, the pit lane open,
// no movement delay, the same dice every time.
inline void PrepareBenchRace(const char* trackFile, int laps)
{
    vdata::ResetGlobals();
    const QString program = QString(VT_PROGRAM_DIR) + "/";
    g_CarsFolder = program + "Cars/";  // where the cars' pictures are looked for
    if (!LoadComputerRaceFiles(program, program + "Tracks/" + trackFile)) {
        std::fprintf(stderr, "cannot load the race files of %s from %s\n", trackFile, VT_PROGRAM_DIR);
        std::exit(1);
    }
    g_AppFolder = BenchWorkFolder();
    g_PitLaneOpen = true;
    g_StartAllotment = 20;
    g_PitReplenishment = 15;
    g_MinPitDuration = 2;
    g_BlueFlag = true;
    g_CarMoveDelay = 0;
    platform::Randomize(20240601);
    PrepareComputerRace(40, static_cast<int16_t>(laps));
}

// The player of a race shown in the race window closes the final standings as soon as they open; any other
// dialog means the race went wrong, and waiting for it would hang the run.
class ClosingDialogs : public platform::QtDialogService {
public:
    int MsgBox(const QString& prompt, int, const QString& title) override
    {
        std::fprintf(stderr, "unexpected message box \"%s\": %s\n", qPrintable(title), qPrintable(prompt));
        std::exit(1);
    }
    int RunModal(QDialog& dialog) override
    {
        if (dialog.objectName() != "frmFinalStandings") {
            std::fprintf(stderr, "unexpected dialog %s\n", qPrintable(dialog.objectName()));
            std::exit(1);
        }
        return QDialog::Accepted;
    }
};

// The cars drawn on their grid spaces in the shown race window, as the start of a race draws them.
inline void DrawCarsOnTheGrid()
{
    for (int16_t car = 1; car <= g_CarCount; ++car) {
        g_CurrentCar = car;
        g_MoveFromLane = g_CarLane[car];
        g_MoveFromSpace = g_CarSpace[car];
        DrawCurrentCar();
    }
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The main of a benchmark of windows: offscreen, as the tests show them.
inline int WindowBenchMain(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
