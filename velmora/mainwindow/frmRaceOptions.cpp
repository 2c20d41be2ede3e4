/*
 * A dialog that edits the default game settings. Form_Load reads the settings file into the
 * working copy m_Copy and fills the controls from it. The controls' handlers then keep m_Copy in
 * step as the user edits. cmdOK_Click gathers every control into m_Copy and writes it back through
 * WriteSettingsFile. Three file pickers, numbered 1 to 3 (car setup, result table, team file),
 * each list files of one pattern and are held inside the program folder by SetDirPath. The ten
 * place boxes and the three point-structure options check each other, so the option always matches
 * the numbers shown.
 */
#include "velmora/mainwindow/frmRaceOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/EscapeKey.h"
#include "platform/FileError.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/mainwindow/modPathRoutines.h"

namespace {

// Row 0 holds the ten places of the first point-structure option and row 1 those of the second.
// Places without points are 0. SyncPointStructureOption compares m_Copy.points[1..10] with these
// rows.
constexpr int16_t kPreset[2][10] = {{10, 8, 6, 5, 4, 3, 2, 1, 0, 0}, {10, 6, 4, 3, 2, 1, 0, 0, 0, 0}};
// Picker k lists files matching kPatterns[k - 1]: .crs for car setups, .rst for result tables,
// .tms for team files.
const char* const kPatterns[3] = {"*.crs", "*.rst", "*.tms"};
// A folder-list entry that moves up one level. SetDirPath shows it only when the folder is below
// the program folder.
const char* const kUpFolder = "[..]";

// Numeric text gives its whole value ("1,000" is 1000, as the box shows it); other text its leading number.
int16_t WholeNumber(const QString& text)
{
    return platform::CInt(platform::NumericValue(text).value_or(platform::Val(text)));
}

QGroupBox* Group(const QString& title, QWidget* parent)
{
    return new QGroupBox(title, parent);
}

void SelectCombo(QComboBox* combo, const QString& text)
{
    // A stored value the list does not offer is shown as it is rather than lost.
    int i = combo->findText(text);
    if (i < 0) {
        combo->addItem(text);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

}  // namespace

frmRaceOptions::frmRaceOptions()
{
    setObjectName("frmRaceOptions");
    setWindowTitle("Default Game Settings");
    // Three columns (race and computer drivers, points and rules, the default files) over the buttons,
    // so the whole dialog fits a 1366 x 768 screen.
    auto* grid = new QGridLayout(this);
    grid->setSpacing(8);
    auto* columnRace = new QVBoxLayout;
    auto* columnPoints = new QVBoxLayout;
    auto* columnFiles = new QVBoxLayout;
    grid->addLayout(columnRace, 0, 0);
    grid->addLayout(columnPoints, 0, 1);
    grid->addLayout(columnFiles, 0, 2);

    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(name);
        return w;
    };
    // Race Info.
    auto* race = Group("Race Info", this);
    auto* rl = new QGridLayout(race);
    // Only the car and setup-point lists are filled here (1 to 20 and 4 to 9). The lap list gets
    // its items 1 to 100 in Form_Load.
    cmbTotalLaps = static_cast<QComboBox*>(named(new QComboBox(race), "cmbTotalLaps"));
    cmbCarsRacing = static_cast<QComboBox*>(named(new QComboBox(race), "cmbCarsRacing"));
    cmbCarSetupPoints = static_cast<QComboBox*>(named(new QComboBox(race), "cmbCarSetupPoints"));
    for (int i = 1; i <= 20; ++i)
        cmbCarsRacing->addItem(QString::number(i));
    for (int i = 4; i <= 9; ++i)
        cmbCarSetupPoints->addItem(QString::number(i));
    rl->addWidget(new QLabel("Laps", race), 0, 0);
    rl->addWidget(cmbTotalLaps, 0, 1);
    rl->addWidget(new QLabel("Cars", race), 1, 0);
    rl->addWidget(cmbCarsRacing, 1, 1);
    rl->addWidget(new QLabel("Setup Points", race), 2, 0);
    rl->addWidget(cmbCarSetupPoints, 2, 1);
    columnRace->addWidget(race);

    // Qualifying Method.
    auto* qual = Group("Qualifying Method", this);
    auto* ql = new QVBoxLayout(qual);
    cmbQualifying = static_cast<QComboBox*>(named(new QComboBox(qual), "cmbQualifying"));
    cmbQualifying->addItems({"Start Speed", "Single Lap", "Manually Set Starting Grid"});
    CheckAllowRequal = new QCheckBox("Random Start Speed Requalifying (Single Race Mode)", qual);
    CheckAllowRequal->setObjectName("CheckAllowRequal");
    ql->addWidget(cmbQualifying);
    ql->addWidget(CheckAllowRequal);
    columnRace->addWidget(qual);

    // Point Structure Options.
    auto* points = Group("Point Structure Options", this);
    auto* pl = new QGridLayout(points);
    static const char* const places[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
    // Places 1 to 5 fill the first pair of grid columns and places 6 to 10 the second. For
    // example, i = 7 goes to row 1, with its label in column 2 and its box in column 3. The bonus
    // boxes use columns 4 and 5.
    for (int i = 1; i <= 10; ++i) {
        txtPS[i] = new QLineEdit(points);
        txtPS[i]->setObjectName(QString("txtPS(%1)").arg(i));
        txtPS[i]->setMaximumWidth(44);
        pl->addWidget(new QLabel(places[i - 1], points), (i - 1) % 5, ((i - 1) / 5) * 2);
        pl->addWidget(txtPS[i], (i - 1) % 5, ((i - 1) / 5) * 2 + 1);
        connect(txtPS[i], &QLineEdit::editingFinished, this, [this, i] { txtPS_LostFocus(i); });
    }
    const QString presets[] = {"2003 Formula One     10 - 8 - 6 - 5 - 4 - 3 - 2 - 1",
                               "2002 Formula One     10 - 6 - 4 - 3 - 2 - 1", "Custom"};
    for (int k = 0; k < 3; ++k) {
        optPointStructure[k] = new QRadioButton(presets[k], points);
        optPointStructure[k]->setObjectName(QString("optPointStructure(%1)").arg(k));
        pl->addWidget(optPointStructure[k], 5 + k, 0, 1, 6);
        // Radio buttons with the same parent are exclusive, so a click toggles two of them. Only
        // the one that turns on calls the handler. This also fires when SyncPointStructureOption
        // checks a button from code.
        connect(optPointStructure[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                optPointStructure_Click(k);
        });
    }
    // Each bonus box is bound to one field of SettingsValues. Every text change, including setText
    // from Form_Load, writes the parsed value straight into that field of m_Copy through the
    // member pointer.
    auto bonus = [&](const char* name, const QString& caption, int row, int16_t SettingsValues::*field) {
        auto* box = new QLineEdit(points);
        box->setObjectName(name);
        box->setMaximumWidth(44);
        pl->addWidget(new QLabel(caption, points), row, 4);
        pl->addWidget(box, row, 5);
        connect(box, &QLineEdit::textChanged, this, [this, box, field] { BonusChanged(box, m_Copy.*field); });
        return box;
    };
    PSPole = bonus("PSPole", "Qualified 1st", 0, &SettingsValues::polePoints);
    PSLeadLap = bonus("PSLeadLap", "Lead 1+ Laps", 1, &SettingsValues::leadLapPoints);
    PSFastLap = bonus("PSFastLap", "Fastest Lap", 2, &SettingsValues::fastLapPoints);
    PSLeadMost = bonus("PSLeadMost", "Lead Most Laps", 3, &SettingsValues::leadMostPoints);
    columnPoints->addWidget(points);

    auto check = [](QWidget* parent, const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, parent);
        c->setObjectName(name);
        return c;
    };
    // AI Car Setup, AI Movement Speed, Highlight Leader, Dice Roll.
    auto* ai = Group("AI Car Setup", this);
    auto* al = new QVBoxLayout(ai);
    chkLOS = check(ai, "chkLOS", "Load Recommended Setup for Track");
    chkLOSRnd = check(ai, "chkLOSRnd", "Randomize AI Car Setup");
    al->addWidget(chkLOS);
    al->addWidget(chkLOSRnd);
    auto* speed = Group("AI Movement Speed", this);
    auto* sl = new QHBoxLayout(speed);
    // The bar's value is saved as moveDelay, so the right end, labelled Slow, is the largest value
    // (400). Form_Load clamps the stored value into this 10 to 400 range.
    HScroll1 = new QScrollBar(Qt::Horizontal, speed);
    HScroll1->setObjectName("HScroll1");
    HScroll1->setRange(10, 400);
    HScroll1->setSingleStep(10);
    HScroll1->setPageStep(50);
    sl->addWidget(new QLabel("Fast", speed));
    sl->addWidget(HScroll1, 1);
    sl->addWidget(new QLabel("Slow", speed));
    auto* leader = Group("Highlight Leader", this);
    auto* ll = new QVBoxLayout(leader);
    chkHighlightLeader = check(leader, "chkHighlightLeader", "Circle leader in Blue");
    ll->addWidget(chkHighlightLeader);
    // This writes the global at once, so it takes effect whether the dialog later ends with OK or
    // Cancel.
    connect(chkHighlightLeader, &QCheckBox::clicked, this, [this] { chkHighlightLeader_Click(); });
    auto* dice = Group("Dice Roll", this);
    auto* dl = new QVBoxLayout(dice);
    chkManDRE = check(dice, "chkManDRE", "Allow Manual Dice Roll Entry");
    dl->addWidget(chkManDRE);
    for (QWidget* w : {static_cast<QWidget*>(ai), static_cast<QWidget*>(speed), static_cast<QWidget*>(leader),
                       static_cast<QWidget*>(dice)})
        columnRace->addWidget(w);
    columnRace->addStretch();

    // Rules Options and Weather.
    auto* rules = Group("Rules Options", this);
    auto* rul = new QVBoxLayout(rules);
    chkUndoDisabled = check(rules, "chkUndoDisabled", "Disable \"Undo\" feature");
    chkDTESSC = check(rules, "chkDTESSC", "Allow Curve Entry as a result of Slipstream");
    chkAAFES = check(rules, "chkAAFES", "Allow Acceleration from curve exit");
    chkPLC = check(rules, "chkPLC", "Prevent lane changing in curves");
    chkASIT = check(rules, "chkASIT", "Allow Slipstreaming in curves");
    chkABF = check(rules, "chkABF", "Blue Flag cars being lapped");
    for (QCheckBox* c : {chkUndoDisabled, chkDTESSC, chkAAFES, chkPLC, chkASIT, chkABF})
        rul->addWidget(c);
    auto* weather = Group("Weather", this);
    auto* wl = new QVBoxLayout(weather);
    chkWeatherEnabled = check(weather, "chkWeatherEnabled", "Enable Weather ");
    wl->addWidget(chkWeatherEnabled);
    columnPoints->addWidget(rules);
    columnPoints->addWidget(weather);
    columnPoints->addStretch();

    // The three file pickers.
    const QString titles[3] = {"Default Car Setup", "Default Result Table", "Default Team File"};
    // These hold pointers to the member pointers, so one loop can create and name all three
    // pickers. Index k - 1 maps picker k to Drive1, Dir1, File1, and so on.
    QComboBox** drives[3] = {&Drive1, &Drive2, &Drive3};
    QListWidget** dirs[3] = {&Dir1, &Dir2, &Dir3};
    QListWidget** fileLists[3] = {&File1, &File2, &File3};
    for (int k = 1; k <= 3; ++k) {
        auto* g = Group(titles[k - 1], this);
        auto* gl = new QVBoxLayout(g);
        *drives[k - 1] = new QComboBox(g);
        (*drives[k - 1])->setObjectName(QString("Drive%1").arg(k));
        *dirs[k - 1] = new QListWidget(g);
        (*dirs[k - 1])->setObjectName(QString("Dir%1").arg(k));
        *fileLists[k - 1] = new QListWidget(g);
        (*fileLists[k - 1])->setObjectName(QString("File%1").arg(k));
        (*dirs[k - 1])->setFixedHeight(54);
        (*fileLists[k - 1])->setFixedHeight(58);
        gl->addWidget(*drives[k - 1]);
        gl->addWidget(*dirs[k - 1]);
        gl->addWidget(*fileLists[k - 1]);
        columnFiles->addWidget(g);
        // Choosing the drive entry returns the picker to the program folder, which is the combo's
        // only item.
        connect(*drives[k - 1], &QComboBox::activated, this, [this, k] { Drive_Change(k); });
        // "[..]" moves to the parent folder and any other entry moves into that subfolder.
        // SetDirPath then falls back to the program folder if the result lies outside it.
        connect(*dirs[k - 1], &QListWidget::itemActivated, this, [this, k](QListWidgetItem* item) {
            const QString name = item->text();
            SetDirPath(k, name == kUpFolder ? QFileInfo(DirPath(k)).path() : DirPath(k) + "/" + name);
        });
    }
    columnFiles->addStretch();

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    Command1 = new QPushButton("Cancel", this);
    Command1->setObjectName("Command1");
    platform::SetCancelButton(*this, Command1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(Command1);
    grid->addLayout(buttons, 1, 0, 1, 3);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // QComboBox::activated fires only on a user's choice and not on setCurrentIndex. For that
    // reason Form_Load enables the requalify box itself.
    connect(cmbQualifying, &QComboBox::activated, this, [this] { cmbQualifying_Click(); });
    resize(sizeHint());
}

// Any k other than 1 or 2 selects the third picker. For example, k = 0 gives Drive3.
QComboBox* frmRaceOptions::Drive(int k) const { return k == 1 ? Drive1 : k == 2 ? Drive2 : Drive3; }
QListWidget* frmRaceOptions::Dir(int k) const { return k == 1 ? Dir1 : k == 2 ? Dir2 : Dir3; }
QListWidget* frmRaceOptions::File(int k) const { return k == 1 ? File1 : k == 2 ? File2 : File3; }

// Returns a reference into m_Copy, so Dir_Change always sees the path currently stored for picker
// k. Any k other than 1 or 2 gives the team file.
QString& frmRaceOptions::CopyPath(int k)
{
    return k == 1 ? m_Copy.defaultCarFile : k == 2 ? m_Copy.defaultResultTable : m_Copy.defaultTeamFile;
}

// If the settings file throws FileError, nothing below runs. The lap list and pickers stay empty
// and m_Loaded is not set. Because the pickers hold no selected file, OK then does nothing.
void frmRaceOptions::Form_Load()
{
    PaintDialogGradient(this);
    try {
        ReadSettingsFile(SettingsFilePath(), m_Copy);
    } catch (const platform::FileError&) {
        return;  // the dialog shows its controls as they start
    }
    PSPole->setText(QString::number(m_Copy.polePoints));
    PSLeadLap->setText(QString::number(m_Copy.leadLapPoints));
    PSFastLap->setText(QString::number(m_Copy.fastLapPoints));
    PSLeadMost->setText(QString::number(m_Copy.leadMostPoints));
    // The stored paths are checked before the pickers open. A file that cannot be read is first
    // swapped for its default, so the picker opens in that file's folder.
    VerifyDefaultCarFile();
    VerifyDefaultTeamFile();
    VerifyDefaultResultTable();
    // Only the global table beyond the tenth place is cleared here. m_Copy's places 11 to 47 are
    // zeroed when OK is pressed.
    for (int place = 11; place <= 47; ++place)
        g_PointStructure[place] = 0;

    // The pickers stay inside the program folder, which is their one "drive".
    const QString root = g_AppFolder.endsWith('/') ? g_AppFolder.chopped(1) : g_AppFolder;
    for (int k = 1; k <= 3; ++k) {
        Drive(k)->clear();
        Drive(k)->addItem(root);
        QString folder = GetPathPart(CopyPath(k));
        // A folder that is just "/" keeps its slash, so it is never emptied. SetDirPath replaces
        // an empty or outside path with the program folder.
        if (folder.endsWith('/') && folder.size() > 1)
            folder.chop(1);
        SetDirPath(k, folder);
    }

    HScroll1->setValue(std::clamp<int>(m_Copy.moveDelay, HScroll1->minimum(), HScroll1->maximum()));
    SelectCombo(cmbCarsRacing, QString::number(m_Copy.cars));
    SelectCombo(cmbCarSetupPoints, QString::number(m_Copy.setupPoints));
    // The list is rebuilt on every load so SelectCombo always searches a fresh 1 to 100 list.
    // Without the clear, repeated loads would duplicate items.
    cmbTotalLaps->clear();
    for (int i = 1; i <= 100; ++i)
        cmbTotalLaps->addItem(QString::number(i));
    SelectCombo(cmbTotalLaps, QString::number(m_Copy.laps));
    for (int i = 1; i <= 10; ++i)
        txtPS[i]->setText(QString::number(m_Copy.points[i]));
    // The boxes are filled before the option is chosen. The toggled handler reads the boxes back
    // into m_Copy.points, so it must find the loaded values there.
    SyncPointStructureOption();

    chkUndoDisabled->setChecked(m_Copy.undoDisabled);
    chkManDRE->setChecked(m_Copy.manualDice);
    chkLOS->setChecked(m_Copy.loadOptimumSetup);
    chkLOSRnd->setChecked(m_Copy.randomizeOptimumSetup);
    chkDTESSC->setChecked(m_Copy.noSlipstreamCurveEntry);
    chkAAFES->setChecked(m_Copy.accelFromExitSpace);
    chkASIT->setChecked(m_Copy.slipstreamInCurves);
    chkABF->setChecked(m_Copy.blueFlag);
    chkPLC->setChecked(m_Copy.noLaneChangeInCurves);
    chkHighlightLeader->setChecked(m_Copy.highlightLeaderBlue);
    chkWeatherEnabled->setChecked(m_Copy.weatherOn);

    // A stored method missing from the list is appended and shown rather than replaced by the
    // first entry.
    SelectCombo(cmbQualifying, m_Copy.qualifyingMethod);
    CheckAllowRequal->setChecked(m_Copy.allowRequalify);
    CheckAllowRequal->setEnabled(m_Copy.qualifyingMethod == "Start Speed");
    m_Loaded = true;
}

// The path is cleaned before the prefix test, so a path like root + "/Cars/.." counts as the root.
// Testing against root + "/" rejects sibling folders whose names only begin with the root's name.
// A path that is not an existing folder also falls back to the root. Subfolders are listed by name
// after "[..]", and the file list is refilled last.
void frmRaceOptions::SetDirPath(int k, const QString& path)
{
    // Folders outside the program folder are not offered: the settings only name files inside it.
    const QString root = g_AppFolder.endsWith('/') ? g_AppFolder.chopped(1) : g_AppFolder;
    QString p = QDir::cleanPath(path);
    if (p.isEmpty() || !(p == root || p.startsWith(root + "/")) || !QFileInfo(p).isDir())
        p = root;
    m_DirPath[k - 1] = p;
    QListWidget* dir = Dir(k);
    dir->clear();
    if (p != root)
        dir->addItem(kUpFolder);
    for (const QString& sub : QDir(p).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        dir->addItem(sub);
    Dir_Change(k);
}

// Lists the picker's files in name order and makes the file named selectName current if it is
// there.
void frmRaceOptions::FillFiles(int k, const QString& selectName)
{
    QListWidget* list = File(k);
    list->clear();
    for (const QString& f : QDir(DirPath(k)).entryList({kPatterns[k - 1]}, QDir::Files, QDir::Name)) {
        list->addItem(f);
        if (f == selectName)
            list->setCurrentRow(list->count() - 1);
    }
    // A current row that is not the stored file loses its selection. For pickers 1 and 2, OK is
    // then refused until the user picks a file.
    if (list->currentItem() && list->currentItem()->text() != selectName)
        list->clearSelection();
}

void frmRaceOptions::Drive_Change(int k) { SetDirPath(k, Drive(k)->currentText()); }

// Selects the stored file's name in whichever folder is shown. A folder with a file of the same
// name gets that file selected.
void frmRaceOptions::Dir_Change(int k) { FillFiles(k, GetFileNamePart(CopyPath(k))); }

// The first preset whose ten places all match wins; otherwise Custom is checked. For example, 10,
// 6, 4, 3, 2, 1, 0, 0, 0, 0 checks the second option. setChecked on a button already on emits
// nothing.
void frmRaceOptions::SyncPointStructureOption()
{
    for (int preset = 0; preset < 2; ++preset) {
        bool same = true;
        for (int i = 0; i < 10; ++i)
            same = same && m_Copy.points[i + 1] == kPreset[preset][i];
        if (same) {
            optPointStructure[preset]->setChecked(true);
            return;
        }
    }
    optPointStructure[2]->setChecked(true);
}

// A preset rewrites the ten boxes from kPreset, while Custom leaves them as typed. In both cases
// all ten boxes are then parsed into m_Copy.points. The setText calls do not fire editingFinished,
// so this does not loop through txtPS_LostFocus.
void frmRaceOptions::optPointStructure_Click(int index)
{
    if (index == 0 || index == 1)
        for (int i = 0; i < 10; ++i)
            txtPS[i + 1]->setText(QString::number(kPreset[index][i]));
    for (int i = 1; i <= 10; ++i)
        m_Copy.points[i] = WholeNumber(txtPS[i]->text());
}

// The index is ignored and all ten boxes are rechecked. Text IsNumeric rejects becomes 0 in both
// the box and m_Copy. The option is then re-matched, so changing a 10 to 12 switches to Custom.
void frmRaceOptions::txtPS_LostFocus(int)
{
    for (int i = 1; i <= 10; ++i) {
        if (platform::IsNumeric(txtPS[i]->text())) {
            m_Copy.points[i] = WholeNumber(txtPS[i]->text());
        } else {
            m_Copy.points[i] = 0;
            txtPS[i]->setText("0");
        }
    }
    SyncPointStructureOption();
}

// Text IsNumeric rejects is replaced by "0". That setText fires textChanged once more, and the
// second pass finds numeric text and stops.
void frmRaceOptions::BonusChanged(QLineEdit* box, int16_t& bonus)
{
    if (platform::IsNumeric(box->text())) {
        bonus = WholeNumber(box->text());
    } else {
        bonus = 0;
        box->setText("0");
    }
}

// The method is stored in m_Copy at once. The requalify box stays usable only for Start Speed.
void frmRaceOptions::cmbQualifying_Click()
{
    m_Copy.qualifyingMethod = cmbQualifying->currentText();
    CheckAllowRequal->setEnabled(m_Copy.qualifyingMethod == "Start Speed");
}

void frmRaceOptions::chkHighlightLeader_Click() { g_HighlightLeaderBlue = chkHighlightLeader->isChecked(); }

// OK requires a selected car-setup file and a selected result-table file. Without both, it returns
// and leaves the dialog open. The team file is optional.
void frmRaceOptions::cmdOK_Click()
{
    if (!File1->currentItem() || !File1->currentItem()->isSelected() || !File2->currentItem() ||
        !File2->currentItem()->isSelected())
        return;
    m_Copy.laps = WholeNumber(cmbTotalLaps->currentText());
    m_Copy.cars = WholeNumber(cmbCarsRacing->currentText());
    m_Copy.setupPoints = WholeNumber(cmbCarSetupPoints->currentText());
    m_Copy.moveDelay = static_cast<int16_t>(HScroll1->value());
    // The saved path joins the picker's current folder and the selected file name.
    m_Copy.defaultCarFile = DirPath(1) + "/" + File1->currentItem()->text();
    for (int i = 1; i <= 10; ++i)
        m_Copy.points[i] = WholeNumber(txtPS[i]->text());
    // Places beyond the tenth are saved as 0, so only the ten boxes carry points.
    for (int place = 11; place <= 47; ++place)
        m_Copy.points[place] = 0;
    m_Copy.polePoints = WholeNumber(PSPole->text());
    m_Copy.leadLapPoints = WholeNumber(PSLeadLap->text());
    m_Copy.fastLapPoints = WholeNumber(PSFastLap->text());
    m_Copy.leadMostPoints = WholeNumber(PSLeadMost->text());
    m_Copy.allowRequalify = CheckAllowRequal->isChecked();
    m_Copy.manualDice = chkManDRE->isChecked();
    m_Copy.loadOptimumSetup = chkLOS->isChecked();
    m_Copy.randomizeOptimumSetup = chkLOSRnd->isChecked();
    // Pit lane open is written as false on every save.
    m_Copy.pitLaneOpen = false;
    m_Copy.noSlipstreamCurveEntry = chkDTESSC->isChecked();
    m_Copy.accelFromExitSpace = chkAAFES->isChecked();
    m_Copy.slipstreamInCurves = chkASIT->isChecked();
    m_Copy.blueFlag = chkABF->isChecked();
    m_Copy.noLaneChangeInCurves = chkPLC->isChecked();
    m_Copy.undoDisabled = chkUndoDisabled->isChecked();
    m_Copy.defaultResultTable = DirPath(2) + "/" + File2->currentItem()->text();
    const QListWidgetItem* team = File3->currentItem();
    // With no team file selected, the saved path is the folder followed by "/" and no file name.
    m_Copy.defaultTeamFile = DirPath(3) + "/" + (team && team->isSelected() ? team->text() : QString());
    m_Copy.qualifyingMethod = cmbQualifying->currentText();
    m_Copy.highlightLeaderBlue = chkHighlightLeader->isChecked();
    m_Copy.weatherOn = chkWeatherEnabled->isChecked();
    WriteSettingsFile();
    accept();
}

void frmRaceOptions::Command1_Click() { reject(); }

// Besides writing the file, this sets the global minimum pit duration to 5 and points g_FilePath
// at the settings file.
void frmRaceOptions::WriteSettingsFile()
{
    g_MinPitDuration = 5;
    g_FilePath = SettingsFilePath();
    SettingsValues out = m_Copy;
    // The acceptance flag comes from the global, so this dialog writes back whatever the program
    // currently holds.
    out.eulaAccepted = g_EulaAccepted;
    ::WriteSettingsFile(g_FilePath, out, "--Qualifying Method--");
}

// Each Verify method swaps a stored path that cannot be opened for reading for the default file of
// that kind in the program folder.
void frmRaceOptions::VerifyDefaultCarFile()
{
    if (!CanOpenForReading(m_Copy.defaultCarFile))
        m_Copy.defaultCarFile = g_AppFolder + "Default.crs";
}

void frmRaceOptions::VerifyDefaultResultTable()
{
    if (!CanOpenForReading(m_Copy.defaultResultTable))
        m_Copy.defaultResultTable = g_AppFolder + "Default.rst";
}

void frmRaceOptions::VerifyDefaultTeamFile()
{
    if (!CanOpenForReading(m_Copy.defaultTeamFile))
        m_Copy.defaultTeamFile = g_AppFolder + "Teams.tms";
}
