#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// "Weather Variables": how many times the weather table is rolled during the race, chosen just before a new
// race with weather starts.
class frmWeatherSetup : public QDialog {
public:
    frmWeatherSetup();

    void Form_Load();
    void Command1_Click();

    QLabel* Label1;
    QComboBox* cmbWeatherCycle;
    QPushButton* Command1;
};

// The cycle counts a race of `laps` laps offers: 0, then every c up to 99 for which the laps split into c + 1
// equal whole parts.
QList<int> WeatherCycleChoices(int laps);
