// The first start of a fresh program folder: the agreement, then the settings kept from one run to the next.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "RoadFixture.h"
#include "platform/Forms.h"
#include "platform/RichTextBox.h"
#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmEULA.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/mainwindow/frmRaceOptions.h"

using testsupport::Script;

namespace {

void AnswerAgreement(bool accept)
{
    Script().ScriptModal("frmEULA", [accept](QDialog& d) {
        auto& eula = static_cast<frmEULA&>(d);
        EXPECT_FALSE(eula.rtbEULA->toPlainText().isEmpty());
        if (accept)
            eula.optEULA[0]->setChecked(true);
        eula.cmdAccept->click();
    });
}

// The files added, removed or rewritten between two images of the program folder.
std::string Changes(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after)
{
    std::string changes;
    for (const auto& [name, digest] : after)
        if (!before.count(name) || before.at(name) != digest)
            changes += name + "\n";
    for (const auto& [name, digest] : before)
        if (!after.count(name))
            changes += "gone: " + name + "\n";
    return changes;
}

// Nothing is raced here: the shipped text files are the whole program folder.
class FirstStart : public Road {
protected:
    FirstStart() : Road(false) {}
};

}  // namespace

TEST_F(FirstStart, AgreementThenSettingsKeptAcrossRestarts)
{
    // Declined: the program ends and no file is written (start-up may have made the empty sub-folders).
    const auto fresh = FolderImage();
    AnswerAgreement(false);
    EXPECT_EQ(StartProgram(), nullptr);
    EXPECT_FALSE(platform::IsLoaded<frmMain>());
    EXPECT_EQ(Changes(fresh, FolderImage()), "");
    CloseProgram();

    // Accepted: the program opens on its start screen and remembers the answer.
    AnswerAgreement(true);
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_TRUE(main->PicMainBackground->isVisible());
    EXPECT_EQ(folder.Read("VLM.ini").split('\n').value(44), "#TRUE#\r");

    // The settings dialog from the menu: a change confirmed by OK is in force at once.
    ASSERT_TRUE(main->mnuGameSettings->isEnabled());
    Script().ScriptModal("frmRaceOptions", [](QDialog& d) {
        auto& o = static_cast<frmRaceOptions&>(d);
        EXPECT_EQ(o.cmbTotalLaps->currentText(), "25");
        EXPECT_EQ(o.cmbQualifying->currentText(), "Start Speed");
        EXPECT_FALSE(o.chkWeatherEnabled->isChecked());  // as shipped
        o.cmbTotalLaps->setCurrentText("40");
        o.cmbQualifying->setCurrentText("Single Lap");
        o.cmbQualifying_Click();
        o.chkWeatherEnabled->click();
        o.cmdOK->click();
    });
    main->mnuGameSettings->trigger();
    EXPECT_EQ(g_RaceLaps, 40);
    EXPECT_EQ(g_QualifyingMethod, "Single Lap");

    // Next start: no agreement (an unscripted one would fail the test) and the dialog shows the kept values;
    // its Cancel keeps them.
    CloseProgram();
    ASSERT_NE(StartProgram(), nullptr);
    const QByteArray kept = folder.Read("VLM.ini");
    Script().ScriptModal("frmRaceOptions", [](QDialog& d) {
        auto& o = static_cast<frmRaceOptions&>(d);
        EXPECT_EQ(o.cmbTotalLaps->currentText(), "40");
        EXPECT_EQ(o.cmbQualifying->currentText(), "Single Lap");
        EXPECT_TRUE(o.chkWeatherEnabled->isChecked());
        o.cmbTotalLaps->setCurrentText("10");
        o.Command1->click();
    });
    main->mnuGameSettings->trigger();
    EXPECT_EQ(g_RaceLaps, 40);
    EXPECT_TRUE(g_WeatherOn);
    EXPECT_EQ(folder.Read("VLM.ini"), kept);
}
