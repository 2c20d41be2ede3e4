#pragma once

#include <QString>
#include <functional>
#include <map>
#include <string>
#include <gtest/gtest.h>

#include "support/ProgramFolder.h"

class QDialog;
class frmMain;
class frmTrack;

// What a player does on the way through the game, by the windows' own controls. The steps do not own a
// program folder, so the second process of a road can use them on the folder its parent left behind.
class RoadSteps {
protected:
    // Starts the program as a player would and takes the waiting out of the computer's moves; null when the
    // program ended at start-up.
    frmMain* StartProgram();
    // Closes the program; the next StartProgram begins with nothing in memory, as a new process would.
    void CloseProgram();

    // The next track chooser (opened from a set-up dialog) picks this shipped track by its own OK button.
    static void ChooseTrackWhenAsked(const QString& trackFile);
    // The shown button with this caption; failing the test when there is none.
    static void ClickButton(QDialog& dialog, const QString& caption);
    // The final standings (and a practice's report) closed by OK when they come.
    static void CloseReportWhenShown(const QString& dialogName);

    // Plays every person's car by handing it to the computer each cycle (Auto Pilot), leaves a pit stop as
    // soon as it may; once no person is left, the race-control buttons run the race on (turn by turn while
    // `stop` is to be watched). Until `stop` holds or the track window has gone.
    void Drive(const std::function<bool()>& stop = {});
    static frmTrack& Track();
    // Every car's lane, space, lap and wears: what moves in a movement phase.
    static QString RaceState();

    frmMain* main = nullptr;
};

class Road : public testing::Test, public RoadSteps {
protected:
    // A road that races needs the generated pictures of the build's program folder.
    explicit Road(bool withPictures = true) : folder(withPictures) {}

    testsupport::TempProgramFolder folder;

    void SetUp() override;
    void TearDown() override;
    // Every file below the program folder with its size and time of writing.
    std::map<std::string, std::string> FolderImage() const;
};
