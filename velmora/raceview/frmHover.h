#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;

// The car information pop-up: one car's state while the player holds a mouse button on it. The race
// window fills it (FillCarInformation) and shows and hides it; a click on it closes it.
class frmHover : public QDialog {
public:
    frmHover();

    QLabel *Picture1, *Label1;
    QLabel *lblCTP, *lblIA, *lblLap, *lblDriverName, *lblTeam, *lblP, *lblSP, *lblFL, *lblLL, *lblTires;
    QLabel *lblLapProfile, *lblRaceProfile;
    QLabel *LblIDriver, *lblLeaderPos, *lblI;      // the race leader
    QLabel *lblBDriver, *lblBehindPos, *lblIBehind;  // the car directly ahead
    QLabel *lblADriver, *lblAheadPos, *lblIAhead;    // the car directly behind
    QLabel *lblS, *lblA, *lblD, *lblT, *lblW, *lblDR;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Writes car k's state into the pop-up's labels and caption.
void FillCarInformation(frmHover& hover, int16_t car);
