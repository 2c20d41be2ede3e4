// Every word of the set-up and season windows can be read on what it is drawn on, in the look the game ships:
// the gradient, the light tab pages, the message boxes and file dialogs those windows open. With the tour
// running, the windows are photographed as they are checked.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <functional>

#include "SetupTestSupport.h"
#include "platform/Dialogs.h"
#include "support/Contrast.h"
#include "support/TourCamera.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/common/Theme.h"
#include "velmora/seasondisplay/frmSeasonDisplay.h"
#include "velmora/setup/frmCarSetup.h"
#include "velmora/setup/frmRaceSetup.h"
#include "velmora/setup/frmSeasonSetup.h"
#include "velmora/setup/frmWeatherSetup.h"
#include "velmora/setup/modSeasonFile.h"
#include "velmora/tables/ResultTableFile.h"

namespace {

struct Readable : SetupTest {
    void SetUp() override
    {
        SetupTest::SetUp();
        theme::Apply();
    }
    // Other tests see the platform look, except on the tour, which shows the shipped one throughout.
    void TearDown() override
    {
        if (!testsupport::TourActive())
            qApp->setStyleSheet(QString());
    }

    // Checks the window as it is now and photographs it for the tour.
    static void Check(QWidget& window, const QString& name) { testsupport::ExpectReadable(window, name); }

    static void CheckTabs(QWidget& window, QTabWidget& tabs, const QString& name)
    {
        for (int i = 0; i < tabs.count(); ++i) {
            tabs.setCurrentIndex(i);
            Check(window, name + " " + tabs.tabText(i));
        }
        tabs.setCurrentIndex(0);
    }
};

// How much of an indicator's inside is drawn dark: a tick or a dot, or nothing in an empty box.
double MarkShare(QAbstractButton& b)
{
    QStyleOptionButton opt;
    opt.initFrom(&b);
    const bool radio = qobject_cast<QRadioButton*>(&b) != nullptr;
    const QRect r = b.style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                              &opt, &b);
    const QImage img = b.grab().toImage();
    int dark = 0, n = 0;
    for (int y = r.top() + 3; y <= r.bottom() - 3; ++y)
        for (int x = r.left() + 3; x <= r.right() - 3; ++x, ++n)
            dark += qGray(img.pixel(x, y)) < 200;
    return n ? double(dark) / n : 0;
}

}  // namespace

TEST_F(Readable, TheSeasonSetupReadsOnEveryTabAndItsFileDialogInThePlatformsLook)
{
    Run<frmSeasonSetup>("frmSeasonSetup", &ShowSeasonSetup, [](frmSeasonSetup& d) {
        CheckTabs(d, *d.SSTab1, "season setup");
        // A file dialog opened from the gradient window keeps the platform's own readable look.
        QFileDialog files(&d);
        files.setOption(QFileDialog::DontUseNativeDialog);
        platform::SetUpFileDialog(files, {false, "Open Season", "Season Files (*.sea)|*.sea", 1, "sea",
                                          g_AppFolder, QString(), true});
        files.show();
        Check(files, "file dialog over the season setup");
        files.hide();
        d.Command4->click();
    });
}

TEST_F(Readable, TheCarAndRaceSetupsAndAMessageBoxOverThemRead)
{
    Run<frmCarSetup>("frmCarSetup", &ShowCarSetup, [](frmCarSetup& f) {
        Check(f, "car setup");
        f.Command4->click();
    });
    g_SelectedTrackFile = QDir(g_TracksFolder).entryInfoList({"*.trk"}, QDir::Files, QDir::Name).value(0).filePath();
    Run<frmRaceSetup>("frmRaceSetup", &ShowRaceSetup, [](frmRaceSetup& r) {
        Check(r, "race setup");
        QMessageBox box(&r);
        platform::SetUpMessageBox(box, "Maximum Design Points Exceeded", platform::vbOKOnly, "Car Setup Error");
        box.show();
        Check(box, "message box over the race setup");
        box.hide();
        r.cmdCancel->click();
    });
    // Practice moves the frames it keeps to the left, along the gradient: their words follow.
    g_RaceMode = "Practice";
    Run<frmRaceSetup>("frmRaceSetup", &ShowRaceSetup, [](frmRaceSetup& r) {
        EXPECT_EQ(r.windowTitle(), "Practice Setup");
        Check(r, "practice setup");
        r.cmdCancel->click();
    });
}

TEST_F(Readable, TheSeasonDisplayReadsOnEveryTab)
{
    SeasonFileImage s;
    s.name = "Winter Cup";
    s.races = 1;
    s.drivers = 20;
    s.setupPoints = 6;
    s.TakeCarsFromGlobals();
    s.schedule.push_back({File("Tracks/Ashcombe Park.trk"), "20", "ASHC", true, 20, 15, 1.25, false, 2});
    s.places.push_back({});
    s.bonus.push_back({});
    g_FilePath = File("Default.rst");
    LoadResultTableFile();
    s.tables = g_ResultRow;
    g_SeasonFolder = File("Season/");
    ASSERT_TRUE(QDir().mkpath(g_SeasonFolder));
    g_SeasonFile = File("Season/Cup.sea");
    ASSERT_TRUE(WriteSeasonFile(g_SeasonFile, s, SeasonWriteStyle::NewSeason));
    ASSERT_TRUE(ReadSeasonFile());

    frmSeasonDisplay w;
    w.Form_Load();
    w.show();
    CheckTabs(w, *w.SSTab1, "season display");
}

