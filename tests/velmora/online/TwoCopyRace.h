#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "support/ProgramFolder.h"

class frmChatMain;

// A race run by the program's own windows, the host's person here and each joined person a second copy of the test
// program, over 127.0.0.1; every person leaves his speeds and moves to Auto Pilot.
namespace onlinetest {

// What changes whenever the race moves on: whose turn, the phase, and each car's place, lap and speed.
QString RaceMoves();

// This machine's person at the race window leaves every speed and move of his car to Auto Pilot. True when he
// did something.
bool PlayOnce();

// The final standings, once shown, are closed with OK.
void CloseStandingsWhenShown();

class TwoCopyRace : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};

    void SetUp() override;
    void TearDown() override;

    // Host presses Host: a new race of `cars` cars over `laps` laps on Ashcombe Park, then the host's car, each
    // confirmed with OK.
    static void HostRace(frmChatMain& chat, const QString& cars, const QString& laps);

    // The network window as the main window opens it, on `port`.
    static frmChatMain& OpenChat(int port);

    // A copy started by the host's test (`runBy`): it joins the host's port, found in `portVariable`, as `name` and
    // follows its race to the flag, playing its own car when it has one; then it says so and waits for the host to
    // leave.
    static void JoinAndFollow(const char* portVariable, const QString& name, const char* runBy);
};

}  // namespace onlinetest
