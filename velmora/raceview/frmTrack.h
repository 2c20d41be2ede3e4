#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "velmora/engine/HeadlessRace.h"
#include "velmora/engine/RaceView.h"
#include "velmora/raceview/RaceTableDialogs.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class HighlightList;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTimer;
namespace platform {
class FlexGrid;
class HtmlView;
}  // namespace platform

// A label that answers a click while it is enabled: the speed labels of the dashboard.
class ClickLabel : public QLabel {
public:
    explicit ClickLabel(QWidget* parent) : QLabel(parent) {}
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// A ring drawn over the track picture: the leader and the selected car.
class CircleShape : public QWidget {
public:
    CircleShape(QWidget* parent, QColor colour, int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    int m_width;
};

// The race window: the track picture with the cars on it, the status column, the dashboard with the speed
// selector and the steering panel, and the race-control buttons. It is the engine's view while it is open
// and runs the turn loop for the person at the keyboard.
class frmTrack : public QWidget, public RaceView {
public:
    frmTrack();
    ~frmTrack() override;

    // Life cycle.
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void Form_Resize();
    void Form_KeyPress(int keyAscii);
    bool Loaded() const { return m_Loaded; }

    // Turn loop.
    void RaceControl();
    void RaceSequence();
    void NewSpeed_Click(int index);
    void CalcAvgSpeed();
    // Online play (frmTrackOnline.cpp): the race view starts without running the turn loop, as the host
    // decides whose turn it is; a speed choice and a finished move go to the network window.
    void OnlineRaceStarted();
    void OnlineSpeedChosen();
    // The move of this player's car g_CurrentCar begins; one that cannot be made ends at once.
    void StartOnlineMove();
    void OnlineMoveEnded();
    // Auto Pilot online: the computer plans this player's speed now and drives his move when it comes.
    void OnlineAutoPilot();
    // The speed choice of this player's own car, its position box showing that car's place.
    void LoadOwnSpeedFrame();
    // The race is over: nothing is left to choose, and the position box shows this player's final place.
    void OnlineRaceEnded();

    // Speed selector, steering panel, dashboard.
    void LoadSpeedFrame();
    void LoadSteeringFrame();
    void cmdLeft_Click();
    void cmdRight_Click();
    void cmdStraight_Click();
    void cmdEndEarly_Click();

    // Race-control buttons.
    void cmdNextTurn_Click();
    void cmdFinishLap_Click();
    void cmdFinishRace_Click();
    void cmdPauseRace_Click();
    void cmdEndRaceRC_Click();
    void cmdStartRaceButton_Click();
    void cmdStartLapButton_Click();
    void cmdEndRace_Click();
    void cmdAutoPilot_Click();
    void cmdEnterPit_Click();
    void cmdInTurnLeft_Click();
    void cmdInTurnRight_Click();
    void cmdPitContinue_Click();
    void FlashTimer_Timer();
    void HighlightLeaderboard(int16_t position);

    // Track view.
    void RepositionPicture();
    void HScroll1_Change();
    void VScroll1_Change();
    void ShowPodium();
    void DrawCurrentCar();
    // The pit markers and the "Pit Lane" tab as the pit rules in force say.
    // Online, on the host: moves the current computer car once, as the turn loop moves one offline.
    void OnlineDriveAI();

    // RaceView.
    void ShowCarPicture(int16_t car) override;
    void DrawCarAtCell(int16_t car) override;
    void SetCarVisible(int16_t car, bool visible) override;
    void AddHighlightLine(const QString& line) override;
    void SetFastestLapCaption(const QString& caption) override;
    void ShowRaceDialog(RaceDialog dialog) override;
    void ShowFinalStandings() override;
    void SetDashboardEnabled(bool enabled) override;
    void RefreshLeaderBoard() override;
    void RefreshPitLane() override;
    void RefreshCarSetup() override;
    void SetBlueFlagVisible(bool visible) override;
    void MarkSpeedLabel(int16_t speed) override;
    void SetLapHistoryTabEnabled(bool enabled) override;
    void ShowWeatherPicture(int16_t value) override;
    void HideTrackMarkers() override;
    void ShowLeaderCircle(int16_t lane, int16_t space) override;
    void ShowPodiumFinishers() override;
    void SetLapCaptions(const QString& caption) override;
    void TurnLoopPass() override;
    void PhaseEnded(bool movementEnded) override;
    void SaveTurnFile() override;
    void NextQualifyingSlot() override;

