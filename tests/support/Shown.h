#pragma once

#include <QString>
#include <memory>

#include "platform/Dialogs.h"

class QFileDialog;
class QMenu;
class QMenuBar;
class QWidget;

// Windows a test opens to look at them as the player sees them: an open menu, a file dialog.
namespace testsupport {

// Opens the menu of the bar's title `title` ("&" left out) as a click on it does, with the item `active`
// under the pointer when given; returns the open menu (nullptr when there is no such title).
QMenu* OpenMenu(QMenuBar& bar, const QString& title, const QString& active = QString());

// The file dialog the program opens for `request` when `asking` is the active window: shown, placed and sized
// as the program does, with its folder read.
std::unique_ptr<QFileDialog> ShownFileDialog(const platform::FileDialogRequest& request, QWidget* asking);
// Clicks the file `name` in the list of a shown file dialog, as the player chooses it; false when it is not
// listed.
bool ChooseFile(QFileDialog& dialog, const QString& name);

}  // namespace testsupport
