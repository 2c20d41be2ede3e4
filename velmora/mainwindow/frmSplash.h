#pragma once

#include <QDialog>

class QLabel;

// The splash window (no command opens it).
class frmSplash : public QDialog {
public:
    frmSplash();
    void Form_Load();

    QLabel *lblProductName, *lblVersion, *lblPlatform, *lblWarning, *lblDescription;
};
