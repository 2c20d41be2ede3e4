#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "velmora/engine/RaceView.h"

namespace racefilestest {

// Keeps the race's highlight lines as the race window does, and remembers the dashboard's state.
class RecordingView : public NullRaceView {
public:
    void AddHighlightLine(const QString& line) override;
    void SetDashboardEnabled(bool enabled) override { dashboardEnabled = enabled; }
    bool dashboardEnabled = true;
};

// A program folder of its own with one of the default tracks and the shipped car and result-table files, and a
// 40-car computer race on it.
class RaceFilesTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the folder globals at the test's program folder (after ResetGlobals).
    void UseFolder();
    // Everything shared back to its start, as in a program that has just started, with the folders set.
    void FreshProgram();
    // Prepares a race of `cars` computer cars over `laps` laps, seeded, and runs `cycles` speed-and-movement
    // cycles of it.
    void StartRace(int cars, int laps, int cycles, uint64_t seed = 4242);
    QString File(const QString& name) const { return m_folder + name; }
    static QByteArray Read(const QString& path);
    static QStringList Lines(const QString& path);
    // The track loader of the main window, without the window: loads g_TrackFileName.
    static void LoadTrack();

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_track;
    RecordingView m_view;
};

}  // namespace racefilestest
