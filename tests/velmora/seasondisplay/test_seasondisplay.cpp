// The season window on a small season written in the test: three races, the next one race 3.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <map>

#include <QDir>

#include "platform/FlexGrid.h"
#include "platform/HtmlView.h"
#include "platform/RichTextBox.h"
#include "support/PageCompare.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
#include "velmora/data/Globals.h"
#include "velmora/tables/ResultTableFile.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/seasondisplay/SeasonReport.h"
#include "velmora/seasondisplay/frmSeasonDisplay.h"
#include "velmora/setup/modSeasonFile.h"

using testsupport::Script;

namespace {

class SeasonDisplay : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};

    void SetUp() override
    {
        vdata::ResetGlobals();
        g_AppFolder = folder.Path();
        HtmlFontCell();
        g_SeasonFolder = folder.File("Season/");
        ASSERT_TRUE(QDir().mkpath(g_SeasonFolder));
        g_SeasonTitle = "Cup";
        g_SeasonFile = folder.File("Season/Cup.sea");
        WriteSeason();
    }

    // Writes the season and reads it back; `edit` changes it before it is written.
    void WriteSeason(const std::function<void(SeasonFileImage&)>& edit = {})
    {
        SeasonFileImage s;
        s.name = "Winter Cup";
        s.races = 3;
        s.drivers = 10;
        s.nextRace = 3;
        s.setupPoints = 6;
        const int16_t points[] = {10, 8, 6, 5, 4, 3, 2, 1};
        for (int p = 1; p <= 8; ++p)
            s.points[p] = points[p - 1];
        s.pole = 1;
        s.leadMost = 2;
        for (int car = 1; car <= 40; ++car) {
            CarRecord& c = s.cars[car];
            c.driver = QString("Driver %1").arg(car);
            c.team = car % 2 ? "Red" : "Blue";
            c.isComputer = car > 1;
            c.startSpeed = 60; c.accel = 40; c.decel = 40; c.topSpeed = 200; c.wearPerLap = 5;
            c.lapProfile = c.raceProfile = 2;
        }
        for (int r = 1; r <= 3; ++r) {
            s.schedule.push_back({folder.File("Tracks/Ashcombe Park.trk"), "80", "ASHC", true, 20, 15, 1.25, false, 2});
            s.places.push_back({});
            s.bonus.push_back({});
        }
        // Race 1: cars 1..9 in order, car 10 not classified; car 12... none. Car 1 on pole and leads most.
        for (int p = 1; p <= 9; ++p)
            s.places[0][p] = static_cast<int16_t>(p);
        s.bonus[0][1] = 1;  // pole
        s.bonus[0][2] = 3;  // fastest lap
        s.bonus[0][3] = 5;  // most laps led
        s.bonus[0][4] = 5;  // laps led by place 1
        // Race 2: car 2 wins; car 1 tenth.
        for (int p = 1; p <= 10; ++p)
            s.places[1][p] = static_cast<int16_t>(p == 1 ? 2 : p == 2 ? 3 : p == 10 ? 1 : p + 1);
        s.bonus[1][1] = 2;
        s.bonus[1][3] = 4;
        s.bonus[1][4] = 4;
        g_FilePath = folder.File("Default.rst");  // the shipped result tables, as after start-up
        LoadResultTableFile();
        s.tables = g_ResultRow;
        if (edit)
            edit(s);
        ASSERT_TRUE(WriteSeasonFile(g_SeasonFile, s, SeasonWriteStyle::AfterRace));
        ASSERT_TRUE(ReadSeasonFile());
    }
};

int RowOf(const platform::FlexGridModel& g, const QString& name)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 0) == name)
            return r;
    return -1;
}

