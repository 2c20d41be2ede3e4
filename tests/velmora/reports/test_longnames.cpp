// Report pages of a race whose drivers and teams carry the longest names, in wide letters, as the windows that
// show them lay them out: no table wider than its view and no name running out of its cell (photographs in
// build/tests/report_shots/).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>
#include <QVariantList>
#include <gtest/gtest.h>

#include "ReportsFixture.h"
#include "platform/HtmlView.h"
#include "platform/Random.h"
#include "platform/RichTextBox.h"
#include "support/PageCompare.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/reports/BoxScoreWindow.h"
#include "velmora/reports/PracticeReport.h"
#include "velmora/reports/RaceInfoPage.h"
#include "velmora/reports/RaceSnapshot.h"

namespace {

// Names of the greatest length, each in letters of another width: the widest Latin letter, two-byte Cyrillic,
// three-byte ideographs, and words with blanks between them.
QString LongName(int car, bool team)
{
    static const QString letters[] = {"W", QString::fromUtf8("Ж"), QString::fromUtf8("漢"), "Wolfgang "};
    QString name = letters[(car - 1 + (team ? 1 : 0)) % 4].repeated(vdata::kMaxNameLength).left(vdata::kMaxNameLength);
    name.replace(vdata::kMaxNameLength - 2, 2, QString::number(car).rightJustified(2, '0'));
    return name;
}

// How the shown page is laid out: the width of the view's page, the right edge of its words that reach furthest
// (a picture may be wider than the view: the player scrolls to see it), the right edge of its widest table, and
// the cells whose words run out of them.
struct PageFit {
    int viewWidth = 0;
    int textWidth = 0;
    int widestTable = 0;
    QStringList overflowing;
};

constexpr char kFitScript[] = R"(
(function() {
  const root = document.documentElement;
  const out = {view: root.clientWidth, text: 0, widest: 0, over: []};
  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  for (let n = walk.nextNode(); n; n = walk.nextNode()) {
    range.selectNodeContents(n);
    out.text = Math.max(out.text, Math.ceil(range.getBoundingClientRect().right));
  }
  for (const t of document.querySelectorAll('table'))
    out.widest = Math.max(out.widest, Math.ceil(t.getBoundingClientRect().right));
  for (const c of document.querySelectorAll('td'))
    if (c.scrollWidth > c.clientWidth + 1)
      out.over.push(c.innerText.slice(0, 40));
  return JSON.stringify(out);
})()
)";

PageFit FitOf(platform::HtmlView& view)
{
    PageFit fit;
    const QString json = view.Evaluate(kFitScript).toString();
    const QVariantMap m = QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap();
    fit.viewWidth = m.value("view").toInt();
    fit.textWidth = m.value("text").toInt();
    fit.widestTable = m.value("widest").toInt();
    fit.overflowing = m.value("over").toStringList();
    return fit;
}

class LongNameReports : public ReportsTest {
protected:
    // An eight-car season race on a shipped track, every name the longest, run to its end after a snapshot and
    // the race-information page are taken on its way.
    void RunRace()
    {
        LoadShippedRace("Vennstadt Ring.trk");
        for (int car = 1; car <= vdata::kMaxCars; ++car) {
            g_DriverName[car] = LongName(car, false);
            g_CarTeam[car] = LongName(car, true);
        }
        g_RaceMode = "Season";
        g_SeasonName = LongName(5, false);
        g_SeasonRaceNo = 2;
        g_PitLaneOpen = true;
        g_PointStructure[1] = 10;
        g_PointStructure[2] = 6;
        g_CarMoveDelay = 0;
        platform::Randomize(11);
        ASSERT_TRUE(PrepareComputerRace(8, 3));
        BeginRaceTurns();
        RaceTurnLoop(16);
        ASSERT_TRUE(BuildRaceInfoPage());
        info = m_folder.File("Reports/Race Information.html");
        ASSERT_TRUE(QFile::copy(g_HtmlTempFile, info));
        snapshot = m_folder.File("Reports/Snapshot.html");
        ASSERT_TRUE(SaveRaceSnapshot(snapshot, Highlights()));
        RaceTurnLoop();
        ASSERT_TRUE(g_RaceOver);
    }

    QStringList Highlights() const { return {g_DriverName[1] + " passes " + g_DriverName[3] + " on lap 1"}; }

    // The page in a view of `width` x `height`, photographed, and how it fits.
    PageFit Look(const QString& page, int width, int height, const QString& shot)
    {
        platform::HtmlView view;
        const testsupport::PageLook look = testsupport::OpenInPageView(view, page, width, height);
        EXPECT_FALSE(look.shot.isNull());
        const QString shots = QCoreApplication::applicationDirPath() + "/report_shots/";
        QDir().mkpath(shots);
        look.shot.save(shots + shot);
        return FitOf(view);
    }

    QString info, snapshot;
};

void ExpectFits(const PageFit& fit, const char* page)
{
    SCOPED_TRACE(page);
    EXPECT_GT(fit.viewWidth, 0);
    EXPECT_LE(fit.widestTable, fit.viewWidth);
    EXPECT_LE(fit.textWidth, fit.viewWidth);
    EXPECT_TRUE(fit.overflowing.isEmpty()) << fit.overflowing.join(" | ").toStdString();
}

}  // namespace

// The final standings window of 848 pixels shows its page whole across: the longest names wrap in their cells.
TEST_F(LongNameReports, TheFinalStandingsWindowShowsTheLongestNamesWithinItsTables)
{
    RunRace();
    frmBoxScore window(frmBoxScore::Kind::FinalStandings, [this](const BoxScoreOptions& o, platform::RichTextBox& b) {
        return BuildRaceBoxScore(Highlights(), o, b);
    });
    window.show();
    ASSERT_TRUE(testsupport::WaitPainted(*window.WebBrowser1));
    const QString shots = QCoreApplication::applicationDirPath() + "/report_shots/";
    QDir().mkpath(shots);
    EXPECT_TRUE(window.grab().save(shots + "longnames_final_standings_window.png"));
    ExpectFits(FitOf(*window.WebBrowser1), "final standings");
    // The standings table in sight.
    window.WebBrowser1->Evaluate("document.querySelectorAll('table')[2].scrollIntoView()");
    QTest::qWait(300);
    EXPECT_TRUE(window.grab().save(shots + "longnames_final_standings_table.png"));
    // The page keeps every name whole, in its own words.
    EXPECT_TRUE(window.WebBrowser1->PageText().contains(g_DriverName[3]));
}

// The other pages of the race, each at the width of the window or browser that shows it.
TEST_F(LongNameReports, EveryRacePageShowsTheLongestNamesWithinItsTables)
{
    RunRace();
    ExpectFits(Look(info, 760, 640, "longnames_race_information.png"), "race information");
    ExpectFits(Look(snapshot, 1366, 768, "longnames_snapshot.png"), "snapshot");
    platform::RichTextBox box;
    QString fastestLap;
    ASSERT_TRUE(BuildPracticeReport(box, fastestLap));
    ExpectFits(Look(g_HtmlTempFile, 745, 393, "longnames_practice.png"), "practice");
}
