/*
 * Fills the list widgets of a folder browser. FillFolderList lists the folders from the top one
 * down to the current one, each indented three spaces per level, with the current folder bold and
 * selected, then that folder's sub-folders one level deeper. Each entry keeps its full path under
 * a private role, which FolderOfEntry reads back. FillTrackFileList lists a folder's track files
 * by name.
 */
#include "velmora/common/FolderList.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QStyle>

namespace {
constexpr int kFolderRole = Qt::UserRole + 1;
}  // namespace

void FillFolderList(QListWidget* list, const QString& folder, const QString& top)
{
    list->clear();
    const QString current = QDir::cleanPath(QDir(folder).absolutePath());
    const QString topPath = QDir::cleanPath(QDir(top).absolutePath());
    QStringList chain;  // current folder first, up to the top
    // Each step goes to the parent and prepends it, so the top folder ends up first; a folder
    // outside the top climbs to the file system root.
    for (QString p = current;; p = QFileInfo(p).path()) {
        chain.prepend(p);
        if (p == topPath || QDir(p).isRoot())
            break;
    }
    const QIcon open = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    // Each level is indented, so the folders read as the path they make.
    auto add = [&](const QString& path, const QString& name, const QIcon& icon, qsizetype depth) {
        auto* item = new QListWidgetItem(icon, QString(depth * 3, ' ') + name, list);
        item->setData(kFolderRole, path);
        item->setToolTip(path);
        return item;
    };
    QListWidgetItem* here = nullptr;
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString& p = chain[depth];
        // A root has no file name, so it shows its path.
        const QString name = QDir(p).isRoot() ? p : QFileInfo(p).fileName();
        here = add(p, name, open, depth);
    }
    QFont bold = list->font();
    bold.setBold(true);
    // The chain always holds at least the current folder, so here is never null.
    here->setFont(bold);
    const QStringList subs =
        QDir(current).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subs)
        add(current == "/" ? "/" + sub : current + "/" + sub, sub, closed, chain.size());
    list->setCurrentItem(here);
}

QString FolderOfEntry(const QListWidgetItem* item) { return item ? item->data(kFolderRole).toString() : QString(); }

void FillTrackFileList(QListWidget* files, const QString& folder)
{
    files->clear();
    QDir dir(folder);
    dir.setNameFilters({"*.trk"});  // matched whatever the case of the extension
    files->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}
