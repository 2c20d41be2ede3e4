#pragma once

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;

// "Weather Information": the weather now on the scale 2 to 12, the weather-cycle table and how often it is
// rolled. A click anywhere on it closes it.
class frmWeatherHover : public QDialog {
public:
    frmWeatherHover();

    void Form_Load();
    void Form_Activate();

    QGroupBox *Frame1, *Frame2;
    std::array<QLabel*, 13> imgWeatherHover{};
    std::array<QLabel*, 13> Label1{};
    QLabel* lblWeatherCycle;
    QLabel *lblWB1, *lblWB2, *lblWB3, *lblWE1, *lblWE2, *lblWE3, *lblW1, *lblW2, *lblW3;
    QLabel *Label43, *Label52, *Label56;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// "Weather Cycle: Weather Table Roll Every <n> Laps" for the race as set up.
QString WeatherCycleLine();

// Shown modally until it is clicked (the pit-entry dialog's weather check).
void ShowWeatherHoverWindow();
// Shown for two seconds, then closed (after a weather roll in a race of computer cars).
void ShowWeatherHoverBriefly();
