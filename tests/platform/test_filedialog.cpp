// The file dialogs open at a size that shows their columns and side bar whole on a 1366 x 768 screen, whatever
// an earlier dialog left of its columns, and in the middle of the window they belong to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTimer>
#include <QDeadlineTimer>
#include <QTest>
#include <QTreeView>

#include "platform/Dialogs.h"
#include "support/TourCamera.h"

using namespace platform;

namespace {

const QRect kScreen(0, 0, 1366, 768);
// The screen less a task bar.
const QRect kRoom(0, 0, 1366, 728);

// The width a cell needs to show `text` whole, as the file list draws it.
int Needed(const QAbstractItemView& view, const QString& text)
{
    return view.fontMetrics().horizontalAdvance(text) +
           2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
}

}  // namespace

TEST(FileDialogPlace, CentresOnTheWindowItBelongsToAndStaysOnTheScreen)
{
    const QSize size(820, 540);
    const QRect mainWindow(0, 0, 1366, 728);
    const QRect turnBox(1120, 520, 240, 200);  // a small box parked in the lower right corner
    const QRect setup(200, 100, 960, 600);
    const struct {
        const char* name;
        QList<QRect> owners;
        QPoint centre;
    } cases[] = {
        {"the main window", {mainWindow}, mainWindow.center()},
        {"a window that holds it", {setup, mainWindow}, setup.center()},
        {"a small box, so the main window", {turnBox, mainWindow}, mainWindow.center()},
        {"no window, so the screen", {}, kRoom.center()},
    };
    for (const auto& c : cases) {
        const QRect place = CentredPlace(size, c.owners, kRoom);
        EXPECT_EQ(place.size(), size) << c.name;
        EXPECT_LE((place.center() - c.centre).manhattanLength(), 1) << c.name;
        EXPECT_TRUE(kRoom.contains(place)) << c.name;
    }
    // A window near an edge: the dialog comes as close to its middle as the screen allows, touching no edge it
    // need not touch.
    const QRect nearEdge = CentredPlace(size, {QRect(700, 100, 820, 560)}, kRoom);
    EXPECT_TRUE(kRoom.contains(nearEdge));
    EXPECT_EQ(nearEdge.right(), kRoom.right());
    EXPECT_GT(nearEdge.top(), kRoom.top());
    EXPECT_LT(nearEdge.bottom(), kRoom.bottom());
    // Larger than the screen: its top left corner stays on it, so its title bar can be reached.
    EXPECT_EQ(CentredPlace(QSize(1500, 900), {mainWindow}, kRoom).topLeft(), kRoom.topLeft());
}

// A folder of tracks with a long name among them, and the dialog that opens it as the program fits it.
class FileDialogSize : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (const auto& [name, bytes] : {std::pair{"Ashcombe Park.trk", 62566}, {"Vennstadt Ring.trk", 512},
                                          {"Corran Hill Grand Prix Circuit.trk", 1048000}}) {
            QFile f(folder.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(bytes, 'x'));
        }
    }

    // Waits until the list holds the `rows` files of its folder. The model reads the folder on a thread of its
    // own, which a busy machine can hold up for long: the wait gives up only when no file has come for a minute.
    static void WaitForRows(const QFileSystemModel& model, const QTreeView& files, int rows)
    {
        int seen = -1;
        QDeadlineTimer stalled;
        for (;;) {
            const int now = model.rowCount(files.rootIndex());
            if (now == rows)
                return;
            if (now != seen) {
                seen = now;
                stalled.setRemainingTime(60000);
            }
            ASSERT_FALSE(stalled.hasExpired()) << "the list stopped at " << now << " of " << rows << " files";
            QTest::qWait(10);
        }
    }

    // Sets the dialog up for the folder, fits it to the screen and shows it with the folder read.
    void Show(QFileDialog& dialog)
    {
        SetUpFileDialog(dialog, {false, "Select Track", "Track Files (*.trk)|*.trk", 1, "trk", folder.path(), {}, true});
        auto* files = dialog.findChild<QTreeView*>("treeView");
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_TRUE(files && model);
        FitFileDialog(dialog, kRoom);
        dialog.show();
        ASSERT_NO_FATAL_FAILURE(WaitForRows(*model, *files, 3));
        QApplication::processEvents();
    }

    // Shows another folder in an open dialog, as a player opens it, once the `rows` files of it are read.
    static void ShowFolder(QFileDialog& dialog, const QString& path, int rows)
    {
        auto* files = dialog.findChild<QTreeView*>("treeView");
        auto* model = dialog.findChild<QFileSystemModel*>();
        dialog.setDirectory(path);
        ASSERT_NO_FATAL_FAILURE(WaitForRows(*model, *files, rows));
        QApplication::processEvents();
    }

    // Each column of the list is wide enough for every cell of the folder, and lies within the list.
    static void ExpectColumnsWhole(QFileDialog& dialog)
    {
        auto* files = dialog.findChild<QTreeView*>("treeView");
        auto* model = dialog.findChild<QFileSystemModel*>();
        const QHeaderView& header = *files->header();
        for (int row = 0; row < 3; ++row) {
            const QModelIndex name = model->index(row, 0, files->rootIndex());
            for (int c = 1; c < 4; ++c) {
                const QString text = name.siblingAtColumn(c).data().toString();
                EXPECT_GE(header.sectionSize(c), Needed(*files, text)) << "column " << c << ": " << text.toStdString();
            }
            const int icon = files->iconSize().width() > 0 ? files->iconSize().width() : 16;
            EXPECT_GE(header.sectionSize(0), Needed(*files, name.data().toString()) + icon)
                << name.data().toString().toStdString();
        }
        for (int c = 0; c < 4; ++c) {
            EXPECT_GE(header.sectionViewportPosition(c), 0) << "column " << c;
            EXPECT_LE(header.sectionViewportPosition(c) + header.sectionSize(c), files->viewport()->width() + 1)
                << "column " << c << " runs out of the list";
        }
    }

    QTemporaryDir folder;
};