TEST_F(SeasonDisplay, ShowsTitleScheduleAndStandingsOfTheRacesRun)
{
    frmSeasonDisplay w;
    w.Form_Load();
    ASSERT_FALSE(g_LoadError);
    EXPECT_EQ(w.lblSeasonName->text(), "Season: Winter Cup (2 of 3 races complete)");
    // Schedule: races run are grey, the next is not; 80 laps, allotment 20, replenishment 15 make 4 stops.
    const platform::FlexGrid& s = *w.fgSeason;
    ASSERT_EQ(s.Rows(), 4);
    EXPECT_EQ(s.TextMatrix(1, 4), "100.0");
    EXPECT_EQ(s.TextMatrix(1, 5), "4");
    EXPECT_EQ(s.TextMatrix(1, 6), "False");
    EXPECT_EQ(s.TextMatrix(1, 2), "ASHC  ");

    const platform::FlexGrid& g = *w.fgDriverStandings;
    ASSERT_EQ(g.Cols(), 5);  // Driver, Team, Total, race 1, race 2
    const int d1 = RowOf(g, "Driver 1");
    // Race 1: winner with pole and lead-most bonuses 10 + 1 + 2; race 2: tenth, no points, place shown alone.
    EXPECT_EQ(g.TextMatrix(d1, 3), "1(13)");
    EXPECT_EQ(g.TextMatrix(d1, 4), "10");
    EXPECT_EQ(g.TextMatrix(RowOf(g, "Driver 9"), 3), "9");
    EXPECT_EQ(g.TextMatrix(RowOf(g, "Driver 10"), 3), "DNF");
    // Race 2 winner: 10 + pole 1 + lead most 2 = 13; best total first.
    EXPECT_EQ(g.TextMatrix(RowOf(g, "Driver 2"), 4), "1(13)");
    EXPECT_EQ(g.TextMatrix(1, 0), "Driver 2");
}

// The columns of a row shown grey, as one text ("0-3" for columns 0 to 3), so a failure shows the whole row.
std::string GreyColumns(const platform::FlexGrid& g, int row)
{
    QStringList columns;
    for (int c = 0; c < g.Cols(); ++c)
        if (g.ShownItem(row, c)->background().color() == QColor(192, 192, 192))
            columns << QString::number(c);
    return columns.join(',').toStdString();
}

// A race already run is grey across the schedule; a computer car is grey from its name to its points.
TEST_F(SeasonDisplay, RacesRunAndComputerCarsAreGreyAcrossTheirColumns)
{
    frmSeasonDisplay w;
    w.Form_Load();
    ASSERT_FALSE(g_LoadError);
    w.show();
    w.SSTab1->setCurrentIndex(1);
    testsupport::TourShot("the schedule, races run in grey", &w);
    const platform::FlexGrid& s = *w.fgSeason;
    ASSERT_EQ(s.Rows(), 4);
    EXPECT_EQ(GreyColumns(s, 1), "0,1,2,3,4,5,6,7");
    EXPECT_EQ(GreyColumns(s, 2), "0,1,2,3,4,5,6,7");
    EXPECT_EQ(GreyColumns(s, 3), "");  // the next race

    w.SSTab1->setCurrentIndex(2);  // refilled with the points, sorted: the grey goes with its row
    const platform::FlexGrid& g = *w.fgRatings;
    ASSERT_EQ(g.Rows(), 11);
    EXPECT_EQ(GreyColumns(g, RowOf(g, "Driver 1")), "");  // a person's car
    for (const char* name : {"Driver 2", "Driver 7", "Driver 10"})
        EXPECT_EQ(GreyColumns(g, RowOf(g, name)), "0,1,2,3") << name;
    testsupport::TourShot("the ratings, computer cars in grey", &w);
}

TEST_F(SeasonDisplay, ARaceColumnOpensItsResultFileAndAMissingOneClosesOnlyTheArchive)
{
    frmSeasonDisplay w;
    w.Form_Load();
    w.show();
    struct Case {
        const char* type;
        int col;
        const char* file;
    };
    for (const Case c : {Case{"Driver", 3, "CupRace1.res"}, Case{"Team", 3, "CupRace2.res"}}) {
        w.cmbType->setCurrentText(c.type);
        w.cmbType_Click();
        emit w.fgDriverStandings->cellClicked(1, c.col);  // as a click on that cell
        ASSERT_TRUE(w.Command2->isVisible()) << c.type;
        Script().AnswerMsgBox(platform::vbOK, "missing or corrupt");
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        EXPECT_EQ(g_ArchiveResultFile, folder.File(QString("Season/") + c.file));
        EXPECT_FALSE(g_LoadError);
        EXPECT_TRUE(w.isVisible());
    }
    emit w.fgDriverStandings->cellClicked(1, 1);  // as a click on that cell
    EXPECT_FALSE(w.Command2->isVisible());
}

TEST_F(SeasonDisplay, NextRaceButtonRaisesTheRequestAndCloses)
{
    g_ShowSeasonDisplay = true;
    Script().ScriptModal("frmSeasonDisplay", [](QDialog& d) { d.findChild<QPushButton*>("Command3")->click(); });
    ShowSeasonDisplay();
    EXPECT_TRUE(g_NextRaceRequested);
    EXPECT_TRUE(g_ShowSeasonDisplay);
}

