#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

// "Online Testing CC": this player's car number set by hand.
class frmOnlineTestCC : public QWidget {
    Q_OBJECT

public:
    frmOnlineTestCC();
    void Form_Load();
    void Combo1_Change();
    void Command1_Click();

    QComboBox* Combo1;
    QPushButton* Command1;
};