    // Panels and pop-ups around the track (LeaderBoard.cpp, LapHistory.cpp, SetupPanels.cpp, TrackPopups.cpp).
    void RefreshLapHistory() override;
    void SSTab2_Click(int previousTab);
    void optLBD_Click(int index);
    void fgLeaderBoardRS_Click();
    void fgLeaderBoardRS_LostFocus();
    void Car_MouseDown(int index, Qt::MouseButton button);
    void Car_MouseUp(int index, Qt::MouseButton button);
    void WeatherIndicator_MouseDown(Qt::MouseButton button);
    void WeatherIndicator_MouseUp(Qt::MouseButton button);
    // The pit markers and the "Pit Lane" tab as the pit rules say.
    void ShowPitLaneMarkers();
    void FitPanelPages();

    // The lap box text for the race as it stands.
    static QString LapCaption();
    // "Leader", "2nd Place", "3rd Place", "<n>th Place".
    static QString PositionText(int place);

    // Controls, named as the game names them.
    QWidget *picRightColumn, *PicRaceStatus2, *Picture4, *picWeather;
    std::array<QRadioButton*, 3> optLBD{};
    std::array<QLabel*, 13> imgWeatherConditions{};
    QLabel *imgTrackConditionsWET, *imgTrackConditionsDRY, *Label16, *Label17;
    QLineEdit *CurrentLap2, *Text1;
    platform::FlexGrid* fgLeaderBoardRS;
    QPushButton* cmdEndRace;
    QWidget *picControl, *picRaceControl, *picStartRace;
    QPushButton *cmdEndRaceRC, *cmdNextTurn, *cmdFinishRace, *cmdFinishLap, *cmdPauseRace;
    QPushButton *cmdStartLapButton, *cmdStartRaceButton;
    QLineEdit *txtRacePosition, *CurrentLap;
    QTabWidget* SSTab2;
    QWidget* picDashboard;
    platform::FlexGrid *fgLeaderBoard, *fgRatings, *fgLH, *fgPitLane;
    HighlightList* lstHighlights;
    QLabel *Label2, *Label4, *lblFastestLap, *lblStartAllotment;
    platform::HtmlView* DashWebBrowser1;
    QWidget* DashWebBrowser2;
    // Dashboard.
    QGroupBox *frameTires, *frameSpeed, *frameSteering;
    QWidget* Frame1;
    std::array<QRadioButton*, 2> optTires{};
    QLabel* Label18;
    QPushButton* cmdAutoPilot;
    QWidget* picInPit;
    QPushButton* cmdPitContinue;
    QLabel *Label15, *lblPitDriver;
    QPushButton *cmdEnterPit, *cmdLeft, *cmdStraight, *cmdRight, *cmdInTurnLeft, *cmdInTurnRight, *cmdEndEarly;
    QLineEdit* txtMovementBlocks;
    QLabel *lblkeyL, *lblKeyS, *lblKeyR, *lblKeyITL, *lblKeyITR, *Label12, *lblKeyP;
    std::array<ClickLabel*, 13> NewSpeed{};
    QWidget *picTotalWears, *picWearsRemainingRed, *picWearsRemainingYellow, *picWearsRemainingGreen;
    QLabel *lblWearBar, *Label13;
    QCheckBox* ckDraft;
    QLineEdit* txtSpeed;
    QLabel *lblSpcSpd, *ImgBlueFlag, *DashboardCar;
    QLabel *Acc, *Dec, *TopSpd, *StSp, *WPL, *DRM;
    QLabel *Label7, *Label8, *Label9, *Label10, *Label11, *Label14;
    QLabel *lblInApex, *lblSlipstream, *lblSlipstream1, *lblSlipstream2, *lblSlipstreamCancelled, *lblSpin,
        *lblBrakeDamage, *lblEngineDamage, *lblDriver;
    QTimer* FlashTimer;
    QWidget* Picture3;
    QScrollBar *VScroll1, *HScroll1;
    QWidget* Picture1;  // the viewport
    QLabel* Picture2;   // the track picture
    QWidget* picPodium;
    std::array<QLabel*, 3> PodiumCar{};
    CircleShape *shapeLeaderCircle, *shapeSelectedCircle;
    std::array<QLabel*, 41> Car{};
    QLabel *imgPitExit, *imgPitEntrance;

