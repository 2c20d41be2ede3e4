/*
 * Opens real widgets the way a player would, so tests can inspect them: a menu of a menu bar, a
 * non-native file dialog set up and placed by the platform code, and a click on one of its files.
 * Each waits until the widget is exposed or the folder listing has rows, then runs pending events
 * so the result is painted.
 */
#include "support/Shown.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace testsupport {

QMenu* OpenMenu(QMenuBar& bar, const QString& title, const QString& active)
{
    for (QAction* a : bar.actions()) {
        if (!a->menu() || QString(a->text()).remove('&') != title)
            continue;
        bar.setActiveAction(a);
        QMenu* menu = a->menu();
        // A menu that never gets exposed yields nullptr, as a missing title does.
        if (!QTest::qWaitForWindowExposed(menu))
            return nullptr;
        // With several items of the same text, the last one ends up active.
        for (QAction* item : menu->actions())
            if (!active.isEmpty() && QString(item->text()).remove('&') == active)
                menu->setActiveAction(item);
        QApplication::processEvents();
        return menu;
    }
    return nullptr;
}

std::unique_ptr<QFileDialog> ShownFileDialog(const platform::FileDialogRequest& request, QWidget* asking)
{
    auto dialog = std::make_unique<QFileDialog>(asking);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    platform::SetUpFileDialog(*dialog, request);
    platform::PlaceFileDialog(*dialog, asking);
    auto* model = dialog->findChild<QFileSystemModel*>();
    auto* files = dialog->findChild<QTreeView*>("treeView");
    // The spy is made before show(), which can start the folder read, so an early directoryLoaded
    // is not lost; when it already fired, the wait is skipped.
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog->show();
    if (model && files) {
        if (loaded.isEmpty())
            loaded.wait(5000);
        // The rows come a moment after the folder is read.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(files->rootIndex()) > 0; }, 2000))
            << "the dialog lists the files of " << request.initDir.toStdString();
    }
    QApplication::processEvents();
    return dialog;
}

bool ChooseFile(QFileDialog& dialog, const QString& name)
{
    auto* files = dialog.findChild<QTreeView*>("treeView");
    if (!files || !files->model())
        return false;
    const QModelIndex root = files->rootIndex();
    for (int r = 0; r < files->model()->rowCount(root); ++r) {
        const QModelIndex row = files->model()->index(r, 0, root);
        if (row.data().toString() != name)
            continue;
        files->scrollTo(row);
        // The click goes to the row's centre after scrolling it into view, and success is read
        // back from the selection, not assumed.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(row).center());
        QApplication::processEvents();
        return files->selectionModel()->isRowSelected(r, root);
    }
    return false;
}

}  // namespace testsupport
