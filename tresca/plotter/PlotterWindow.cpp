/*
 * Implements the window behind both the piece plotter and the track plotter, which edit a piece's
 * plotting record: its header values and, for each lane and row, the space where a car is drawn.
 * Form_Load scans the piece folder's plotting files into a catalogue and a tree, and clicking a
 * piece loads its file into the record, the header controls and the grid. The user places the car
 * marker with the mouse and the arrow keys. Set Plot Info copies the marker and the detail values
 * into the selected grid row, and Write Plotting File checks the header and every row on a copy
 * before replacing the record and writing it. Marker position and file name live in the
 * PlotterMemory passed in.
 */
#include "tresca/plotter/PlotterWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/FileError.h"
#include "platform/FlexGrid.h"
#include "platform/Picture.h"
#include "platform/SeqFile.h"
#include "platform/Twips.h"
#include "platform/VbNum.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/pieces/PieceCategories.h"
#include "tresca/trackfiles/modFileError.h"

namespace tresca {

namespace {

using platform::FlexGrid;
using platform::FormatRoundTrip;
using platform::Int;
using platform::PixelsToTwips;
using platform::TwipsToPixels;
using platform::Val;

// These are key codes in the classic numbering that picPlot_KeyDown compares against;
// keyPressEvent maps Qt's arrow keys onto them.
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
// This is the number of car facings. Angles are wrapped into 0 to 23 before they are shown or
// stored.
constexpr int kCarAngles = 24;

// Grid columns.
enum PlotColumn { colLane, colSeq, colX, colY, colApex, colMaxSpeed, colNull, colLaneIndex, colCarAngle };
// Row 0 holds the captions, hidden under the header, and row 1 stays empty, so grid row 2 is the
// first space. Messages number a row as its index less one.
constexpr int kFirstDataRow = 2;
const QString kGridFormat = "Lane|Seq|X|Y|Apex|Max Speed|Null Space|Lane Index|Car Angle";

// The twips of the laid-out window that the handlers compute with.
constexpr int kTrackViewWidth = 9735;
// These sizes place the views, and the scroll arithmetic centres the picture within the track
// view's width and height.
constexpr int kTrackViewHeight = 5895;
constexpr int kPieceFrameWidth = 9495;
constexpr int kPieceFrameHeight = 6255;

// Pictures that could not be read are reported once a run; a placeholder stands in every time.
QSet<QString>& ReportedPictures()
{
    // The set lasts for the whole run, so a missing picture is reported once however often it is
    // shown; ForgetPlotterMemory empties it.
    static QSet<QString> reported;
    return reported;
}

void ReportMissingPicture(const QString& path)
{
    if (ReportedPictures().contains(path))
        return;
    ReportedPictures().insert(path);
    ReportFileError(platform::kErrFileNotFound, path);
}

// When the path reads as a null pixmap, it is reported once and the placeholder is built and
// returned instead, so callers always get something to show.
QPixmap LoadPicture(const QString& path, const std::function<QPixmap()>& placeholder)
{
    const QPixmap pm = platform::ReadPixmap(path);
    if (!pm.isNull())
        return pm;
    ReportMissingPicture(path);
    return placeholder();
}

// A marker of the car pictures' size with a dot on the marked point, in place of a missing picture.
QPixmap MarkerPlaceholder()
{
    QPixmap pm(33, 37);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(200, 0, 160), 1, Qt::DashLine));
    p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    p.drawLine(0, 0, pm.width() - 1, pm.height() - 1);
    p.drawLine(pm.width() - 1, 0, 0, pm.height() - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 20, 20));
    p.drawEllipse(QPointF(pm.width() / 2.0, pm.height() / 2.0), 2, 2);
    return pm;
}

QPixmap PiecePlaceholder(const QString& name)
{
    QPixmap pm(400, 300);
    pm.fill(QColor(225, 225, 225));
    QPainter p(&pm);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    p.drawText(pm.rect(), Qt::AlignCenter, "No picture for\n" + name);
    return pm;
}

// The legend of the eight direction codes: arrows numbered clockwise from the one pointing right.
QPixmap DirectionLegend()
{
    // Code 1 is at angle 0, pointing right. Because y grows downwards, each further code turns 45
    // degrees clockwise, so code 3 points down. The number sits 47 pixels from the centre, beyond
    // the arrow's 36-pixel tip.
    QPixmap pm(112, 112);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(56, 56);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    for (int code = 1; code <= 8; ++code) {
        const double a = (code - 1) * M_PI / 4;
        const QPointF dir(std::cos(a), std::sin(a));
        const QPointF tip = centre + dir * 36;
        p.setPen(QPen(QColor(30, 60, 140), 2));
        p.drawLine(centre + dir * 8, tip);
        const QPointF side(-dir.y(), dir.x());
        QPolygonF head;
        head << tip << tip - dir * 7 + side * 4 << tip - dir * 7 - side * 4;
        p.setBrush(QColor(30, 60, 140));
        p.drawPolygon(head);
        p.setPen(Qt::black);
        const QPointF label = centre + dir * 47;
        p.drawText(QRectF(label.x() - 7, label.y() - 7, 14, 14), Qt::AlignCenter, QString::number(code));
    }
    return pm;
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, const QString& text,
                 bool editable = true)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    // NoInsert keeps typed text out of the item list. On an editable box setCurrentText shows any
    // text, even one that is not an item; a fixed box only selects a matching item.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentText(text);
    return c;
}

QStringList Numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

QLineEdit* TextBox(QWidget* parent, const char* name, bool readOnly = false)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setReadOnly(readOnly);
    return t;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QGroupBox* Frame(QWidget* parent, const QString& caption)
{
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(caption);
    return g;
}

// A whole number read from a cell or a combo: nullopt when the text is not a number at all.
std::optional<double> WholeValue(const QString& text)
{
    // Non-numeric text gives nullopt, so callers can tell "not a number" apart from zero. Numeric
    // text is read with Val and passed through Int.
    if (!platform::IsNumeric(text))
        return std::nullopt;
    return Int(Val(text));
}