TEST_F(FileDialogSize, TheColumnsAndTheSideBarShowTheirWordsWhole)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    Show(dialog);
    EXPECT_LE(dialog.width(), kScreen.width() - 40);
    EXPECT_LE(dialog.height(), kScreen.height() - 40);
    EXPECT_GT(dialog.width(), 624) << "wider than Qt's own size, which cuts the columns";
    ExpectColumnsWhole(dialog);
    auto* sidebar = dialog.findChild<QListView*>("sidebar");
    ASSERT_NE(sidebar, nullptr);
    for (int r = 0; r < sidebar->model()->rowCount(); ++r) {
        const QModelIndex place = sidebar->model()->index(r, 0);
        EXPECT_LE(sidebar->sizeHintForIndex(place).width(), sidebar->viewport()->width())
            << place.data().toString().toStdString();
    }
}

TEST_F(FileDialogSize, TheColumnsShowWholeWhateverAnEarlierDialogRemembered)
{
    constexpr int kWiderThanAnyList = 1400;
    {
        // An earlier dialog left with its name column wider than the screen, as a folder of long names leaves
        // it; closing it remembers its columns for the next one.
        QFileDialog earlier;
        earlier.setOption(QFileDialog::DontUseNativeDialog);
        auto* files = earlier.findChild<QTreeView*>("treeView");
        ASSERT_NE(files, nullptr);
        files->header()->resizeSection(0, kWiderThanAnyList);
    }
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ASSERT_EQ(dialog.findChild<QTreeView*>("treeView")->header()->sectionSize(0), kWiderThanAnyList)
        << "the next dialog starts from what the earlier one remembered";
    Show(dialog);
    testsupport::TourShot("file dialog after one of long names", &dialog);
    EXPECT_LE(dialog.width(), kScreen.width() - 40);
    ExpectColumnsWhole(dialog);
}

TEST(FileDialogPlace, ADialogAskedForByASmallBoxOpensOverTheMainWindow)
{
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 760, 560);
    mainWindow.show();
    QDialog turnBox;
    turnBox.setGeometry(560, 420, 200, 120);
    turnBox.show();
    QFileDialog dialog(&turnBox);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    PlaceFileDialog(dialog, &turnBox);
    const QRect room = turnBox.screen()->availableGeometry();
    const QRect place(dialog.pos(), dialog.size());
    EXPECT_TRUE(room.contains(place));
    // Over the middle of the main window (give or take the frame the platform adds), not centred on the box and
    // pushed into the screen's corner, as the platform would place it.
    EXPECT_LE((place.center() - mainWindow.geometry().center()).manhattanLength(), 8)
        << "at " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    dialog.show();
    EXPECT_EQ(dialog.pos(), place.topLeft()) << "showing it keeps it where it was put";
}