    // Form-level values, in twips.
    int m_BottomPanelSpace = 3135, m_RightPanelSpace = 3165, m_MinWidth = 5000, m_MinHeight = 5000;
    int16_t m_ViewCar = 0;
    QString m_CarPictureFile;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pages of SSTab2 whose contents are built when they are looked at.
    static constexpr int kTabSetup = 2, kTabLapHistory = 4, kTabPitLane = 5, kTabSettings = 6;
    void ConnectPanels();
    void InstallPopupHandlers();
    void RefreshStandingsTable();
    void ShowLeaderBoard(int set, const std::vector<std::array<QString, 3>>& rows);
    void ShowLapHistory(bool shown, const QStringList& rows);
    // Sizes the running-order grid from the height it needs (twips) and the room in the status column.
    void PlaceLeaderBoardGrid(int neededTwips);
    void BuildRightColumn();
    void BuildControlPanel();
    void BuildDashboard(QWidget* page);
    void BuildTrackArea();
    bool LoadTrackPicture();
    void SizeToPicture();
    void RefreshRaceControlButtons();
    void HideDashboardCar();
    void ShowDashboardCar();
    void ShowPitPanel();
    void RefreshDashboard();
    void RefreshWearBar();
    void ColourCapabilities();
    void RefreshSteeringButtons();
    void ContinueAfterMove();
    void ContinueAfterStep();
    bool DeferDrawing() const;
    // Puts a panel's new contents on the screen now or, while the computer runs on unwatched, when the window
    // next shows itself (in place of any older contents still waiting).
    void Present(std::function<void()>& pending, std::function<void()> show);
    // Shows what was put off while the computer ran on unwatched: the cars where they stand, the last highlight,
    // the leader board and the shown panel page.
    void FlushPendingDrawing();
    // Shows or hides a car's image at once, and drops any hide of it still waiting for the window to show itself.
    void ShowCarImage(int car, bool visible);
    void RunContinuously(bool toLapEnd);
    void StartFrom(QPushButton* pressed);
    void CurrentLap_Change();
    void SetLapBox(const QString& text);
    void SetSpeedLabel(int index, QColor text, bool enabled);
    void SetTabAvailable(int tab, bool available);
    void SetBusyPointer(bool busy);
    // Ends the race through the main window; the window goes once the running handler has returned.
    void EndTheRace();
    // Places an image centred on a point given in twips of the track picture.
    void CentreOn(QWidget* image, int32_t xTwips, int32_t yTwips);
    // The picture for a car image, fitted to `size`; a placeholder (reported once) when it cannot be read.
    QPixmap CarPixmap(const QString& path, QSize size, int16_t car);
    void ScrollTo(QScrollBar* bar, double value);
    // Picture2's twips size.
    int32_t PictureWidth() const;
    int32_t PictureHeight() const;

    RaceTableDialogs m_Dialogs;
    // Fitted pictures by file and size. The key is built for every change of a car's facing, so it is kept
    // cheaper than a formatted text.
    QHash<std::pair<QString, std::pair<int, int>>, QPixmap> m_PictureCache;
    QElapsedTimer m_YieldClock;
    std::array<std::optional<QPoint>, 41> m_PendingMove{};
    std::array<bool, 41> m_PendingHide{};
    // The car the last blink was for.
    int16_t m_FlashCar = 0;
    bool m_MovesPending = false;
    bool m_HighlightsScrollPending = false;
    std::array<QString, 41> m_CarShown{};
    // What the car's image was last drawn from on a cell: its picture set and the cell's car angle.
    std::array<std::optional<std::pair<QString, QString>>, 41> m_CarCellPicture{};
    std::function<void()> m_PendingLeaderBoard, m_PendingStandings, m_PendingPitLane, m_PendingCarSetup,
        m_PendingLapHistory;
    // Set while what is asked for goes on the screen at once, the computer running or not.
    bool m_DrawNow = false;
    // A click has coloured rows of the leader board, which its next change clears.
    bool m_LeaderBoardColoured = false;
    QString m_ApexDirection = " ";
    bool m_FirstCall = false;
    bool m_Loaded = false;
    bool m_Unloaded = false;
    bool m_PictureReported = false;
    bool m_InResize = false;
    int m_PreviousTab = 0;
};

// The race window's controls as the main window uses them.
bool IsTrackWindowLoaded();