// "True" / "False" in any case, or a number that is true when not zero.
std::optional<bool> NullValue(const QString& text)
{
    // Surrounding spaces are ignored, and any number other than 0 reads as true, so "1" and "-1"
    // both mean True.
    const QString t = text.trimmed();
    if (t.compare("True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare("False", Qt::CaseInsensitive) == 0)
        return false;
    if (platform::IsNumeric(t))
        return Val(t) != 0;
    return std::nullopt;
}

QString Number(double v) { return FormatRoundTrip(v); }

// A piece the piece plotter refuses may only be longer than its record.
bool FitsTrackPlotter(const QString& path)
{
    try {
        // The file is tried in a record built with the track plotter's row count. Success means
        // the piece plotter's failure came from the lane length, not from the file's content.
        PiecePlot plot(kPlotTrackRows);
        LoadPieceFile(path, plot);
        return true;
    } catch (const platform::FileError&) {
        return false;
    }
}

// A scroll bar whose minimum lies above its maximum runs backwards, as the picture moves the other way.
void SetBarRange(QScrollBar* bar, int minimum, int maximum)
{
    // When the picture is smaller than the view, the half ranges come in the wrong order. A view
    // of 9735 twips and a picture of 8000 twips give 868 down to -868, so the bar is inverted.
    const bool backwards = minimum > maximum;
    bar->setInvertedAppearance(backwards);
    bar->setInvertedControls(backwards);
    bar->setRange(std::min(minimum, maximum), std::max(minimum, maximum));
}

int HalfRange(int viewTwips, int pictureTwips)
{
    // Half the difference, rounded half to even: a view of 9735 twips and a picture of 12000 twips
    // give -1132.5, which rounds to -1132.
    return static_cast<int>(platform::RoundHalfEven((viewTwips - pictureTwips) / 2.0));
}

}  // namespace

int WrapCarAngle(double angle)
{
    // The whole part is reduced modulo 24 and a negative remainder is moved up by 24, so -1
    // becomes 23 and 25 becomes 1.
    const int whole = static_cast<int>(std::fmod(Int(angle), static_cast<double>(kCarAngles)));
    return whole < 0 ? whole + kCarAngles : whole;
}

PlotterMemory& PiecePlotterMemory()
{
    // There is one memory per plotter kind, made on first use and kept until ForgetPlotterMemory
    // replaces it, so a reopened window finds the last opening's values.
    static PlotterMemory memory(kPlotPieceRows);
    return memory;
}

PlotterMemory& TrackPlotterMemory()
{
    static PlotterMemory memory(kPlotTrackRows);
    return memory;
}

void ForgetPlotterMemory()
{
    // Fresh memories are assigned rather than fields cleared, so both plotters go back to their
    // constructed state and missing pictures will be reported again.
    PiecePlotterMemory() = PlotterMemory(kPlotPieceRows);
    TrackPlotterMemory() = PlotterMemory(kPlotTrackRows);
    ReportedPictures().clear();
}

// ---- the picture and the marker ----

namespace {

// The classic shift argument: 1 Shift, 2 Ctrl, 4 Alt, added together.
int ShiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) + (modifiers & Qt::ControlModifier ? 2 : 0) +
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace

void PlotPicture::mousePressEvent(QMouseEvent* event)
{
    // Button bits follow the shift-argument scheme (1 left, 2 right, 4 middle) and combine when
    // several buttons are held. picPlot_MouseDown acts only on exactly 1 or exactly 2.
    int button = 0;
    if (event->buttons() & Qt::LeftButton)
        button |= 1;
    if (event->buttons() & Qt::RightButton)
        button |= 2;
    if (event->buttons() & Qt::MiddleButton)
        button |= 4;
    const int shift = ShiftState(event->modifiers());
    // Taking focus on a click lets the arrow keys move the marker straight after placing it.
    setFocus(Qt::MouseFocusReason);
    // Positions are passed in twips, pixels times kTwipsPerPixel, and picPlot_MouseDown divides
    // them back.
    if (mouseDown)
        mouseDown(button, shift, static_cast<float>(event->position().x() * platform::kTwipsPerPixel),
                  static_cast<float>(event->position().y() * platform::kTwipsPerPixel));
}

void PlotPicture::keyPressEvent(QKeyEvent* event)
{
    int code = 0;
    switch (event->key()) {
    case Qt::Key_Left: code = kKeyLeft; break;
    case Qt::Key_Up: code = kKeyUp; break;
    case Qt::Key_Right: code = kKeyRight; break;
    case Qt::Key_Down: code = kKeyDown; break;
    // Any other key passes its low 16 bits as the code, and picPlot_KeyDown ignores codes it does
    // not know.
    default: code = event->key() & 0xffff; break;
    }
    const int shift = ShiftState(event->modifiers());
    if (keyDown)
        keyDown(code, shift);
    // The key is accepted even when no handler is set, so it does not travel on to the parent
    // widgets.
    event->accept();
}

void CarMarker::mousePressEvent(QMouseEvent* event)
{
    // The click is accepted so it does not reach picPlot underneath and move the marker.
    event->accept();
    if (clicked)
        clicked();
}

// ---- the window ----

PlotterWindow::PlotterWindow(Kind kind, PlotterMemory& memory, const QString& name, const QString& caption)
    : m_kind(kind), m_memory(memory)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // No button of the plotters cancels: Escape would only drop the rows not yet written.
    platform::SetCancelButton(*this, nullptr);
    // The layout is given in twips and converted to this screen's pixels.
    const auto px = [](int twips) { return TwipsToPixels(twips); };

    // The piece tree.
    TreeView2 = new QTreeWidget(this);
    TreeView2->setObjectName("TreeView2");
    TreeView2->setHeaderHidden(true);
    TreeView2->setGeometry(px(120), px(120), px(3735), px(6135));
    connect(TreeView2, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeView2_NodeClick(node); });

    // The picture view: a scrolled box in the track plotter, a fixed frame in the piece plotter.
    if (kind == Kind::Track) {
        // In the track plotter picPlot sits inside this clipping frame and is moved within it by
        // the scroll bars; the piece plotter's group box holds it at a fixed place.
        Picture1 = new QFrame(this);
        Picture1->setObjectName("Picture1");
        Picture1->setGeometry(px(3960), px(120), px(kTrackViewWidth), px(kTrackViewHeight));
        Picture1->setAutoFillBackground(true);
        Picture1->setBackgroundRole(QPalette::Dark);
        HScroll1 = new QScrollBar(Qt::Horizontal, this);
        HScroll1->setObjectName("HScroll1");
        HScroll1->setGeometry(px(3960), px(6000), px(9735), px(255));
        VScroll1 = new QScrollBar(Qt::Vertical, this);
        VScroll1->setObjectName("VScroll1");
        VScroll1->setGeometry(px(13680), px(120), px(255), px(5895));
        for (QScrollBar* bar : {HScroll1, VScroll1}) {
            bar->setSingleStep(100);
            bar->setPageStep(500);
        }
        connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
        connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    } else {
        auto* frame = new QGroupBox(this);
        frame->setObjectName("Frame1");
        frame->setGeometry(px(3960), 0, px(kPieceFrameWidth), px(kPieceFrameHeight));
        Picture1 = frame;
    }
    picPlot = new PlotPicture(Picture1);
    picPlot->setObjectName("picPlot");
    picPlot->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picPlot->setFocusPolicy(Qt::StrongFocus);
    if (kind == Kind::Track)
        picPlot->setGeometry(0, 0, px(kTrackViewWidth), px(kTrackViewHeight));
    else
        picPlot->setGeometry(px(120), px(240), px(kPieceFrameWidth - 240), px(kPieceFrameHeight - 360));
    picPlot->mouseDown = [this](int b, int s, float x, float y) { picPlot_MouseDown(b, s, x, y); };
    picPlot->keyDown = [this](int k, int s) { picPlot_KeyDown(k, s); };
    // The marker is a child of picPlot, so its position is in picture pixels and it moves with the
    // picture when scrolled. It stays hidden until DrawCar first runs.
    Car = new CarMarker(picPlot);
    Car->setObjectName("Car");
    Car->hide();
    Car->clicked = [this] { Car_Click(); };

    // The tabs, and the marker's position beside them.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    SSTab1->addTab(BuildPieceTab(), "Piece Information");
    SSTab1->addTab(BuildPlottingTab(), "Plotting Information");
    // The tabs take the height their controls need, so the window stays within a small screen.
    const int tabTop = px(6255) + 6;
    // The tabs are at least px(3615) high, and taller when the tab widget's own minimum needs more
    // room.
    const int tabHeight = std::max(px(3615), SSTab1->minimumSizeHint().height());
    SSTab1->setGeometry(px(120), tabTop, px(12135), tabHeight);
    QWidget* position = BuildPositionPanel();
    position->setGeometry(px(12375), tabTop, px(13935 - 12375), tabHeight);
    // The window size is fixed to the tab bottom plus a 120-twip margin.
    setFixedSize(px(14055), tabTop + tabHeight + px(120));
}