// A player widens the name column to read a long name by dragging its edge in the header: the dialog leaves that
// column at the player's width when a folder is read afterwards.
TEST_F(FileDialogSize, AColumnThePlayerWidenedKeepsItsWidthWhenAFolderIsRead)
{
    QTemporaryDir longNames;
    ASSERT_TRUE(longNames.isValid());
    for (int i = 0; i < 300; ++i) {
        QFile f(longNames.filePath(QString("Track %1 of a season with a name longer than any column shows whole.trk")
                                       .arg(i, 3, 10, QChar('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    Show(dialog);
    auto* files = dialog.findChild<QTreeView*>("treeView");
    QHeaderView& header = *files->header();
    QWidget* handles = header.viewport();
    const int fitted = header.sectionSize(0);

    // The drag, as a mouse makes it: pressed on the edge between the name and the size, moved, let go.
    const int y = header.height() / 2;
    const QPoint edge(header.sectionViewportPosition(0) + header.sectionSize(0) - 1, y);
    QTest::mousePress(handles, Qt::LeftButton, {}, edge);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(handles, edge + QPoint(40 * step, 0));
    QTest::mouseRelease(handles, Qt::LeftButton, {}, edge + QPoint(160, 0));
    const int widened = header.sectionSize(0);
    ASSERT_GE(widened, fitted + 120) << "the drag did not widen the column";

    ASSERT_NO_FATAL_FAILURE(ShowFolder(dialog, longNames.path(), 300));
    testsupport::TourShot("file dialog with a column the player widened, a folder of long names read", &dialog);
    EXPECT_EQ(header.sectionSize(0), widened) << "the widened column went back to " << header.sectionSize(0);
}

// A right-click on the header opens the header's own menu, which takes the release of the button: the columns are
// fitted to each folder read afterwards all the same.
TEST_F(FileDialogSize, AfterARightClickOnTheHeaderTheColumnsFitEachFolder)
{
    // Files of the longest type the desktop names among a few, whose type column is wider than the tracks'.
    QString extension, type;
    for (const char* e : {"odt", "docx", "pptx", "ppsx", "xlsx", "sxw", "iso", "deb", "exe"}) {
        const QString comment =
            QMimeDatabase().mimeTypeForFile(QString("x.") + e, QMimeDatabase::MatchExtension).comment();
        if (comment.size() > type.size()) {
            extension = e;
            type = comment;
        }
    }
    QTemporaryDir plain, wide;
    ASSERT_TRUE(plain.isValid() && wide.isValid());
    for (const auto& [dir, name] : {std::pair{&plain, QString("notes.txt")}, {&wide, "Season Rules." + extension},
                                    {&wide, "Track Notes." + extension}, {&wide, "Results." + extension}}) {
        QFile f(dir->filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    Show(dialog);
    dialog.setNameFilters({"Track Files (*.trk)", "All Files (*)"});
    dialog.selectNameFilter("All Files (*)");
    auto* files = dialog.findChild<QTreeView*>("treeView");
    auto* model = dialog.findChild<QFileSystemModel*>();
    QHeaderView& header = *files->header();
    ASSERT_LT(header.sectionSize(2), Needed(*files, type)) << type.toStdString() << " fits already";

    // The press, and the menu the window system opens on it: the menu takes the release, and is closed.
    QWidget* handles = header.viewport();
    const QPoint at(header.sectionViewportPosition(2) + 10, header.height() / 2);
    QTest::mousePress(handles, Qt::RightButton, {}, at);
    bool menuShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            menuShown = true;
            QTest::mouseRelease(menu, Qt::RightButton, {}, QPoint(-10, -10));
            menu->close();
        }
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, handles->mapToGlobal(at));
    QApplication::sendEvent(handles, &menuEvent);
    EXPECT_TRUE(menuShown) << "the header offers no menu";

    ASSERT_NO_FATAL_FAILURE(ShowFolder(dialog, plain.path(), 1));
    ASSERT_NO_FATAL_FAILURE(ShowFolder(dialog, wide.path(), 3));
    testsupport::TourShot("file dialog after a right-click on its header", &dialog);
    for (int row = 0; row < 3; ++row) {
        const QString shown = model->index(row, 2, files->rootIndex()).data().toString();
        EXPECT_GE(header.sectionSize(2), Needed(*files, shown)) << shown.toStdString();
    }
}
