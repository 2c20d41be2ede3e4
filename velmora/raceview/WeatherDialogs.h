#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The weather rolls a person makes: before the start and at each weather cycle. "Roll" runs the weather
// rule, which writes the new weather and colours the dialog; "Continue" updates the race window's weather
// picture and closes.
class frmWeatherTableStart : public QDialog {
public:
    frmWeatherTableStart();

    void Form_Load();
    void RollButton_Click();
    void GreenResult();
    void YellowResult();
    void RedResult();

    QLabel* LabelDRM = nullptr;
    QPushButton* RollButton = nullptr;
    QLabel* WeatherResult = nullptr;
    QLabel* lblTrackCondition = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};

class frmWeatherTable : public QDialog {
public:
    frmWeatherTable();

    void Form_Load();
    void RollButton_Click();
    void GreenResult();
    void RedResult();
    void YellowResult();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* LabelDRM = nullptr;
    QPushButton* RollButton = nullptr;
    QLabel* lblPreviousWeatherResult = nullptr;
    QLabel* lblWeatherResult = nullptr;
    QLabel* lblPreviousTrackCondition = nullptr;
    QLabel* lblTrackCondition = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};

// "Raining (3)", "Cloudy (5)", "Clear (9)"; anything else "Error (v)".
QString WeatherDialogText(int value);