TEST_F(SeasonDisplay, RaceSummaryOfARaceNotRunIsEmpty)
{
    const RaceSummary s = ReadRaceSummary(folder.File("Season/CupRace3.res"));
    EXPECT_EQ(s.raceDate, " ");
    EXPECT_TRUE(s.placeDriver[1].isEmpty());
    EXPECT_TRUE(s.firstLine.isEmpty());
}

TEST_F(SeasonDisplay, ReportHasItsSectionsInOrderAndSavingMovesThePage)
{
    frmSeasonDisplay w;
    w.Form_Load();
    // Cancel keeps the page.
    Script().AnswerFileDialog(std::nullopt);
    w.mnuFileSaveBoxScore_Click();
    const QString temp = folder.File("TempHTML.html");
    ASSERT_TRUE(QFile::exists(temp));
    QFile f(temp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    f.close();
    int at = 0;
    for (const char* section : {"Season Standings", "Driver Standings", "Team Standings", "Point Structure",
                                "Game Options", "Race Schedule", "Race # 3", "Results Tables", "</HTML>"}) {
        const int next = static_cast<int>(page.indexOf(section, at));
        EXPECT_GT(next, at) << section;
        at = std::max(at, next);
    }
    const QString text = w.rtbBoxScore->Text();
    EXPECT_LT(text.indexOf("Driver Standings:"), text.indexOf("Team Standings:"));
    EXPECT_LT(text.indexOf("Race Schedule:"), text.indexOf("Results Tables Used"));
    EXPECT_TRUE(text.contains("Race Date: - "));
    EXPECT_TRUE(w.fgDriverStandings->isVisibleTo(&w));

    // The page itself cannot be the target: it is kept and the player told.
    Script().AnswerFileDialog(temp);
    Script().AnswerMsgBox(platform::vbOK, "working page");
    w.mnuFileSaveBoxScore_Click();
    EXPECT_TRUE(QFile::exists(temp));

    // Saving over an existing file replaces it and moves the page.
    const QString target = folder.Write("Reports/Season.html", "old");
    Script().AnswerFileDialog(target);
    w.mnuFileSaveBoxScore_Click();
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_TRUE(folder.Read("Reports/Season.html").contains("Race Schedule"));
}

// The season report reads in the program's page view as in Chromium (pictures in build/tests/report_shots/).
TEST_F(SeasonDisplay, ReportPageReadsInThePageViewAsInChromium)
{
    if (testsupport::ChromiumExecutable().isEmpty())
        GTEST_SKIP() << "Chromium is not installed (Debian package chromium; ./test.sh installs it as root)";
    frmSeasonDisplay w;
    w.Form_Load();
    Script().AnswerFileDialog(std::nullopt);
    w.mnuFileSaveBoxScore_Click();
    const QString page = folder.File("Reports/Season Report.html");
    ASSERT_TRUE(QFile::copy(folder.File("TempHTML.html"), page));
    const testsupport::PagePair pair = testsupport::ComparePageViewWithChromium(page, "season_report");
    if (!pair.compared)
        GTEST_SKIP() << "Chromium could not show the page here: " << pair.log.right(600).toStdString();
    testsupport::ExpectSameLook(pair.difference, "season_report");
}

// The window fits a 1366 x 768 screen on every page; with VT_SHOT_DIR set each page is saved as a picture.
TEST_F(SeasonDisplay, EveryPageFitsTheScreen)
{
    frmSeasonDisplay w;
    w.Form_Load();
    w.show();
    const QString dir = qEnvironmentVariable("VT_SHOT_DIR");
    for (int tab = 0; tab < w.SSTab1->count(); ++tab) {
        w.SSTab1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_LE(w.frameGeometry().width(), 1366) << tab;
        EXPECT_LE(w.frameGeometry().height(), 768 - 40) << tab;
        if (!dir.isEmpty())
            w.grab().save(QString("%1/season_display_%2.png").arg(dir).arg(tab));
    }
}

// The background runs once from the first colour to the second across the whole window, however wide it is
// shown: no band starts over part way across.
TEST_F(SeasonDisplay, TheGradientRunsOnceAcrossTheWholeWindow)
{
    frmSeasonDisplay w;
    w.Form_Load();
    w.show();
    testsupport::TourShot("season information", &w);
    for (const QSize size : {w.size(), QSize(1340, 700), QSize(1000, 640)}) {
        w.resize(size);
        QCoreApplication::processEvents();
        const QImage shot = w.grab().toImage();
        // The window's lowest row of pixels lies below every control: only the background shows there.
        const int y = shot.height() - 1;
        int drops = 0;
        for (int x = 1; x < shot.width(); ++x)
            if (qBlue(shot.pixel(x, y)) + 8 < qBlue(shot.pixel(x - 1, y)))
                ++drops;
        EXPECT_EQ(drops, 0) << w.width() << "x" << w.height();
        const QColor first = shot.pixelColor(0, y), last = shot.pixelColor(shot.width() - 1, y);
        EXPECT_LE(std::abs(first.blue() - g_GradDialogB1), 6) << w.width();
        EXPECT_LE(std::abs(last.blue() - g_GradDialogB2), 6) << w.width();
    }
}

// Each legend's box is the whole coloured label, with room between its frame and its words.
TEST_F(SeasonDisplay, TheLegendWordsKeepClearOfTheirBoxes)
{
    frmSeasonDisplay w;
    w.Form_Load();
    w.show();
    int legends = 0;
    for (int tab = 0; tab < w.SSTab1->count(); ++tab) {
        w.SSTab1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        for (QLabel* l : w.SSTab1->currentWidget()->findChildren<QLabel*>()) {
            if (l->text() != "Human Driver" && l->text() != "AI Driver")
                continue;
            ++legends;
            SCOPED_TRACE(l->text().toStdString());
            EXPECT_EQ(l->frameRect(), l->rect());
            const QSize words = l->fontMetrics().size(0, l->text());
            const QRect box = l->frameRect().marginsRemoved(QMargins(1, 1, 1, 1) * l->frameWidth());
            EXPECT_GE(box.width() - words.width(), 2 * 4);
            EXPECT_GE(box.height() - words.height(), 2 * 2);
        }
        if (tab == 0)
            testsupport::TourShot("season information legend", &w);
    }
    EXPECT_EQ(legends, 6);
    // The frame beside them holds a narrow list under a caption drawn bold: the caption shows whole.
    for (QGroupBox* box : w.findChildren<QGroupBox*>()) {
        QFont bold = box->font();
        bold.setBold(true);
        EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(box->title()) + 20) << box->title().toStdString();
    }
}

