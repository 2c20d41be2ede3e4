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

struct BrowserRun {
    bool started = false;
    QString log;
    QImage shot;
};

// Opens the page headless and takes a screenshot of `height` pixels; started is false when Chromium is not
// there or could not start.
BrowserRun OpenInChromium(const QString& page, const QString& shotPath, int height)
{
    BrowserRun run;
    const QString exe = QStandardPaths::findExecutable("chromium");
    if (exe.isEmpty())
        return run;
    QTemporaryDir profile;
    QFile::remove(shotPath);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--user-data-dir=" + profile.path(), "--enable-logging=stderr", "--v=0", "--hide-scrollbars",
                  QString("--window-size=1366,%1").arg(height), "--screenshot=" + shotPath,
                  QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)});
    if (!p.waitForStarted(20000))
        return run;
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.log = QString::fromLocal8Bit(p.readAll());
    run.shot = QImage(shotPath);
    run.started = p.exitCode() == 0 && !run.shot.isNull();
    return run;
}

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

}  // namespace

TEST_F(ReportsTest, PagesOpenInChromium)
{
    if (QStandardPaths::findExecutable("chromium").isEmpty())
        GTEST_SKIP() << "Chromium is not installed (Debian package chromium; ./test.sh installs it as root)";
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
    ASSERT_TRUE(PrepareComputerRace(40, 8));
    BeginRaceTurns();
    RaceTurnLoop(40);

    const QString shots = QCoreApplication::applicationDirPath() + "/report_shots/";
    QDir().mkpath(shots);
    ASSERT_TRUE(BuildRaceInfoPage());
    const QString infoPage = m_folder.File("Reports/Race Information.html");
    ASSERT_TRUE(QFile::copy(g_HtmlTempFile, infoPage));
    const QString snapshotPage = m_folder.File("Reports/Snapshot & <Lap> 3.html");
    ASSERT_TRUE(SaveRaceSnapshot(snapshotPage, {"Lap 1: car 4 leads", "Car 9 spins & stalls <turn 3>"}));

    // The same race run to its end: its box score, and the practice report of the session it could have been.
    RaceTurnLoop();
    platform::RichTextBox box;
    ASSERT_TRUE(BuildRaceBoxScore({"Lap 1: car 4 leads", "Car 9 spins & stalls <turn 3>"}, {true, true}, box));
    const QString boxScorePage = m_folder.File("Reports/Box Score.html");
    ASSERT_TRUE(QFile::copy(g_HtmlTempFile, boxScorePage));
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
    QString fastestLap;
    ASSERT_TRUE(BuildPracticeReport(box, fastestLap));
    const QString practicePage = m_folder.File("Reports/Practice.html");
    ASSERT_TRUE(QFile::copy(g_HtmlTempFile, practicePage));

    const std::tuple<QString, QString, int> pages[] = {{infoPage, "race_information.png", 768},
                                                       {snapshotPage, "race_snapshot.png", 3200},
                                                       {boxScorePage, "box_score.png", 4000},
                                                       {practicePage, "practice_report.png", 3000}};
    for (const auto& [page, shotName, height] : pages) {
        for (const QString& picture : PicturesOf(page))
            EXPECT_TRUE(QFileInfo::exists(picture)) << picture.toStdString();
        const BrowserRun run = OpenInChromium(page, shots + shotName, height);
        if (!run.started)
            GTEST_SKIP() << "Chromium could not start here: " << run.log.right(600).toStdString();
        EXPECT_FALSE(run.log.contains(":CONSOLE(") || run.log.contains(":CONSOLE:")) << run.log.toStdString();
        ExpectLooksLikeAReport(run.shot, shotName);
    }
    EXPECT_EQ(PicturesOf(snapshotPage).size(), 2);  // the logo and the track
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
    const QImage shot = view.grab().toImage();
    const QString shots = QCoreApplication::applicationDirPath() + "/report_shots/";
    QDir().mkpath(shots);
    ASSERT_TRUE(shot.save(shots + "race_information_view.png"));
    EXPECT_TRUE(view.toPlainText().contains("Pit Status: Repair Only, Minimum Pit Duration = 3"));
}