// A chosen check box carries a tick and a chosen option button a dot, on the dark and the bright gradient
// alike; an empty one shows none, and a disabled one still shows its state.
TEST_F(Readable, ChosenBoxesAndButtonsShowTheirMarkOnEveryBackground)
{
    for (const bool dark : {true, false}) {
        QWidget window;
        window.resize(200, 120);
        PaintGradient(&window, 1, dark ? 0 : 255, dark ? 0 : 255, dark ? 60 : 160, dark ? 40 : 255, dark ? 40 : 255,
                      dark ? 120 : 200);
        QCheckBox on("On", &window), off("Off", &window), greyOn("Disabled", &window);
        QRadioButton chosen("Chosen", &window), other("Other", &window);
        on.setChecked(true);
        greyOn.setChecked(true);
        greyOn.setEnabled(false);
        chosen.setChecked(true);
        off.move(0, 25), greyOn.move(0, 50), chosen.move(100, 0), other.move(100, 25);
        window.show();
        QCoreApplication::processEvents();
        EXPECT_GT(MarkShare(on), 0.15) << dark;
        EXPECT_EQ(MarkShare(off), 0) << dark;
        EXPECT_GT(MarkShare(chosen), 0.15) << dark;
        EXPECT_EQ(MarkShare(other), 0) << dark;
        EXPECT_GT(MarkShare(greyOn), 0) << "a disabled box still shows its tick, " << dark;
        const QStringList failures = testsupport::ContrastFailures(window);
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    }
}

// Words long enough to run from the navy end of a small dialog into its light end read along their whole length,
// and short ones on the navy end keep plain light words.
TEST_F(Readable, WordsAcrossTheWholeDialogGradientRead)
{
    frmWeatherSetup weather;
    weather.Form_Load();
    weather.show();
    Check(weather, "weather setup");

    QDialog options;
    options.resize(340, 170);
    PaintDialogGradient(&options);
    QGroupBox rules("Rules Options and what they allow you to do", &options);
    rules.setGeometry(8, 8, 324, 90);
    QCheckBox ask("Ask before each computer car moves in the race", &rules);
    ask.move(10, 30);
    QCheckBox shortBox("Undo", &rules);
    shortBox.move(10, 58);
    QLabel shortWords("Laps", &options);
    shortWords.move(12, 120);
    options.show();
    Check(options, "a group box across the dialog gradient");
    EXPECT_EQ(shortWords.property("vtTone").toString(), "light");
    // A short option in the same column as a long one is drawn like it.
    EXPECT_EQ(ask.property("vtTone").toString(), "plate");
    EXPECT_EQ(shortBox.property("vtTone").toString(), "plate");
}

// Disabled words look dimmer than the words beside them that can be used, yet read at 3:1 on whatever lies
// behind them: along the whole dialog gradient, on a dark and a bright one, on a tab page and in a plain window.
TEST_F(Readable, DisabledWordsReadAndStillLookDisabledOnEveryBackground)
{
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget&)> dress;  // lays the background; gives the widget the words sit on
    };
    const Case cases[] = {
        {"dialog gradient", [](QWidget& w) { PaintDialogGradient(&w); return &w; }},
        {"dark gradient", [](QWidget& w) { PaintGradient(&w, 1, 0, 0, 60, 40, 40, 120); return &w; }},
        {"bright gradient", [](QWidget& w) { PaintGradient(&w, 1, 255, 255, 160, 255, 255, 220); return &w; }},
        {"tab page",
         [](QWidget& w) {
             PaintDialogGradient(&w);
             auto* tabs = new QTabWidget(&w);
             tabs->setGeometry(w.rect());
             auto* page = new QWidget;
             tabs->addTab(page, "Page");
             return page;
         }},
        {"plain window", [](QWidget& w) { return &w; }},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(660, 230);
        QWidget* on = c.dress(window);
        QList<QWidget*> disabled;
        // The same words at three places along the gradient, as the car setup's frames lie.
        for (int i = 0; i < 3; ++i) {
            auto* frame = new QGroupBox("Risk Profile (Table Roll %)", on);
            frame->setGeometry(10 + 215 * i, 30, 205, 115);
            auto* caption = new QLabel("Cornering", frame);
            caption->move(12, 28);
            auto* option = new QRadioButton("Steady Entire Lap", frame);
            option->move(12, 52);
            auto* box = new QCheckBox("Pit Lane Open", frame);
            box->move(12, 78);
            frame->setEnabled(false);
            auto* value = new QLabel("Collision Avoid", on);
            value->move(22 + 215 * i, 160);
            value->setEnabled(false);
            auto* enabled = new QLabel("Acceleration", on);
            enabled->move(22 + 215 * i, 190);
            disabled << frame << caption << option << box << value;
        }
        window.show();
        QCoreApplication::processEvents();
        const QStringList failures = testsupport::ContrastFailures(window);
        EXPECT_TRUE(failures.isEmpty()) << c.name << ":\n" << failures.join('\n').toStdString();
        for (QWidget* w : disabled) {
            const QPalette& p = w->palette();
            EXPECT_GE(testsupport::ContrastRatio(p.color(QPalette::Disabled, w->foregroundRole()),
                                                 p.color(QPalette::Active, w->foregroundRole())),
                      1.2)
                << c.name << ": " << w->metaObject()->className() << " at " << w->x();
        }
    }
}