QWidget* PlotterWindow::BuildPieceTab()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);

    QGroupBox* structure = Frame(page, "Structure");
    auto* sl = new QGridLayout(structure);
    const QStringList lanes{"2", "3", "4"};
    cmbEntryLanes = Combo(structure, "cmbEntryLanes", lanes, "2");
    cmbExitLanes = Combo(structure, "cmbExitLanes", lanes, "2");
    cmbMaxLanes = Combo(structure, "cmbMaxLanes", lanes, "2");
    cmbMaxRows = Combo(structure, "cmbMaxRows", Numbers(1, 10), "1");
    const std::pair<const char*, QComboBox*> structureRows[] = {
        {"Entry Lanes", cmbEntryLanes}, {"Exit Lanes", cmbExitLanes}, {"Max Lanes", cmbMaxLanes},
        {"Max Length", cmbMaxRows}};
    int r = 0;
    for (const auto& [caption, combo] : structureRows) {
        sl->addWidget(new QLabel(caption, structure), r, 0);
        sl->addWidget(combo, r++, 1);
    }
    sl->setRowStretch(r, 1);
    connect(cmbEntryLanes, &QComboBox::activated, this, [this] { cmbEntryLanes_Click(); });
    connect(cmbExitLanes, &QComboBox::activated, this, [this] { cmbExitLanes_Click(); });
    connect(cmbMaxLanes, &QComboBox::activated, this, [this] { cmbMaxLanes_Click(); });
    connect(cmbMaxRows, &QComboBox::activated, this, [this] { cmbMaxRows_Click(); });
    row->addWidget(structure);

    QGroupBox* info = Frame(page, "Piece Information");
    auto* il = new QGridLayout(info);
    QStringList types;
    // cmbType is not editable, so the captions of these codes, in this order, are the only types
    // it can show.
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 995, 998, 999})
        types << PieceTypeCaption(code);
    cmbType = Combo(info, "cmbType", types, types.first(), false);
    // Both angle boxes start blank until a piece is loaded.
    cmbEntryAngle = Combo(info, "cmbEntryAngle", Numbers(1, 8), QString());
    cmbExitAngle = Combo(info, "cmbExitAngle", Numbers(1, 8), QString());
    txtEntryCenterX = TextBox(info, "txtEntryCenterX");
    txtEntryCenterY = TextBox(info, "txtEntryCenterY");
    txtExitCenterX = TextBox(info, "txtExitCenterX");
    txtExitCenterY = TextBox(info, "txtExitCenterY");
    il->addWidget(new QLabel("Piece Type", info), 0, 0);
    il->addWidget(cmbType, 0, 1, 1, 3);
    const std::pair<const char*, QWidget*> pairs[] = {
        {"Entry Angle", cmbEntryAngle},       {"Exit Angle", cmbExitAngle}, {"Entry Center X", txtEntryCenterX},
        {"Y", txtEntryCenterY},               {"Exit Center X", txtExitCenterX}, {"Y", txtExitCenterY}};
    // The six label-and-control pairs fill three rows of two: the angles, then the entry centre,
    // then the exit centre.
    for (int k = 0; k < 6; ++k) {
        il->addWidget(new QLabel(pairs[k].first, info), 1 + k / 2, (k % 2) * 2);
        il->addWidget(pairs[k].second, 1 + k / 2, (k % 2) * 2 + 1);
    }
    il->setRowStretch(4, 1);
    Image1 = new QLabel(info);
    Image1->setObjectName("Image1");
    Image1->setPixmap(DirectionLegend());
    Image1->setFixedSize(112, 112);
    il->addWidget(Image1, 0, 4, 5, 1, Qt::AlignTop);
    row->addWidget(info, 1);

    cmdWriteTIN = Button(page, "cmdWriteTIN", "Write Plotting File");
    connect(cmdWriteTIN, &QPushButton::clicked, this, [this] { cmdWriteTIN_Click(); });
    row->addWidget(cmdWriteTIN, 0, Qt::AlignBottom);
    return page;
}

