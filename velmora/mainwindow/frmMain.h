#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;

// One of the main window's common file dialogs: its title, filter, default extension and starting folder.
struct CommonDialog {
    QString title;
    QString filter;      // "Desc (*.ext)|*.ext"
    QString defaultExt;  // ".ext"
    QString initDir;     // no trailing "/"
    // Shows it; the chosen path, or nothing when the player cancels.
    std::optional<QString> Show(bool save) const;
};

// The desktop's work area and the notice that the display changed.
struct SysInfo {
    // Left, top, width and height of the work area in twips.
    int WorkAreaLeft() const;
    int WorkAreaTop() const;
    int WorkAreaWidth() const;
    int WorkAreaHeight() const;
};

// The main window's position as stored at exit, in twips.
struct MainWindowPosition {
    int left = 0, top = 0, width = 0, height = 0;
};
void SaveMainWindowSettings(const MainWindowPosition& position);
std::optional<MainWindowPosition> LoadMainWindowSettings();

// The event-log hook of the report windows; the program keeps no log.
void LogEvent(const QString& text);

// The main window: menus, start screen, status bar and the program's start and end.
class frmMain : public QMainWindow {
public:
    frmMain();
    ~frmMain() override;

    // Life cycle.
    void Form_Load();
    void Form_Unload();
    void MDIForm_Resize();
    void MDIForm_Activate();
    void MDIForm_Unload(int16_t& cancel);
    void MDIForm_Terminate();
    void SysInfo1_DisplayChanged();
    // True when start-up ended the program (the agreement was declined).
    bool UnloadPending() const { return m_UnloadPending; }

    // Modes and menus.
    void SetModeMenus(const QString& mode);
    void mnuModePractice_Click();
    void mnuModeSingleRace_Click();
    void mnuModeSeason_Click();
    void mnuExitMode_Click();
    void cmdSeasonMode_Click();
    void cmdSingleRaceMode_Click();
    void cmdPracticeMode_Click();
    void cmdExitMode_Click();

    // Commands.
    void mnuFileExit_Click();
    void ExitGame();
    void mnuCarSetup_Click();
    void mnuGameSettings_Click();
    void mnuTrackLoadTrackNew_Click();
    void mnuRaceLoadResultTables_Click();
    void mnuRaceOptions_Click();
    void mnuHelpAbout_Click();
    void mnuHelpContents_Click();
    void NewDocumentWindow();
    void OpenNewDocument();
    void ArrangeWindowsIcons();
    void ArrangeWindowsTileVertical();
    void ArrangeWindowsTileHorizontal();
    void ArrangeWindowsCascade();
    void ShowResultTableDialog1();
    void ShowResultTableDialog2();
    void ShowResultTableDialog3();
    void ShowResultTableDialog4();
    void ShowResultTableDialog5();
    void ShowResultTableDialog6();
    void ShowWeatherStartTable();
    void ShowWeatherTable();
    void ShowWeatherSetup();
    // The race snapshot (defined with the reports).
    void mnuRaceSaveSnapshot_Click();

    // Commands of other parts of the game.
    void mnuRaceSetup_Click();
    // Online play: the network window, hosting or joining at once.
    void mnuMainOpenChat_Click();
    void mnuOnlineRacingHost_Click();
    void mnuOnlineRacingJoin_Click();
    void mnuOnlineMode_Click();
    void mnuOnlineTestSelectCC_Click();
    void mnuLoadTIP_Click();
    // A received turn handed to the race view (velmora/online/frmMainOnline.cpp).
    void LoadTIP();
    void LoadTEP();
    void mnuTrackLoadTrack_Click();
    void mnuFileLoadSavedRace_Click();
    void mnuFileLoadRace_Click();
    void mnuRaceStartRace_Click();
    void mnuRaceEndRace_Click();
    void mnuRaceReset_Click();
    // Single-lap qualifying: "RaceConfig.slq" read back for a run of one car and one lap, or for the race.
    void LoadQualifyingLap();
    void LoadQualifyingRace();
    void QualifyingControl();

    // Season commands (velmora/setup/frmMainSeason.cpp).
    void mnuSeasonLoad_Click();
    void mnuSeasonCreate_Click();
    void mnuSeasonExit_Click();
    void mnuSeasonNextRace_Click();
    void mnuSeasonSettings_Click();
    void mnuSeasonStandings_Click();
    void mnuSeasonExitCurrent_Click();
    // Reads g_SeasonFile into the season state and names the season in the status bar; false after a failure.
    bool ReadSeasonFile();