// The cells of a grid whose text is wider than the column shows it ("row,col: text"), measured with the grid's own
// font as its columns are widened with, less the room the style keeps either side of a cell's text.
std::string CutCells(const platform::FlexGrid& g)
{
    const QFontMetrics metrics(g.font());
    const int margin = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    QStringList cut;
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            if (metrics.horizontalAdvance(g.TextMatrix(r, c)) + margin > g.columnWidth(c))
                cut << QString("%1,%2: %3").arg(r).arg(c).arg(g.TextMatrix(r, c));
    return cut.join("; ").toStdString();
}

// The standings' first column, its heading and then its names in order of name: which standings the grid shows.
std::string FirstColumn(const platform::FlexGrid& g)
{
    QStringList names;
    for (int r = 1; r < g.Rows(); ++r)
        names << g.TextMatrix(r, 0);
    names.sort();
    return (g.TextMatrix(0, 0) + ": " + names.join(", ")).toStdString();
}

// After every fill of the grid (on opening, after the season report is saved, cancelled or refused, after each
// switch between drivers and teams, and after the season is read again) the standings are those the box names, and
// drivers' and teams' names longer than the width the standings are filled at show whole. The report is built in
// the same grid, drivers first and teams last, so a fill that follows it must look at the box again.
TEST_F(SeasonDisplay, TheStandingsShowLongNamesWholeAfterEveryFill)
{
    QStringList drivers;
    WriteSeason([&drivers](SeasonFileImage& s) {
        for (int car = 1; car <= 40; ++car) {
            s.cars[car].driver = QString("Maximilian Ashworth %1").arg(car);
            s.cars[car].team = car % 2 ? "Blackwater Motorsport" : "Drakefield Engineering";
            if (car <= s.drivers)
                drivers << s.cars[car].driver;
        }
    });
    drivers.sort();
    const std::map<QString, std::string> shown = {
        {"Driver", ("Driver: " + drivers.join(", ")).toStdString()},
        {"Team", "Team: Blackwater Motorsport, Drakefield Engineering"},
    };
    frmSeasonDisplay w;
    w.Form_Load();
    ASSERT_FALSE(g_LoadError);
    w.show();
    const QString page = folder.File("TempHTML.html");
    const QString target = folder.Write("Reports/Standings.html", "old");
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const auto save = [&w] { w.mnuFileSaveBoxScore_Click(); };
    const Step steps[] = {
        {"opened", [] {}},
        {"switched to teams", [&w] { QTest::keyClick(w.cmbType, Qt::Key_Down); }},
        {"report cancelled", [&] { Script().AnswerFileDialog(std::nullopt); save(); }},
        {"report refused",
         [&] {
             Script().AnswerFileDialog(page);
             Script().AnswerMsgBox(platform::vbOK, "working page");
             save();
         }},
        {"report saved", [&] { Script().AnswerFileDialog(target); save(); }},
        {"switched to drivers", [&w] { QTest::keyClick(w.cmbType, Qt::Key_Up); }},
        {"report saved again", [&] { Script().AnswerFileDialog(target); save(); }},
        {"read again", [&w] { w.Command1->click(); }},
        {"switched to teams again", [&w] { QTest::keyClick(w.cmbType, Qt::Key_Down); }},
        {"read again from teams", [&w] { w.Command1->click(); }},
    };
    for (const Step& step : steps) {
        step.act();
        QCoreApplication::processEvents();
        testsupport::TourShot(QString("season standings of long names, ") + step.what, &w);
        const QString box = w.cmbType->currentText();
        ASSERT_EQ(shown.count(box), 1u) << box.toStdString();
        EXPECT_EQ(FirstColumn(*w.fgDriverStandings), shown.at(box)) << step.what;
        EXPECT_EQ(CutCells(*w.fgDriverStandings), "") << step.what << " (" << box.toStdString() << ")";
    }
    EXPECT_EQ(w.cmbType->currentText(), "Driver");
    EXPECT_TRUE(folder.Read("Reports/Standings.html").contains("Blackwater Motorsport"));
}

}  // namespace