QWidget* PlotterWindow::BuildPlottingTab()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(8);

    // Left: the grid with the keys that move the marker below it.
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    fgPlotInfo = new FlexGrid(page);
    fgPlotInfo->setObjectName("fgPlotInfo");
    QFont headerFont = fgPlotInfo->horizontalHeader()->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() * 0.9);
    fgPlotInfo->horizontalHeader()->setFont(headerFont);
    int gridWidth = 0;
    for (int c = colLane; c <= colCarAngle; ++c)
        gridWidth += TwipsToPixels(ColumnTwips(c));
    // The grid is wide enough for every column plus the vertical scroll bar and the frame, so it
    // needs no horizontal scrolling.
    fgPlotInfo->setFixedWidth(gridWidth + fgPlotInfo->verticalScrollBar()->sizeHint().width() + 2 * fgPlotInfo->frameWidth());
    fgPlotInfo->setMinimumHeight(100);
    // A click repaints the selection from the grid's own Row and Col values. A double-click loads
    // the row into the detail controls and the marker.
    connect(fgPlotInfo, &FlexGrid::Click, this, [this] { SelectDataColumns(-1); });
    connect(fgPlotInfo, &QTableWidget::cellDoubleClicked, this, [this] { cmdLoadFromGrid_Click(); });
    left->addWidget(fgPlotInfo, 1);
    QGroupBox* keys = Frame(page, "Keyboard Shortcuts");
    auto* kl = new QVBoxLayout(keys);
    kl->setContentsMargins(6, 2, 6, 4);
    kl->setSpacing(0);
    for (const char* line : {"ARROW KEYS: single pixel car adjustment", "SHIFT + ARROW KEYS: 10 pixel car adjustment",
                             "CTRL + LEFT/RIGHT ARROW KEY - car rotation adjustment"}) {
        auto* l = new QLabel(line, keys);
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        l->setFont(f);
        kl->addWidget(l);
    }
    left->addWidget(keys);
    row->addLayout(left);

    // Right: the values Set Plot Info stores, and the commands.
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    QGroupBox* detail = Frame(page, "Detail");
    auto* dl = new QGridLayout(detail);
    dl->setContentsMargins(6, 2, 6, 4);
    dl->setVerticalSpacing(3);
    txtDetailX = TextBox(detail, "txtDetailX");
    txtDetailY = TextBox(detail, "txtDetailY");
    cmbApexFlag = Combo(detail, "cmbApexFlag", Numbers(0, 3), "0");
    // 999 comes first and is the default speed.
    cmbSpeed = Combo(detail, "cmbSpeed",
                     {"999", "20", "40", "60", "80", "100", "120", "140", "160", "180", "200", "220"}, "999");
    cmbNull = Combo(detail, "cmbNull", {"False", "True"}, "False");
    cmbLaneIndex = Combo(detail, "cmbLaneIndex", Numbers(1, 4), "2");
    // The marker angle starts at 6, and choosing an angle redraws the marker at once.
    cmbCarAngle = Combo(detail, "cmbCarAngle", Numbers(0, kCarAngles - 1), "6");
    connect(cmbCarAngle, &QComboBox::activated, this, [this] { cmbCarAngle_Click(); });
    const std::pair<const char*, QWidget*> fields[] = {
        {"X-Plot", txtDetailX},  {"Y-Plot", txtDetailY},         {"Apex Flag", cmbApexFlag}, {"Speed", cmbSpeed},
        {"Null", cmbNull},       {"Lane Index", cmbLaneIndex}, {"Car Angle", cmbCarAngle}};
    int i = 0;
    for (const auto& [caption, w] : fields) {
        w->setMaximumWidth(64);
        // Detail controls are capped at 64 pixels wide, and the combos may shrink to three
        // characters so they fit.
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(3);
        }
        dl->addWidget(new QLabel(caption, detail), i / 2, (i % 2) * 2);
        dl->addWidget(w, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    right->addWidget(detail);

    auto* buttons = new QGridLayout;
    cmdLoadFromGrid = Button(page, "cmdLoadFromGrid", "Load From Grid");
    cmdSetNull = Button(page, "cmdSetNull", "Set Null");
    cmdStep = Button(page, "cmdStep", "Step");
    cmdWriteTIN2 = Button(page, "cmdWriteTIN2", "Write Plotting File");
    buttons->addWidget(cmdLoadFromGrid, 0, 0);
    buttons->addWidget(cmdSetNull, 0, 1);
    buttons->addWidget(cmdStep, 0, 2);
    buttons->addWidget(cmdWriteTIN2, 1, 0, 1, 3);
    connect(cmdLoadFromGrid, &QPushButton::clicked, this, [this] { cmdLoadFromGrid_Click(); });
    connect(cmdSetNull, &QPushButton::clicked, this, [this] { cmdSetNull_Click(); });
    connect(cmdStep, &QPushButton::clicked, this, [this] { cmdStep_Click(); });
    connect(cmdWriteTIN2, &QPushButton::clicked, this, [this] { cmdWriteTIN2_Click(); });
    right->addLayout(buttons);
    right->addStretch(1);
    row->addLayout(right, 1);
    return page;
}

QWidget* PlotterWindow::BuildPositionPanel()
{
    auto* panel = new QWidget(this);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 24, 0, 0);
    txtXPlot = TextBox(panel, "txtXPlot", true);
    txtYPlot = TextBox(panel, "txtYPlot", true);
    cmdSetPlotInfo = Button(panel, "cmdSetPlotInfo", "Set Plot Info");
    cmdSetPlotInfo->setMinimumHeight(40);
    connect(cmdSetPlotInfo, &QPushButton::clicked, this, [this] { cmdSetPlotInfo_Click(); });
    txtMouseX = TextBox(panel, "txtMouseX", true);
    txtMouseY = TextBox(panel, "txtMouseY", true);
    l->addWidget(txtXPlot);
    l->addWidget(txtYPlot);
    l->addSpacing(8);
    l->addWidget(cmdSetPlotInfo);
    l->addStretch(1);
    l->addWidget(new QLabel("Right click:", panel));
    l->addWidget(txtMouseX);
    l->addWidget(txtMouseY);
    return panel;
}

// ---- start-up and the piece tree ----