    // Race files (velmora/racefiles/frmMainRaceFiles.cpp).
    void mnuFileSaveRace_Click();
    void mnuRaceSave_Click();
    void mnuRaceUndo_Click();
    void mnuSaveTIP_Click();
    void SaveSpeed();
    // Takes the race back to the previous movement phase ("UFB.rip") and resumes it.
    void LoadUndoFile();

    // Status bar panel 1..4.
    QLabel* Panel(int index) const { return m_Panels[index - 1]; }
    // The twips the start-screen rules use.
    static int Twips(int pixels);

    // Menus (top-level entries are their menus' actions).
    QAction *mnuModeLevel, *mnuModeSeason, *mnuModeSingleRace, *mnuModePractice, *mnuFileExit;
    QAction *mnuTrackLevel, *mnuTrackLoadTrack, *mnuTrackLoadTrackNew;
    QAction *mnuSeasonLevel, *mnuSeasonLoad, *mnuSeasonSettings, *mnuSeasonNextRace, *mnuSeasonStandings,
        *mnuSeasonCreate, *mnuSeasonExit, *mnuSeasonExitCurrent;
    QAction *mnuRaceLevel, *mnuRaceSetup, *mnuRaceStartRace, *mnuFileLoadSavedRace, *mnuRaceSave,
        *mnuRaceSaveSnapshot, *mnuRaceConfigLevel, *mnuFileLoadRace, *mnuFileSaveRace, *mnuRaceQualifying,
        *mnuRaceReset, *mnuRaceEndRace, *mnuRaceUndo, *mnuRaceOptions, *mnuRaceLoadResultTables;
    QAction *mnuCarLevel, *mnuCarSetup;
    QAction* mnuGameSettings;
    QAction *mnuHelp, *mnuHelpContents, *mnuHelpAbout;
    QAction* mnuExitMode;
    QAction *mnuOnlineTesting, *mnuOnlineMode, *mnuOnlineTestSelectCC, *mnuSaveTIP, *mnuLoadTIP, *mnuMainOpenChat;
    QAction *mnuOnlineRacing, *mnuOnlineRacingHost, *mnuOnlineRacingJoin;

    // Start screen, child area and status bar.
    QWidget* PicMainBackground;
    QFrame* frameModeControl;
    QPushButton *cmdSeasonMode, *cmdSingleRaceMode, *cmdPracticeMode, *cmdExitMode;
    QMdiArea* mdiArea;
    QStatusBar* sbStatusBar;

    // File dialogs.
    CommonDialog cdLoadResultTables, cdLoadSeason, cdSaveSeason, cdLoadTrack, cdLoadRace, cdSaveRace,
        cdSaveCurrentRace, cdSaveRaceSnapshot, cdLoadSavedRace, cdSaveBoxScore;
    SysInfo SysInfo1;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs the activate work once the outermost command that opened a dialog has finished.
    class CommandScope {
    public:
        explicit CommandScope(frmMain* w);
        ~CommandScope();

    private:
        frmMain* m_w;
    };

    void BuildMenus();
    void BuildStartScreen();
    void BuildStatusBar();
    void ApplyStartScreenLayout();
    void RefreshClock();
    void BackToStartScreen(QAction* levelToDisable);
    // The PRACTICE and SINGLE RACE buttons: enter the mode, run its set-up, offer the way out.
    void StartRaceMode(void (frmMain::*modeCommand)(), const QString& exitCaption);
    bool ConfirmLeaveSeason(const QString& prompt);
    // The season menus once a season is in play; the season display and, when it asks, the next race.
    void SetSeasonInPlayMenus();
    void ShowSeasonAndRunNextRace();

    std::array<QLabel*, 4> m_Panels{};
    QTimer* m_Clock = nullptr;
    QString m_AppPath;
    int32_t m_DocumentCount = 0;
    int m_CommandDepth = 0;
    bool m_UnloadPending = false;
    bool m_Activated = false;
    bool m_StartupFailed = false;
    bool m_InFormLoad = false;
};

// Creates the main window and starts the program as the player meets it: start-up, then the maximised window
// and its first activation. Returns nullptr when start-up ended the program.
frmMain* StartMainWindow();
