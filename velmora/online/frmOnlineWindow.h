#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// "Online Window": who drives here and whose turn was received last, and the last received turn applied again.
class frmOnlineWindow : public QWidget {
    Q_OBJECT

public:
    frmOnlineWindow();
    void Form_Load();
    void RefreshOnlineWindow();
    void cmdLoadTip_Click();

    QLabel *Label1, *Label2;
    QLineEdit *txtDriverName, *txtCurrentDriverName;
    QPushButton* cmdLoadTip;
};
