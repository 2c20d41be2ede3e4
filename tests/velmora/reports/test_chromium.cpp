// Every kind of page the reports write, opened in headless Chromium: no console message, every picture it
// names is there, and the screenshot shows a report (kept in build/tests/report_shots/ to look at).
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "ReportsFixture.h"
#include "support/PageCompare.h"
#include "platform/HtmlView.h"
#include "platform/RichTextBox.h"
#include "platform/Random.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/reports/BoxScoreWindow.h"
#include "velmora/reports/PracticeReport.h"
#include "velmora/reports/RaceInfoPage.h"
#include "velmora/reports/RaceSnapshot.h"
#include "velmora/engine/ComputerRace.h"

namespace {

// The pictures a page names, resolved as a browser would.
QStringList PicturesOf(const QString& page)
{
    QFile f(page);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    QStringList files;
    const QUrl base = QUrl::fromLocalFile(page);
    static const QRegularExpression src(R"re(<IMG SRC="([^"]*)")re");
    for (auto it = src.globalMatch(html); it.hasNext();) {
        QString ref = it.next().captured(1);
        ref.replace("&amp;", "&").replace("&quot;", "\"");
        files << base.resolved(QUrl(ref, QUrl::StrictMode)).toLocalFile();
    }
    return files;
}

// A report shows the dark blue of its title cells and dark text on a light page.
void ExpectLooksLikeAReport(const QImage& shot, const QString& name)
{
    int titleBlue = 0, dark = 0, light = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - 0) < 12 && std::abs(c.green() - 0x33) < 12 && std::abs(c.blue() - 0x66) < 12)
                ++titleBlue;
            else if (c.lightness() < 60)
                ++dark;
            else if (c.lightness() > 230)
                ++light;
        }
    EXPECT_GT(titleBlue, 200) << name.toStdString();
    EXPECT_GT(dark, 500) << name.toStdString();
    EXPECT_GT(light, shot.width() * shot.height() / 20) << name.toStdString();
}

// Runs headless LibreOffice on `file` to convert it to `format` in `outDir`; false when it is not there or failed.
bool ConvertWithLibreOffice(const QString& file, const QString& format, const QString& outDir)
{
    const QString exe = QStandardPaths::findExecutable("libreoffice");
    if (exe.isEmpty())
        return false;
    QTemporaryDir profile;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                  "--convert-to", format, "--outdir", outDir, file});
    if (!p.waitForStarted(20000) || !p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitCode() == 0;
}

// The words of a text, whatever blanks, tabs and line ends lie between them.
QStringList Words(const QString& text)
{
    return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

// The report pages of a 40-car season race: the race-information page and a snapshot taken eight cycles in,
// then the race run to its end, its box score (and rich text in `box`) and the practice report of the same
// session. Each page is copied to a name of its own in the Reports folder.
struct AcceptancePages {
    QString info, snapshot, boxScore, practice;
};

class ReportPagesTest : public ReportsTest {
protected:
    AcceptancePages BuildPages(platform::RichTextBox& box)
    {
        AcceptancePages pages;
        LoadShippedRace("Vennstadt Ring.trk");
        g_RaceMode = "Season";
        g_SeasonName = "Highland & Lowland Cup";
        g_SeasonRaceNo = 2;
        g_PitLaneOpen = true;
        g_StartAllotment = 4;
        g_PitReplenishment = 3;
        g_MinPitDuration = 2;
        g_WeatherOn = true;
        g_WeatherCycles = 2;
        g_PointStructure[1] = 10;
        g_PointStructure[2] = 6;
        g_PolePoints = 1;
        g_CarMoveDelay = 0;
        platform::Randomize(11);
        EXPECT_TRUE(PrepareComputerRace(40, 8));
        BeginRaceTurns();
        RaceTurnLoop(40);

        EXPECT_TRUE(BuildRaceInfoPage());
        pages.info = m_folder.File("Reports/Race Information.html");
        EXPECT_TRUE(QFile::copy(g_HtmlTempFile, pages.info));
        pages.snapshot = m_folder.File("Reports/Snapshot & <Lap> 3.html");
        EXPECT_TRUE(SaveRaceSnapshot(pages.snapshot, {"Lap 1: car 4 leads", "Car 9 spins & stalls <turn 3>"}));

        RaceTurnLoop();
        EXPECT_TRUE(
            BuildRaceBoxScore({"Lap 1: car 4 leads", "Car 9 spins & stalls <turn 3>"}, {true, true}, box));
        pages.boxScore = m_folder.File("Reports/Box Score.html");
        EXPECT_TRUE(QFile::copy(g_HtmlTempFile, pages.boxScore));
        QString fastestLap;
        platform::RichTextBox practiceBox;
        EXPECT_TRUE(BuildPracticeReport(practiceBox, fastestLap));
        pages.practice = m_folder.File("Reports/Practice.html");
        EXPECT_TRUE(QFile::copy(g_HtmlTempFile, pages.practice));
        return pages;
    }
};

}  // namespace

