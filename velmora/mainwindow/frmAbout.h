#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

// The program's version: major, minor, build, revision.
inline constexpr int kVersionMajor = 2007, kVersionMinor = 1, kVersionBuild = 0, kVersionRevision = 1;
// "Version " & major & "." & minor & "." & revision.
QString VersionLabel();

// The about box.
class frmAbout : public QDialog {
public:
    frmAbout();
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void Label1_Click();
    void Label2_Click();
    void Label3_Click();
    void StartSysInfo();
    // There is no registry on this platform: nothing is ever read.
    bool GetKeyValue(int32_t keyRoot, const QString& keyName, const QString& valueName, QString& value);

    // The web addresses of the three links; a link with no address opens nothing.
    static std::array<QString, 3>& LinkAddresses();

    QLabel *picIcon, *lblTitle, *lblVersion, *lblDescription, *lblNotice, *Label1, *Label2, *Label3,
        *lblDisclaimer;
    QPushButton *cmdSysInfo, *cmdOK;
};
