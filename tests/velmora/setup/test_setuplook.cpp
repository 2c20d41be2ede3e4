// Each set-up dialog fits a 1366 x 768 screen with its buttons in reach. With VT_SHOT_DIR set, the dialogs
// are also drawn onto a 1366 x 768 desktop and saved there as pictures to look at.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "SetupTestSupport.h"
#include "velmora/setup/frmCarSetup.h"
#include "velmora/setup/frmRaceSetup.h"
#include "velmora/setup/frmSeasonSetup.h"
#include "velmora/setup/frmWeatherSetup.h"

namespace {

using SetupLook = SetupTest;

// The small screen every dialog must fit; the size checks and the saved picture both use it.
constexpr QSize kScreen(1366, 768);
// Room a window frame and a task bar take on such a screen.
constexpr int kFrameAndBar = 70;

// Fails if the dialog is wider than 1366 or taller than 768 − 70 = 698, or if any listed button is
// hidden or sticks out of the dialog. Only when VT_SHOT_DIR is set does it also save a picture
// named after `name`.
void CheckFitsAndShoot(QDialog& d, const QString& name, const QList<QPushButton*>& buttons)
{
    d.show();
    // Lets pending layout and show events run so the sizes read below are the settled ones.
    QCoreApplication::processEvents();
    EXPECT_LE(d.width(), kScreen.width()) << name.toStdString();
    EXPECT_LE(d.height() + kFrameAndBar, kScreen.height()) << name.toStdString();
    for (QPushButton* b : buttons) {
        // mapTo gives the button's top-left in the dialog's own coordinates, so a button nested
        // inside a tab page or group is compared against d.rect(), which starts at 0,0.
        const QRect r(b->mapTo(&d, QPoint(0, 0)), b->size());
        EXPECT_TRUE(d.rect().contains(r)) << name.toStdString() << " " << b->text().toStdString();
        // A button on a tab page that is not current is not visible, so each call lists only
        // buttons the current page shows.
        EXPECT_TRUE(b->isVisible());
    }
    const QString dir = qEnvironmentVariable("VT_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QImage desktop(kScreen, QImage::Format_RGB32);
    desktop.fill(QColor(40, 40, 48));
    QPainter p(&desktop);
    // Centres the dialog across the width and within the 698 rows above the bar, never above row
    // 0. For an 800 x 600 dialog: x = (1366 − 800) / 2 = 283, y = max(0, (768 − 70 − 600) / 2) =
    // 49.
    const QPoint at((kScreen.width() - d.width()) / 2, std::max(0, (kScreen.height() - kFrameAndBar - d.height()) / 2));
    // grab() draws no window frame, so a 24-pixel title strip is painted above the dialog, one
    // pixel wider on each side.
    p.fillRect(QRect(at - QPoint(1, 24), QSize(d.width() + 2, 24)), QColor(60, 90, 150));
    p.setPen(Qt::white);
    // Subtracting (−8, 24) moves the text 8 pixels right of the strip's left edge.
    p.drawText(QRect(at - QPoint(-8, 24), QSize(d.width(), 24)), Qt::AlignVCenter, d.windowTitle());
    p.drawPixmap(at, d.grab());
    p.end();
    // mkpath also creates missing parent folders; save does not create the folder.
    QDir().mkpath(dir);
    EXPECT_TRUE(desktop.save(dir + "/" + name + ".png"));
}

}  // namespace

TEST_F(SetupLook, EveryDialogFitsTheSmallScreen)
{
    // Picks the first .trk file in name order. With none, value(0) gives an empty QFileInfo and so
    // an empty path.
    g_SelectedTrackFile = QDir(g_TracksFolder).entryInfoList({"*.trk"}, QDir::Files, QDir::Name).value(0).filePath();
    Run<frmRaceSetup>("frmRaceSetup", &ShowRaceSetup, [](frmRaceSetup& r) {
        CheckFitsAndShoot(r, "race_setup", {r.cmdOK, r.cmdCancel, r.Command2, r.Command1, r.cmdResultTables});
        r.cmdCancel->click();
    });
    // Practice mode is checked with only OK and Cancel listed.
    g_RaceMode = "Practice";
    Run<frmRaceSetup>("frmRaceSetup", &ShowRaceSetup, [](frmRaceSetup& r) {
        CheckFitsAndShoot(r, "practice_setup", {r.cmdOK, r.cmdCancel});
        r.cmdCancel->click();
    });
    Run<frmCarSetup>("frmCarSetup", &ShowCarSetup, [](frmCarSetup& f) {
        f.cmbCurrentCar->setCurrentText("2");
        CheckFitsAndShoot(f, "car_setup", {f.cmdOK, f.Command4, f.Command2, f.Command3, f.Command5, f.Command6});
        // Selecting the last list row and row 1 of File1 changes what the dialog shows, so it is
        // checked and saved a second time.
        f.List1->setCurrentRow(f.List1->count() - 1);
        f.File1->setCurrentRow(1);
        CheckFitsAndShoot(f, "car_picture_chooser", {f.Command1});
        f.Command4->click();
    });
    g_RaceLaps = 50;
    Run<frmWeatherSetup>("frmWeatherSetup", &ShowWeatherSetupDialog, [](frmWeatherSetup& w) {
        CheckFitsAndShoot(w, "weather_setup", {w.Command1});
        w.Command1->click();
    });
}

TEST_F(SetupLook, TheSeasonSetupFitsOnEveryTab)
{
    Run<frmSeasonSetup>("frmSeasonSetup", &ShowSeasonSetup, [](frmSeasonSetup& d) {
        d.txtCurrentSeasonName->setText("Winter Cup");
        d.File1->setCurrentRow(0);
        // setCurrentRow does not emit a click signal, so the click handler is called directly.
        d.File1_Click();
        // Each lap count is entered and Command1 clicked, giving the tracks tab three entries
        // before it is measured.
        for (const char* laps : {"5", "25", "50"}) {
            d.cmbTotalLaps->setCurrentText(laps);
            d.Command1->click();
        }
        // Command3 and Command4 are checked on every tab, together with each tab's own buttons.
        const QList<QPushButton*> strip{d.Command3, d.Command4};
        CheckFitsAndShoot(d, "season_setup_tracks", strip + QList<QPushButton*>{d.Command1});
        d.SSTab1->setCurrentIndex(1);
        CheckFitsAndShoot(d, "season_setup_roster", strip + QList<QPushButton*>{d.cmdAddDriver, d.Command8});
        d.SSTab1->setCurrentIndex(2);
        CheckFitsAndShoot(d, "season_setup_cars", strip + QList<QPushButton*>{d.cmdLoadCRS2, d.cmdAddDriver2});
        d.SSTab1->setCurrentIndex(3);
        CheckFitsAndShoot(d, "season_setup_settings", strip + QList<QPushButton*>{d.Command5});
        d.Command4->click();
    });
}