TEST_F(ReportPagesTest, PagesOpenInChromium)
{
    if (QStandardPaths::findExecutable("chromium").isEmpty())
        GTEST_SKIP() << "Chromium is not installed (Debian package chromium; ./test.sh installs it as root)";
    platform::RichTextBox box;
    const AcceptancePages built = BuildPages(box);
    const QString shots = QCoreApplication::applicationDirPath() + "/report_shots/";
    QDir().mkpath(shots);
    // Its rich text opens in LibreOffice with the text view's words, in order (kept as a PDF and a picture).
    const QString rtf = m_folder.File("Reports/Box Score.rtf");
    ASSERT_TRUE(SaveReportRtfAs(box, rtf));
    if (ConvertWithLibreOffice(rtf, "txt:Text (encoded):UTF8", m_folder.File("Reports"))) {
        QFile txt(m_folder.File("Reports/Box Score.txt"));
        ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
        EXPECT_EQ(Words(QString::fromUtf8(txt.readAll())), Words(box.Text()));
        if (ConvertWithLibreOffice(rtf, "pdf", shots)) {
            const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
            if (!pdftoppm.isEmpty())
                QProcess::execute(pdftoppm, {"-png", "-r", "80", "-f", "1", "-l", "2", shots + "Box Score.pdf",
                                             shots + "box_score_rtf"});
        }
    }

    const std::tuple<QString, QString, int> pages[] = {{built.info, "race_information.png", 768},
                                                       {built.snapshot, "race_snapshot.png", 3200},
                                                       {built.boxScore, "box_score.png", 4000},
                                                       {built.practice, "practice_report.png", 3000}};
    for (const auto& [page, shotName, height] : pages) {
        for (const QString& picture : PicturesOf(page))
            EXPECT_TRUE(QFileInfo::exists(picture)) << picture.toStdString();
        const testsupport::PageLook run = testsupport::OpenInChromium(page, shots + shotName, 1366, height, false);
        if (!run.shown)
            GTEST_SKIP() << "Chromium could not start here: " << run.log.right(600).toStdString();
        EXPECT_FALSE(run.log.contains(":CONSOLE(") || run.log.contains(":CONSOLE:")) << run.log.toStdString();
        ExpectLooksLikeAReport(run.shot, shotName);
    }
    EXPECT_EQ(PicturesOf(built.snapshot).size(), 2);  // the logo and the track
}

// The program's page view shows every report as Chromium does (pairs of pictures in build/tests/report_shots/).
TEST_F(ReportPagesTest, PageViewShowsThePagesAsChromiumDoes)
{
    if (testsupport::ChromiumExecutable().isEmpty())
        GTEST_SKIP() << "Chromium is not installed (Debian package chromium; ./test.sh installs it as root)";
    platform::RichTextBox box;
    const AcceptancePages built = BuildPages(box);
    const std::pair<QString, QString> pages[] = {{built.boxScore, "box_score"},
                                                 {built.practice, "practice_report"},
                                                 {built.info, "race_information"},
                                                 {built.snapshot, "race_snapshot"}};
    for (const auto& [page, name] : pages) {
        const testsupport::PagePair pair = testsupport::ComparePageViewWithChromium(page, name);
        if (!pair.compared)
            GTEST_SKIP() << "Chromium could not show the page here: " << pair.log.right(600).toStdString();
        testsupport::ExpectSameLook(pair.difference, name);
    }
}

// The race-information page as the track window's view shows it (kept in build/tests/report_shots/).
TEST_F(ReportsTest, RaceInformationPageInTheGameView)
{
    g_RaceMode = "Practice";
    g_TrackName = "Ashcombe Park";
    g_TrackCity = "Ashcombe";
    g_TrackCountry = "England";
    g_TrackMiles = 2.125;
    g_RaceLaps = 12;
    g_CarCount = 20;
    g_PitLaneOpen = true;
    g_PitRepairOnly = true;
    g_MinPitDuration = 3;
    g_PointStructure[1] = 9;
    platform::HtmlView view;
    view.resize(760, 640);
    ShowRaceInfoPage(view);
    EXPECT_TRUE(view.PageText().contains("Pit Status: Repair Only, Minimum Pit Duration = 3"));
    const testsupport::PageLook look = testsupport::OpenInPageView(view, view.LocationPath(), 760, 640);
    const QString shots = QCoreApplication::applicationDirPath() + "/report_shots/";
    QDir().mkpath(shots);
    ASSERT_TRUE(look.shot.save(shots + "race_information_view.png"));
}