void PlotterWindow::Form_Load()
{
    // The folder name is appended to g_AppFolder directly, so g_AppFolder has to end with a
    // separator.
    m_PieceFolder = g_AppFolder + "Track Pieces";
    // Files are sorted by name ignoring case. The index in this list is the catalogue index used
    // in the tree's node keys.
    const QStringList files = QDir(m_PieceFolder).entryList({"*.tpi"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    const size_t n = static_cast<size_t>(files.size());
    m_CatalogName = files;
    // The five catalogue lists run parallel to m_CatalogName and start at zero.
    for (auto* list : {&m_CatalogEntryAngle, &m_CatalogExitAngle, &m_CatalogType, &m_CatalogEntryLanes,
                       &m_CatalogExitLanes})
        list->assign(n, 0);
    QStringList unreadable;
    for (size_t i = 0; i < n; ++i) {
        // g_WorkFilePath names each file in turn, so after the loop it holds the last file tried.
        g_WorkFilePath = m_PieceFolder + "/" + files[static_cast<int>(i)];
        try {
            // Only the first five numbers are read, in this order: entry angle, exit angle, type,
            // entry lanes and exit lanes. The reader is limited to kMaxPieceFileBytes.
            platform::SeqReader in(g_WorkFilePath, kMaxPieceFileBytes);
            m_CatalogEntryAngle[i] = in.ReadInt();
            m_CatalogExitAngle[i] = in.ReadInt();
            m_CatalogType[i] = in.ReadInt();
            m_CatalogEntryLanes[i] = in.ReadInt();
            m_CatalogExitLanes[i] = in.ReadInt();
        } catch (const platform::FileError&) {
            m_CatalogType[i] = -1;  // no category takes it
            unreadable << files[static_cast<int>(i)];
        }
    }

    // The track plotter widens Max Length to its own row count and, before any piece is chosen,
    // starts at one lane and one row in both the combos and the record.
    if (m_kind == Kind::Track) {
        cmbMaxRows->clear();
        cmbMaxRows->addItems(Numbers(1, kPlotTrackRows));
        cmbMaxRows->setCurrentText("1");
        cmbMaxLanes->setCurrentText("1");
        Record().m_PlotMaxLanes = 1;
        Record().m_PlotMaxRows = 1;
    }
    LoadPieceTree();
    if (m_kind == Kind::Track) {
        // The picture goes to the origin before the ranges are set, and both scroll handlers then
        // place it for the bars' current values.
        picPlot->move(0, 0);
        SetScrollRanges();
        VScroll1_Change();
        HScroll1_Change();
    }
    // After the tree is built, one message lists every file that could not be read.
    if (!unreadable.isEmpty())
        platform::MsgBox("These piece plotting files could not be read and are left out of the tree:\n" +
                             unreadable.join("\n"),
                         platform::vbOKOnly + platform::vbExclamation, kTrescaTitle);
}

void PlotterWindow::LoadPieceTree()
{
    using pieces::PieceCategory;
    TreeView2->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    auto node = [&](QTreeWidgetItem* parent, const QString& key, const QString& text) {
        // Each node stores its key under UserRole; TreeView2_NodeClick reads the parent's key to
        // decide whether a click names a piece.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView2);
        item->setText(0, text);
        item->setData(0, Qt::UserRole, key);
        item->setIcon(0, icon);
        return item;
    };
    QTreeWidgetItem* root = node(nullptr, pieces::kPieceTreeRootKey, pieces::kPieceTreeRootCaption);
    auto addCategory = [&](const PieceCategory& c) {
        QTreeWidgetItem* cat = node(root, c.key, c.caption);
        // Every category tests every catalogue entry, so a piece can appear under more than one
        // category. A piece node's key joins the category's prefix with the catalogue index.
        for (int i = 0; i < m_CatalogName.size(); ++i) {
            const size_t k = static_cast<size_t>(i);
            if (!pieces::InPieceCategory(c, m_CatalogType[k], m_CatalogEntryLanes[k]))
                continue;
            QString text = m_CatalogName[i];
            // The node shows the file name without ".tpi", and TreeView2_NodeClick rebuilds the
            // picture and plotting file names from this text.
            text.remove(".tpi", Qt::CaseSensitive);
            node(cat, c.piecePrefix + QString::number(i), text.trimmed());
        }
    };
    // The start/finish pieces come last here, whatever the designer's track holds.
    const auto& categories = pieces::PieceCategories();
    // Category 0 is skipped here and added after the root has been expanded.
    for (size_t c = 1; c < categories.size(); ++c)
        addCategory(categories[c]);
    root->setExpanded(true);
    addCategory(categories[0]);
}

void PlotterWindow::TreeView2_NodeClick(QTreeWidgetItem* node)
{
    // The root is ruled out by its caption. Any other node goes on only when its parent's key is
    // found as a category.
    if (!node || node->text(0) == pieces::kPieceTreeRootCaption)
        return;
    QTreeWidgetItem* parent = node->parent();
    if (!parent || !pieces::FindPieceCategory(parent->data(0, Qt::UserRole).toString()))
        return;
    const QString picture = m_PieceFolder + "/" + node->text(0) + ".gif";
    // The plotting file is named after the picture; the folder is left alone, whatever its name holds.
    QString plotName = node->text(0) + ".gif";
    plotName.replace("gif", "tpi", Qt::CaseSensitive);

    // A plotting file that cannot be read leaves the window as it was, so a later write can never put
    // the previous piece's spaces into this piece's file.
    const QString previousFile = m_memory.m_PlotFile;
    const QString previousType = cmbType->currentText();
    m_memory.m_PlotFile = m_PieceFolder + "/" + plotName;
    // Straight is set first because LoadPieceFile changes the caption only when the file's type
    // has one. A type without a caption therefore shows Straight rather than the previous piece's
    // type.
    cmbType->setCurrentText(PieceTypeCaption(kTypeStraight));
    if (!LoadPieceFile()) {
        m_memory.m_PlotFile = previousFile;
        cmbType->setCurrentText(previousType);
        return;
    }
    // The selected picture is recorded and shown, and the grid is rebuilt, only after the file has
    // loaded.
    g_SelectedPieceFile = picture;
    ShowPiecePicture(picture);
    SizePlotGrid();
    // A new picture may have a new size, so the track plotter recomputes its ranges and places the
    // picture again.
    if (m_kind == Kind::Track) {
        SetScrollRanges();
        VScroll1_Change();
        HScroll1_Change();
    }
}

void PlotterWindow::ShowPiecePicture(const QString& path)
{
    // The placeholder is built only if the file cannot be read. picPlot is resized to the pixmap,
    // so its coordinates are the picture's pixels.
    const QPixmap pm = LoadPicture(path, [&] { return PiecePlaceholder(QFileInfo(path).completeBaseName()); });
    picPlot->setPixmap(pm);
    picPlot->resize(pm.size());
}

bool PlotterWindow::LoadPieceFile()
{
    try {
        tresca::LoadPieceFile(m_memory.m_PlotFile, Record());
    } catch (const platform::FileError& e) {
        // In the piece plotter, a file the track plotter could load gets a message that sends the
        // user there; any other failure is reported with its error number.
        if (m_kind == Kind::Piece && FitsTrackPlotter(m_memory.m_PlotFile))
            platform::MsgBox("The piece ' " + QFileInfo(m_memory.m_PlotFile).completeBaseName() +
                                 " ' has more than " + QString::number(kPlotPieceRows) +
                                 " spaces in a lane. Plot it in the Track Plotter.",
                             platform::vbOKOnly + platform::vbExclamation, kTrescaTitle);
        else
            ReportFileError(static_cast<int16_t>(e.Number()), m_memory.m_PlotFile);
        return false;
    }
    // The header controls are filled from the record just loaded; SizePlotGrid fills the grid
    // separately.
    const PiecePlot& r = Record();
    cmbEntryAngle->setCurrentText(Number(r.m_EntryAngle));
    cmbExitAngle->setCurrentText(Number(r.m_ExitAngle));
    cmbMaxLanes->setCurrentText(Number(r.m_PlotMaxLanes));
    cmbMaxRows->setCurrentText(Number(r.m_PlotMaxRows));
    cmbEntryLanes->setCurrentText(Number(r.m_EntryLanes));
    cmbExitLanes->setCurrentText(Number(r.m_ExitLanes));
    txtEntryCenterX->setText(Number(r.m_EntryCenterX));
    txtEntryCenterY->setText(Number(r.m_EntryCenterY));
    txtExitCenterX->setText(Number(r.m_ExitCenterX));
    txtExitCenterY->setText(Number(r.m_ExitCenterY));
    const QString caption = PieceTypeCaption(static_cast<int>(r.m_PieceType));
    if (!caption.isEmpty())
        cmbType->setCurrentText(caption);
    return true;
}

// ---- scrolling (track plotter) ----

void PlotterWindow::SetScrollRanges()
{
    if (!HScroll1)
        return;
    // Sizes are in twips. A 12000-twip-wide picture in the 9735-twip view gives a horizontal bar
    // from -1132 to 1132.
    const int w = PixelsToTwips(picPlot->width()), h = PixelsToTwips(picPlot->height());
    SetBarRange(HScroll1, HalfRange(kTrackViewWidth, w), HalfRange(w, kTrackViewWidth));
    SetBarRange(VScroll1, HalfRange(kTrackViewHeight, h), HalfRange(h, kTrackViewHeight));
}

void PlotterWindow::HScroll1_Change()
{
    if (!HScroll1)
        return;
    const double w = PixelsToTwips(picPlot->width());
    // The left edge goes to minus half the overflow minus the bar value. With w = 12000, value 0
    // centres the picture at -1132.5 twips, -1132 brings the left edge near 0, and 1132 gives
    // -2264.5, where the right edge meets the view's right edge.
    picPlot->move(TwipsToPixels(-((w - kTrackViewWidth) / 2 + HScroll1->value())), picPlot->y());
}

void PlotterWindow::VScroll1_Change()
{
    if (!VScroll1)
        return;
    const double h = PixelsToTwips(picPlot->height());
    picPlot->move(picPlot->x(), TwipsToPixels(-((h - kTrackViewHeight) / 2 + VScroll1->value())));
}

// ---- the grid ----

void PlotterWindow::InitPlotGrid()
{
    fgPlotInfo->SetRedraw(false);
    // Resetting to two rows drops every data row; SizePlotGrid refills them.
    fgPlotInfo->SetRows(kFirstDataRow);
    fgPlotInfo->Clear();
    fgPlotInfo->SetFormatString(kGridFormat);
    for (int c = colLane; c <= colCarAngle; ++c) {
        fgPlotInfo->SetColWidth(c, ColumnTwips(c));
        fgPlotInfo->SetColAlignment(c, platform::flexAlignCenterCenter);
    }
    // Lane and Seq stay fixed while the data columns scroll.
    fgPlotInfo->SetFixedCols(2);
    fgPlotInfo->SetFixedRows(1);
    fgPlotInfo->SetRedraw(true);
    // The captions stay in sight above the rows as a header instead of scrolling away with row 0.
    fgPlotInfo->setHorizontalHeaderLabels(kGridFormat.split('|'));
    fgPlotInfo->horizontalHeader()->show();
    fgPlotInfo->setRowHidden(0, true);
}

void PlotterWindow::SizePlotGrid()
{
    InitPlotGrid();
    fgPlotInfo->SetRedraw(false);
    const PiecePlot& r = Record();
    // Both counts are clamped to what the record holds, so a header that asks for more lanes or
    // rows never indexes past it.
    const int lanes = std::clamp(static_cast<int>(Int(r.m_PlotMaxLanes)), 0, kPlotMaxLanes);
    const int rows = std::clamp(static_cast<int>(Int(r.m_PlotMaxRows)), 0, r.RowCapacity());
    // Rows are added lane by lane. With 2 lanes and 3 rows, grid rows 2 to 7 hold (1,1), (1,2),
    // (1,3), (2,1), (2,2), (2,3).
    for (int lane = 1; lane <= lanes; ++lane) {
        for (int row = 1; row <= rows; ++row) {
            const PlotSpace& s = r.Space(lane, row);
            fgPlotInfo->AddItem(QStringList{QString::number(lane), QString::number(row), Number(s.x), Number(s.y),
                                            Number(s.apex), Number(s.maxSpeed), s.isNull ? "True" : "False",
                                            Number(s.laneIndex), QString::number(s.carAngle)}
                                    .join('\t'));
        }
    }
    // Row stays on the empty row 1 while the selection reaches row 2. Load From Grid does nothing
    // until Row is a data row, and the first Step moves Row to 2.
    fgPlotInfo->SetRow(1);
    fgPlotInfo->SetRowSel(kFirstDataRow);
    // The flags set below leave every cell enabled and selectable but not editable, so values
    // reach the grid only through Set Plot Info.
    fgPlotInfo->SetRedraw(true);
    // The grid shows the rows the commands work on as selected.
    for (int row = 0; row < fgPlotInfo->rowCount(); ++row)
        for (int col = 0; col < fgPlotInfo->columnCount(); ++col)
            if (QTableWidgetItem* item = fgPlotInfo->item(row, col))
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    fgPlotInfo->scrollToTop();
    SelectDataColumns(-1);
}

// Columns are as wide as laid out, or wider where this screen's font needs more room for a caption.
int PlotterWindow::ColumnTwips(int col) const
{
    const QString caption = kGridFormat.split('|').at(col);
    // Lane, Seq, X and Y are laid out 500 twips wide and the others 1000. A caption that needs
    // more room, plus 8 pixels, widens its column.
    const int laidOut = col <= colY ? 500 : 1000;
    return std::max(laidOut, PixelsToTwips(fgPlotInfo->horizontalHeader()->fontMetrics().horizontalAdvance(caption) + 8));
}

bool PlotterWindow::HasDataRows() const { return fgPlotInfo->Rows() > kFirstDataRow; }

void PlotterWindow::MoveToNextRow()
{
    const int last = fgPlotInfo->Rows() - 1;
    // When the selection ends on the last row, Row wraps back to the first data row; otherwise Row
    // advances by one.
    fgPlotInfo->SetRow(fgPlotInfo->RowSel() == last ? kFirstDataRow : fgPlotInfo->Row() + 1);
}

// Selects columns 1 to 8 of the row (-1: shows the grid's selection as it stands).
void PlotterWindow::SelectDataColumns(int row)
{
    if (row >= 0) {
        fgPlotInfo->SetRow(row);
        fgPlotInfo->SetCol(colSeq);
        fgPlotInfo->SetColSel(colCarAngle);
    }
    // The selection is repainted from scratch from Row/RowSel and Col/ColSel. It never includes
    // rows 0 or 1, and the grid scrolls so its last row shows.
    fgPlotInfo->clearSelection();
    const int r0 = std::min(fgPlotInfo->Row(), fgPlotInfo->RowSel());
    const int r1 = std::max(fgPlotInfo->Row(), fgPlotInfo->RowSel());
    const int c0 = std::min(fgPlotInfo->Col(), fgPlotInfo->ColSel());
    const int c1 = std::max(fgPlotInfo->Col(), fgPlotInfo->ColSel());
    const int first = std::max(r0, kFirstDataRow);
    if (first <= r1 && r1 < fgPlotInfo->Rows()) {
        fgPlotInfo->setRangeSelected(QTableWidgetSelectionRange(first, std::max(c0, 0), r1, std::max(c1, 0)), true);
        fgPlotInfo->scrollToItem(fgPlotInfo->item(r1, colSeq));
    }
}

void PlotterWindow::cmdLoadFromGrid_Click()
{
    const int row = fgPlotInfo->Row();
    // The empty row 1 holds nothing to load, even while the selection already shows row 2.
    if (fgPlotInfo->RowSel() < kFirstDataRow || row < kFirstDataRow || row >= fgPlotInfo->Rows())
        return;
    const auto cell = [&](int col) { return WholeValue(fgPlotInfo->TextMatrix(row, col)); };
    const auto x = cell(colX), y = cell(colY), apex = cell(colApex), speed = cell(colMaxSpeed),
               laneIndex = cell(colLaneIndex), angle = cell(colCarAngle);
    // If any cell fails to read as a number, the whole load is dropped and the detail controls and
    // marker stay as they were.
    if (!x || !y || !apex || !speed || !laneIndex || !angle)
        return;
    m_memory.m_CarX = *x;
    m_memory.m_CarY = *y;
    txtDetailX->setText(Number(*x));
    txtDetailY->setText(Number(*y));
    cmbApexFlag->setCurrentText(Number(*apex));
    cmbSpeed->setCurrentText(Number(*speed));
    cmbLaneIndex->setCurrentText(Number(*laneIndex));
    cmbCarAngle->setCurrentText(Number(*angle));
    // The Null cell is copied as text with any '#' removed.
    cmbNull->setCurrentText(fgPlotInfo->TextMatrix(row, colNull).remove('#'));
    DrawCar();
    picPlot->setFocus();
    // The row is reselected from Seq to Car Angle, so the row being worked on stays highlighted.
    SelectDataColumns(row);
}

void PlotterWindow::cmdSetPlotInfo_Click()
{
    // The target is the row where the selection ends, not Row.
    const int selected = fgPlotInfo->RowSel();
    if (selected <= 0 || selected >= fgPlotInfo->Rows() || !HasDataRows())
        return;
    // Detail values are stored only when they can be read back: a number each, and True or False.
    const std::pair<QComboBox*, const char*> numeric[] = {
        {cmbApexFlag, "Apex Flag"}, {cmbSpeed, "Speed"}, {cmbLaneIndex, "Lane Index"}, {cmbCarAngle, "Car Angle"}};
    for (const auto& [combo, caption] : numeric) {
        if (!WholeValue(combo->currentText())) {
            platform::MsgBox(QString("%1 must be a number.").arg(caption), platform::vbOKOnly + platform::vbExclamation,
                             kTrescaTitle);
            combo->setFocus();
            return;
        }
    }
    if (!NullValue(cmbNull->currentText())) {
        platform::MsgBox("Null must be True or False.", platform::vbOKOnly + platform::vbExclamation, kTrescaTitle);
        cmbNull->setFocus();
        return;
    }
    const int angle = CarAngle();
    // If no marker has been placed, X is stored as 0; Y always has a value.
    const double x = m_memory.m_CarX.value_or(0);
    txtDetailX->setText(Number(x));
    txtDetailY->setText(Number(m_memory.m_CarY));
    // Only the grid changes here. The record takes the grid's values when the plotting file is
    // written.
    fgPlotInfo->SetRow(selected);
    fgPlotInfo->SetRedraw(false);
    fgPlotInfo->SetTextMatrix(selected, colX, Number(x));
    fgPlotInfo->SetTextMatrix(selected, colY, Number(m_memory.m_CarY));
    fgPlotInfo->SetTextMatrix(selected, colApex, cmbApexFlag->currentText().trimmed());
    fgPlotInfo->SetTextMatrix(selected, colMaxSpeed, cmbSpeed->currentText().trimmed());
    fgPlotInfo->SetTextMatrix(selected, colNull, *NullValue(cmbNull->currentText()) ? "True" : "False");
    fgPlotInfo->SetTextMatrix(selected, colLaneIndex, cmbLaneIndex->currentText().trimmed());
    // The angle is the wrapped value that CarAngle also put back into the combo, so the grid holds
    // only 0 to 23.
    fgPlotInfo->SetTextMatrix(selected, colCarAngle, QString::number(angle));
    fgPlotInfo->SetRedraw(true);
    // Moving on and loading the next row lets repeated clicks walk down the grid, showing each
    // stored position in turn.
    MoveToNextRow();
    cmdLoadFromGrid_Click();
    SelectDataColumns(fgPlotInfo->Row());
}

void PlotterWindow::cmdStep_Click()
{
    if (!HasDataRows())
        return;
    MoveToNextRow();
    cmdLoadFromGrid_Click();
    SelectDataColumns(-1);
}

void PlotterWindow::cmdSetNull_Click()
{
    if (fgPlotInfo->RowSel() < kFirstDataRow)
        return;
    // Only the detail controls and the marker take a null space's values; Set Plot Info must
    // follow to store them in the row.
    m_memory.m_CarX = 0;
    m_memory.m_CarY = 0;
    txtDetailX->setText("0");
    txtDetailY->setText("0");
    cmbApexFlag->setCurrentText("0");
    cmbSpeed->setCurrentText("999");
    cmbNull->setCurrentText("True");
    cmbLaneIndex->setCurrentText("1");
    cmbCarAngle->setCurrentText("0");
    DrawCar();
    picPlot->setFocus();
}

// The lane and size combos write the record as soon as they are chosen. The angles and centres
// reach it only when the file is written.
void PlotterWindow::cmbEntryLanes_Click() { Record().m_EntryLanes = Int(Val(cmbEntryLanes->currentText())); }

void PlotterWindow::cmbExitLanes_Click() { Record().m_ExitLanes = Int(Val(cmbExitLanes->currentText())); }

void PlotterWindow::cmbMaxLanes_Click()
{
    Record().m_PlotMaxLanes = Int(Val(cmbMaxLanes->currentText()));
    // The grid is rebuilt from the record. Values set in grid rows but not yet written give way to
    // the record's, and rows are added or removed to match.
    SizePlotGrid();
}

void PlotterWindow::cmbMaxRows_Click()
{
    Record().m_PlotMaxRows = Int(Val(cmbMaxRows->currentText()));
    SizePlotGrid();
}

void PlotterWindow::cmdWriteTIN_Click()
{
    const auto refuse = [](const QString& why) {
        platform::MsgBox(why + "\nThe plotting file was not written.", platform::vbOKOnly + platform::vbExclamation,
                         kTrescaTitle);
    };
    if (m_memory.m_PlotFile.isEmpty()) {
        refuse("Choose a track piece first.");
        return;
    }
    // Built aside and checked whole, so a refused write leaves the record and the file as they were.
    PiecePlot r = Record();
    // Header text is read with Val. The range check below refuses a value that is fractional or
    // out of range.
    const auto header = [](const QString& text) { return Val(text); };
    r.m_EntryAngle = header(cmbEntryAngle->currentText());
    r.m_ExitAngle = header(cmbExitAngle->currentText());
    r.m_PlotMaxLanes = header(cmbMaxLanes->currentText());
    r.m_PlotMaxRows = header(cmbMaxRows->currentText());
    r.m_EntryLanes = header(cmbEntryLanes->currentText());
    r.m_ExitLanes = header(cmbExitLanes->currentText());
    r.m_EntryCenterX = header(txtEntryCenterX->text());
    r.m_EntryCenterY = header(txtEntryCenterY->text());
    r.m_ExitCenterX = header(txtExitCenterX->text());
    r.m_ExitCenterY = header(txtExitCenterY->text());
    // The header must be one the designer and this window can read back.
    const struct {
        double value;
        const char* caption;
        int low, high;
    } ranges[] = {{r.m_EntryAngle, "Entry Angle", 1, 8},
                  {r.m_ExitAngle, "Exit Angle", 1, 8},
                  {r.m_EntryLanes, "Entry Lanes", 1, kPlotMaxLanes},
                  {r.m_ExitLanes, "Exit Lanes", 1, kPlotMaxLanes},
                  {r.m_PlotMaxLanes, "Max Lanes", 1, kPlotMaxLanes},
                  {r.m_PlotMaxRows, "Max Length", 1, r.RowCapacity()}};
    for (const auto& f : ranges) {
        // Every header value must be whole and within its range. Max Length's upper bound is the
        // record's own row capacity.
        if (f.value != std::floor(f.value) || f.value < f.low || f.value > f.high) {
            refuse(QString("%1 must be a whole number from %2 to %3.").arg(f.caption).arg(f.low).arg(f.high));
            return;
        }
    }
    // Each row is copied into the space its Lane and Seq cells name, not the space its position
    // suggests. A later row that names the same space overwrites an earlier one.
    for (int row = kFirstDataRow; row < fgPlotInfo->Rows(); ++row) {
        const auto cell = [&](int col) { return WholeValue(fgPlotInfo->TextMatrix(row, col)); };
        const auto lane = cell(colLane), seq = cell(colSeq), x = cell(colX), y = cell(colY), apex = cell(colApex),
                   speed = cell(colMaxSpeed), laneIndex = cell(colLaneIndex), angle = cell(colCarAngle);
        const auto isNull = NullValue(fgPlotInfo->TextMatrix(row, colNull));
        if (!lane || !seq || !x || !y || !apex || !speed || !laneIndex || !angle || !isNull) {
            // row - 1 numbers the first data row as 1.
            refuse(QString("Grid row %1 holds a value that is not a number.").arg(row - 1));
            return;
        }
        if (*lane < 1 || *lane > kPlotMaxLanes || *seq < 1 || *seq > r.RowCapacity()) {
            refuse(QString("Grid row %1 names lane %2, space %3, which a piece cannot hold.")
                       .arg(row - 1)
                       .arg(*lane)
                       .arg(*seq));
            return;
        }
        PlotSpace& s = r.Space(static_cast<int>(*lane), static_cast<int>(*seq));
        s.x = *x;
        s.y = *y;
        s.apex = *apex;
        s.maxSpeed = *speed;
        s.isNull = *isNull;
        s.laneIndex = *laneIndex;
        s.carAngle = static_cast<int16_t>(WrapCarAngle(*angle));
    }
    // The checked copy replaces the record before the write, so if the write fails the new values
    // stay in memory and the error is reported with its number.
    Record() = r;
    try {
        WritePieceFile(m_memory.m_PlotFile, Record());
    } catch (const platform::FileError& e) {
        ReportFileError(static_cast<int16_t>(e.Number()), m_memory.m_PlotFile);
    }
}

// ---- the car marker ----

int PlotterWindow::CarAngle()
{
    // Reading the angle also rewrites the combo whenever its text differs from the wrapped value,
    // so "25" is shown again as "1".
    const int angle = WrapCarAngle(Val(cmbCarAngle->currentText()));
    if (cmbCarAngle->currentText() != QString::number(angle))
        cmbCarAngle->setCurrentText(QString::number(angle));
    return angle;
}

void PlotterWindow::SetCarAngle(int angle) { cmbCarAngle->setCurrentText(QString::number(WrapCarAngle(angle))); }

void PlotterWindow::DrawCar()
{
    // The marker picture is Cars/<angle>.gif. A missing one is reported once and replaced by the
    // placeholder.
    const QString path = g_AppFolder + "Cars/" + QString::number(CarAngle()) + ".gif";
    const QPixmap pm = LoadPicture(path, MarkerPlaceholder);
    Car->setPixmap(pm);
    Car->resize(pm.size());
    // For the 33 by 37 placeholder at (100, 50), the picture's top-left goes to 100 - 16.5 + 0.5 =
    // 84 and 50 - 18.5 + 0.5 = 32. The marked pixel is then pixel (16, 18) of the picture, its
    // centre.
    const double x = m_memory.m_CarX.value_or(0), y = m_memory.m_CarY;
    // The picture's centre pixel goes on the marked pixel.
    Car->move(static_cast<int>(Int(x - pm.width() / 2.0 + 0.5)), static_cast<int>(Int(y - pm.height() / 2.0 + 0.5)));
    Car->show();
    Car->raise();
}

void PlotterWindow::ShowCarPosition()
{
    // X stays blank until the marker has been placed.
    txtXPlot->setText("X=" + (m_memory.m_CarX ? Number(*m_memory.m_CarX) : QString()));
    txtYPlot->setText("Y=" + Number(m_memory.m_CarY));
}

void PlotterWindow::picPlot_MouseDown(int button, int /*shift*/, float x, float y)
{
    // Exactly button 1 (left) puts the marker on the clicked pixel. Exactly 2 (right) only reports
    // the position, to seven significant digits. Chords and the middle button do nothing.
    if (button == 1) {
        m_memory.m_CarX = Int(x / platform::kTwipsPerPixel);
        m_memory.m_CarY = Int(y / platform::kTwipsPerPixel);
        ShowCarPosition();
        DrawCar();
    } else if (button == 2) {
        txtMouseX->setText(QString::number(x / platform::kTwipsPerPixel, 'g', 7));
        txtMouseY->setText(QString::number(y / platform::kTwipsPerPixel, 'g', 7));
    }
}

void PlotterWindow::picPlot_KeyDown(int keyCode, int shift)
{
    // With no modifier a key moves the marker 1 pixel, with Shift 10. Ctrl alone turns it one
    // facing, so Ctrl+Left from 0 wraps to 23. Other combinations move nothing.
    if (shift == 0 || shift == 1) {
        const double step = shift == 1 ? 10 : 1;
        switch (keyCode) {
        case kKeyLeft: m_memory.m_CarX = m_memory.m_CarX.value_or(0) - step; break;
        case kKeyRight: m_memory.m_CarX = m_memory.m_CarX.value_or(0) + step; break;
        case kKeyUp: m_memory.m_CarY -= step; break;
        case kKeyDown: m_memory.m_CarY += step; break;
        default: break;
        }
    } else if (shift == 2) {
        if (keyCode == kKeyLeft)
            SetCarAngle(CarAngle() - 1);
        else if (keyCode == kKeyRight)
            SetCarAngle(CarAngle() + 1);
    }
    // The position text and the marker are refreshed after every key, even one that changed
    // nothing.
    ShowCarPosition();
    DrawCar();
}

// Clicking the marker gives focus back to picPlot, so the arrow keys keep moving it.
void PlotterWindow::Car_Click() { picPlot->setFocus(); }

}  // namespace tresca
