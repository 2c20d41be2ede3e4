#include "velmora/reports/BoxScoreWindow.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/FlexGrid.h"
#include "platform/HtmlView.h"
#include "platform/RichTextBox.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RunningOrder.h"
#include "velmora/reports/RaceResultFile.h"
#include "velmora/setup/modSeasonFile.h"
#include "velmora/reports/ReportPage.h"

namespace {

void SetFormat(QAction* on, QAction* off)
{
    on->setChecked(true);
    on->setEnabled(false);
    off->setChecked(false);
    off->setEnabled(true);
}

}  // namespace

frmBoxScore::frmBoxScore(Kind kind, Builder builder, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_builder(std::move(builder))
{
    const bool practice = kind == Kind::Practice;
    setWindowTitle(practice ? "Practice Results" : "Final Standings");
    setObjectName(practice ? "frmPracticeResults" : kind == Kind::Archive ? "frmArchiveBoxscore" : "frmFinalStandings");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu("&File");
    mnuFileSaveBoxScore = file->addAction(practice ? "&Save Practice Results" : "&Save Box Score");
    QMenu* view = bar->addMenu(practice ? "View" : "&View");
    const bool archive = kind == Kind::Archive;
    mnuViewLapByLap = view->addAction(archive ? "&Show Lap by Lap results" : "&Show Lap By Lap Standings");
    mnuViewResultTables = view->addAction("Show Result Tables");
    mnuFormatHTML = view->addAction(archive ? "&HTML" : "HTML");
    mnuFormatRTF = view->addAction(archive ? "&RTF" : "RTF");
    for (QAction* a : {mnuViewLapByLap, mnuViewResultTables, mnuFormatHTML, mnuFormatRTF})
        a->setCheckable(true);
    mnuViewLapByLap->setChecked(true);
    mnuViewResultTables->setChecked(true);
    SetFormat(mnuFormatHTML, mnuFormatRTF);
    // A practice session has no optional sections.
    mnuViewLapByLap->setVisible(!practice);
    mnuViewResultTables->setVisible(!practice);
    const int barHeight = bar->sizeHint().height();
    const int width = practice ? 790 : archive ? 838 : 848, height = archive ? 507 : 506;
    setFixedSize(width, height + barHeight);
    bar->setGeometry(0, 0, width, barHeight);

    auto* panel = new QWidget(this);
    panel->setGeometry(8, 8 + barHeight, practice ? 769 : archive ? 817 : 833, 441);
    const QRect views(8, 8, practice ? 745 : archive ? 801 : 809, 393);
    rtbBoxScore = new platform::RichTextBox(panel);
    rtbBoxScore->setGeometry(views);
    rtbBoxScore->setReadOnly(true);
    WebBrowser1 = new platform::HtmlView(panel);
    WebBrowser1->setGeometry(views);
    rtbBoxScore->SetVisible(!archive);
    // The lap history grid lies beneath the views of the race just run; the stored race's window shows it over
    // the lower part of its views.
    fgLH = new platform::FlexGrid(panel);
    fgLH->setObjectName("fgLH");
    if (archive) {
        fgLH->setGeometry(views.x(), views.bottom() - 140, views.width(), 141);
        fgLH->raise();
    } else {
        fgLH->setGeometry(views);
        fgLH->lower();
    }
    fgLH->setVisible(!practice);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    // OK is the window's only button, so Escape presses it, as in a message box: after a race it restores the
    // cars' base values as a click does.
    platform::SetCancelButton(*this, cmdOK);
    if (practice)
        cmdOK->setGeometry(344, 464 + barHeight, 97, 33);
    else
        cmdOK->setGeometry(368, 464 + barHeight, 105, 33);

    PaintDialogGradient(this);
    connect(mnuFileSaveBoxScore, &QAction::triggered, this, [this] { SaveBoxScore(); });
    connect(mnuViewLapByLap, &QAction::triggered, this, [this] { mnuViewLapByLap_Click(); });
    connect(mnuViewResultTables, &QAction::triggered, this, [this] { mnuViewResultTables_Click(); });
    connect(mnuFormatHTML, &QAction::triggered, this, [this] { mnuFormatHTML_Click(); });
    connect(mnuFormatRTF, &QAction::triggered, this, [this] { mnuFormatRTF_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    Rebuild();
}

void frmBoxScore::Rebuild()
{
    BoxScoreOptions options;
    // QAction flips its own mark before the handler runs; the handlers below only rebuild.
    options.lapByLap = mnuViewLapByLap->isChecked();
    options.resultTables = mnuViewResultTables->isChecked();
    if (m_kind != Kind::Practice)
        options.lapHistory = fgLH;
    if (m_builder(options, *rtbBoxScore))
        ShowReportPage(*WebBrowser1);
    // The report gives the lap history's columns their widths in its own measure; on screen the names and
    // headings are shown whole.
    if (m_kind == Kind::Archive)
        fgLH->WidenColumnsToText();
}

void frmBoxScore::mnuFormatHTML_Click()
{
    SetFormat(mnuFormatHTML, mnuFormatRTF);
    WebBrowser1->SetVisible(true);
    rtbBoxScore->SetVisible(false);
}

void frmBoxScore::mnuFormatRTF_Click()
{
    SetFormat(mnuFormatRTF, mnuFormatHTML);
    rtbBoxScore->SetVisible(true);
    WebBrowser1->SetVisible(false);
}

void frmBoxScore::mnuViewLapByLap_Click() { Rebuild(); }
void frmBoxScore::mnuViewResultTables_Click() { Rebuild(); }

void frmBoxScore::SaveBoxScore()
{
    const bool rtf = mnuFormatRTF->isChecked();
    platform::FileDialogRequest request;
    request.save = true;
    request.title = "Select Destination for Box Score";
    request.filter = rtf ? "Rich Text File (*.rtf)|*.rtf" : "HTML (*.html)|*.html";
    request.defaultExt = rtf ? "rtf" : "html";
    // Every report window saves into the program's Reports folder (the practice results too: left to the
    // dialog, they went to the root of the file system).
    request.initDir = g_AppFolder + "Reports/";
    const std::optional<QString> chosen = platform::Dialogs().FileDialog(request);
    // Where the dialog lay is painted again at once, not at the next click.
    RepaintAfterDialog();
    if (chosen) {
        g_FilePath = *chosen;
        // The page is copied, not moved: the page view keeps its file and a failed save keeps the old one.
        const bool saved = rtf ? SaveReportRtfAs(*rtbBoxScore, g_FilePath) : SaveReportPageAs(g_FilePath);
        if (!saved)
            return;
    }
    // The practice report is built once; the box scores are built again after every save.
    if (m_kind != Kind::Practice)
        Rebuild();
}

void frmBoxScore::RepaintAfterDialog()
{
    repaint();
    for (QWidget* child : findChildren<QWidget*>())
        if (child->isVisible())
            child->update();
}

void frmBoxScore::cmdOK_Click()
{
    if (m_kind != Kind::Archive && !g_AccumulateDamage) {
        for (int car = 1; car <= vdata::kMaxCars; ++car) {
            g_CarDRM[car] = g_CarBaseDRM[car];
            g_CarStartSpeed[car] = g_CarBaseStart[car];
            g_CarAccel[car] = g_CarBaseAccel[car];
            g_CarDecel[car] = g_CarBaseDecel[car];
            g_CarWearPerLap[car] = g_CarBaseWearPerLap[car];
            g_CarTopSpeed[car] = g_CarBaseTopSpeed[car];
        }
    }
    accept();
}

namespace {

// The laps led, the race's last lap order and the bonus holders into the game state, where the season update
// and the race window read them.
void PublishOutcome(const BoxScoreRace& race, const BoxScoreOutcome& outcome)
{
    g_LapOrder[race.raceLaps] = race.lapOrder[race.raceLaps];
    g_CarLapsLed = outcome.lapsLed;
    g_MostLapsLed = outcome.mostLapsLed;
    g_BonusPoleRef = outcome.poleCar;
    g_BonusFastLapRef = outcome.fastLapCar;
}

// Writes the race's result file and enters it in the season file. A failure has been reported; the season in
// memory and on disk is left as it was and no result file of this booking stays behind.
bool BookSeasonRace(const QStringList& highlights, int16_t raceNo)
{
    const bool wasInProgress = g_SeasonRaceInProgress;
    const QString resultFile = RaceResultFilePath(g_SeasonFile, raceNo);
    const bool existed = QFileInfo::exists(resultFile);
    // The race is finished, not paused: the season moves on to its next race.
    g_SeasonRaceInProgress = false;
    if (SaveRaceResultFile(resultFile, highlights)) {
        if (UpdateSeasonFile())
            return true;
        if (!existed)
            QFile::remove(resultFile);
    }
    g_SeasonRaceInProgress = wasInProgress;
    return false;
}

}  // namespace

bool BuildRaceBoxScore(const QStringList& highlights, const BoxScoreOptions& options, platform::RichTextBox& box,
                       int16_t seasonRaceNo, const std::function<void()>& bookSeasonRace)
{
    SortOrderByMoves();
    BoxScoreRace race = CurrentBoxScoreRace(highlights);
    if (seasonRaceNo >= 0)
        race.seasonRaceNo = seasonRaceNo;
    SeasonSection season;
    if (race.mode == "Season")
        season = [&bookSeasonRace](const BoxScoreRace& r, const BoxScoreOutcome& outcome) {
            PublishOutcome(r, outcome);
            if (bookSeasonRace)
                bookSeasonRace();
            // After the booking the season has moved past the race just run; it is the last one shown.
            return ComputeSeasonStandings(g_SeasonRaceNo - 1, g_DriverName, g_CarTeam, nullptr);
        };
    BoxScoreOutcome outcome;
    const bool ok = BuildBoxScore(race, options, box, outcome, season);
    PublishOutcome(race, outcome);
    return ok;
}

void ShowFinalStandingsWindow(const QStringList& highlights)
{
    if (g_QualifyingLapRun)
        return;
    frmBoxScore window(frmBoxScore::Kind::FinalStandings, FinalStandingsBuilder(highlights));
    platform::Dialogs().RunModal(window);
}

frmBoxScore::Builder FinalStandingsBuilder(const QStringList& highlights)
{
    // The race's own number, taken before the season moves on to the next race.
    const int16_t raceNo = g_SeasonRaceNo;
    return [highlights, raceNo, built = false](const BoxScoreOptions& options, platform::RichTextBox& box) mutable {
        // Only the first build books the race; later ones show the season as that booking left it.
        const bool first = !built;
        built = true;
        return BuildRaceBoxScore(highlights, options, box, raceNo, [&] {
            if (first)
                BookSeasonRace(highlights, raceNo);
        });
    };
}

bool BuildArchiveBoxScore(const QString& resultFile, const BoxScoreOptions& options, platform::RichTextBox& box)
{
    // What the file does not carry (qualifying method, points on offer, rules of the page's header) is
    // taken from the settings in force.
    // The drivers' teams, profiles and risks are those of the cars loaded now, by car number.
    BoxScoreRace race = CurrentBoxScoreRace({});
    race.mode = "Season";
    race.archived = true;
    if (!LoadRaceResultFile(resultFile, race))
        return false;
    const SeasonSection season = [](const BoxScoreRace& r, const BoxScoreOutcome&) {
        // The standings up to this race, each race with its own bonuses as the season stored them, and the
        // teams as they stood then.
        const std::vector<SeasonRaceBonus> bonuses = ReadSeasonBonuses(g_SeasonFile);
        return ComputeSeasonStandings(r.seasonRaceNo, r.driverName, r.storedTeam, &bonuses);
    };
    BoxScoreOutcome outcome;
    return BuildBoxScore(race, options, box, outcome, season);
}

void ShowArchiveBoxScoreWindow(const QString& resultFile)
{
    g_LoadError = false;
    frmBoxScore window(frmBoxScore::Kind::Archive,
                       [resultFile](const BoxScoreOptions& options, platform::RichTextBox& box) {
                           return BuildArchiveBoxScore(resultFile, options, box);
                       });
    if (g_LoadError)
        return;
    platform::Dialogs().RunModal(window);
}