// A season whose name and every driver's and team's carry the longest names, in wide letters: the window keeps to
// the screen on every page, its title line is cut with "…" (whole in its tip), and the season report's page keeps
// its tables and words within a view as wide as the screen.
TEST_F(SeasonDisplay, TheLongestNamesKeepWithinTheWindowAndTheReport)
{
    const QString w = QString(vdata::kMaxNameLength, 'W'), zh = QString(vdata::kMaxNameLength, QChar(0x6F22));
    WriteSeason([&](SeasonFileImage& s) {
        s.name = QString(vdata::kMaxNameLength, QChar(0x0416));
        for (int car = 1; car <= 40; ++car) {
            s.cars[car].driver =
                (car % 2 ? w : zh).left(vdata::kMaxNameLength - 2) + QString::number(car).rightJustified(2, '0');
            s.cars[car].team = car % 2 ? zh : w;
        }
    });
    frmSeasonDisplay window;
    window.Form_Load();
    window.show();
    for (int tab = 0; tab < window.SSTab1->count(); ++tab) {
        window.SSTab1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        testsupport::TourShot("season of the longest names " + window.SSTab1->tabText(tab), &window);
        EXPECT_LE(window.frameGeometry().width(), 1366) << tab;
        EXPECT_LE(window.frameGeometry().height(), 768 - 40) << tab;
    }
    const QLabel* title = window.lblSeasonName;
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
    EXPECT_TRUE(title->toolTip().contains(g_SeasonName));
    // The name gives way; how far the season has gone is always read.
    EXPECT_TRUE(title->text().startsWith("Season: " + g_SeasonName.left(4))) << title->text().toStdString();
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026) + QString(" (2 of 3 races complete)")))
        << title->text().toStdString();

    Script().AnswerFileDialog(std::nullopt);
    window.mnuFileSaveBoxScore_Click();
    platform::HtmlView view;
    const testsupport::PageLook look = testsupport::OpenInPageView(view, folder.File("TempHTML.html"), 1366, 768);
    ASSERT_TRUE(look.shown);
    const QString shots = QCoreApplication::applicationDirPath() + "/report_shots/";
    QDir().mkpath(shots);
    look.shot.save(shots + "longnames_season_report.png");
    const QVariantList fit = view.Evaluate(R"(
      (function() {
        let right = 0;
        for (const t of document.querySelectorAll('table'))
          right = Math.max(right, Math.ceil(t.getBoundingClientRect().right));
        return [document.documentElement.clientWidth, right, document.documentElement.scrollWidth];
      })())").toList();
    ASSERT_EQ(fit.size(), 3);
    EXPECT_LE(fit[1].toInt(), fit[0].toInt());
    EXPECT_LE(fit[2].toInt(), fit[0].toInt());
}
