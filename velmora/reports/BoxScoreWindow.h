#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "velmora/reports/BoxScore.h"

class QAction;
class QPushButton;
namespace platform {
class FlexGrid;
class HtmlView;
class RichTextBox;
}  // namespace platform

// The window of a race's box score: the page view and the text view of one report, a View menu to choose
// between them and to switch the lap-by-lap standings and the result tables, a save command and OK. The
// final standings of the race just run, the box score of a stored race and the practice results are all this
// window; what differs is the builder it is given, its sizes and menu texts, and what OK and save do after.
class frmBoxScore : public QDialog {
public:
    enum class Kind { FinalStandings, Archive, Practice };
    // Builds the report into the window's views; returns false when nothing could be shown.
    using Builder = std::function<bool(const BoxScoreOptions&, platform::RichTextBox&)>;

    frmBoxScore(Kind kind, Builder builder, QWidget* parent = nullptr);

    // Builds the report again as the view items stand.
    void Rebuild();
    void mnuFormatHTML_Click();
    void mnuFormatRTF_Click();
    void mnuViewLapByLap_Click();
    void mnuViewResultTables_Click();
    void SaveBoxScore();
    void cmdOK_Click();

    platform::HtmlView* WebBrowser1;
    platform::RichTextBox* rtbBoxScore;
    platform::FlexGrid* fgLH;
    QPushButton* cmdOK;
    QAction *mnuFileSaveBoxScore, *mnuViewLapByLap, *mnuViewResultTables, *mnuFormatHTML, *mnuFormatRTF;

private:
    void RepaintAfterDialog();

    Kind m_kind;
    Builder m_builder;
};

// The end of a race: orders the finishers, builds the box score of the race just run (laps led, bonus holders
// into the game state) and shows it modally until the player closes it. `highlights` are the race log's lines.
void ShowFinalStandingsWindow(const QStringList& highlights);
// One build of the race just run with the given views; the game state gets the laps led and bonus holders.
// `seasonRaceNo`, when not negative, is the number the season mode line shows (the race's own number, however
// far the season has moved on since).
// In season mode the season standings follow the lap-by-lap standings; `bookSeasonRace`, when given, runs just
// before them, once the laps led and bonus holders are in the game state.
bool BuildRaceBoxScore(const QStringList& highlights, const BoxScoreOptions& options, platform::RichTextBox& box,
                       int16_t seasonRaceNo = -1, const std::function<void()>& bookSeasonRace = {});
// The builder of the final standings window: every build as BuildRaceBoxScore; in season mode the first
// build also books the race (its result file beside the season file), and no later build books it again.
frmBoxScore::Builder FinalStandingsBuilder(const QStringList& highlights);
// A stored season race from its result file, in the archive's box score window, modally. A file that cannot be
// read is reported and no window is shown.
void ShowArchiveBoxScoreWindow(const QString& resultFile);
// One build of a stored race: the file is read again first. False when it could not be read.
bool BuildArchiveBoxScore(const QString& resultFile, const BoxScoreOptions& options, platform::RichTextBox& box);
