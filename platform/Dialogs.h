#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QUrl>
#include <optional>

class QDialog;
class QFileDialog;
class QMessageBox;
class QWidget;

// Every question, message, modal window and file dialog goes through one service, so tests can
// answer them from a script and the game never blocks on a window nobody will click.
namespace platform {

// Buttons and icons of a message box, combined by addition as in the classic API.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The answer codes callers branch on (Yes is 6, No is 7).
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filter;          // "Track Files (*.trk)|*.trk|All Files (*.*)|*.*"
    int filterIndex = 1;     // 1-based, as the filter's pairs are counted
    QString defaultExt;      // without the dot; added to a chosen name that has no extension
    QString initDir;
    QString fileName;        // proposed name
    bool overwritePrompt = true;  // save only: ask before replacing a file
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows a message box; buttons is a MsgBoxStyle sum; returns a MsgBoxResult.
    virtual int MsgBox(const QString& prompt, int buttons, const QString& title) = 0;
    // Shows an already loaded dialog modally and returns when it is closed; returns QDialog's result.
    virtual int RunModal(QDialog& dialog) = 0;
    // Open or save dialog; an empty optional when the player cancels.
    virtual std::optional<QString> FileDialog(const FileDialogRequest& request) = 0;
    // Opens a web address or local file in the desktop's browser; false when that failed.
    virtual bool OpenUrl(const QUrl& url) = 0;
    virtual void SetWaitCursor(bool on) = 0;
};

// The service in force (the Qt one unless a test installed another).
DialogService& Dialogs();
// Installs a service (not owned); nullptr restores the Qt one.
void SetDialogService(DialogService* service);

// Shortcut for Dialogs().MsgBox; an empty title uses the application's title.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// "Desc (*.a)|*.a|Desc2 (*.b;*.c)|*.b;*.c" -> "Desc (*.a);;Desc2 (*.b *.c)".
QString ConvertFilter(const QString& pipeFilter);
// Adds ".ext" when the chosen name has no extension and a default is given.
QString ApplyDefaultExtension(const QString& fileName, const QString& defaultExt);

// Fills a message box with the prompt, icon and buttons of a MsgBox call; returns the answer that closing it
// by its frame gives. The tour's camera shows the same box the player would see.
int SetUpMessageBox(QMessageBox& box, const QString& prompt, int buttons, const QString& title);
// The MsgBoxResult of a standard button; 0 for none.
int MsgBoxAnswer(int standardButton);
// Sets a file dialog up as a FileDialog request asks.
void SetUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

// Gives a file dialog the size at which its side bar and the columns of its file list show their words whole,
// within `room` (a screen's free area), and keeps the columns wide enough for each folder it shows.
void FitFileDialog(QFileDialog& dialog, const QRect& room);
// Where a window of `size` opens: centred on the first of `owners` (the window that asked for it, then the
// program's main window) that can hold it, else on `room`; whole within `room` either way.
QRect CentredPlace(QSize size, const QList<QRect>& owners, const QRect& room);
// Sizes a file dialog for the screen it opens on and centres it on the window it belongs to: `asking`, or
// the program's main window where `asking` is a small box of its own (the race's turn box in a corner).
void PlaceFileDialog(QFileDialog& dialog, const QWidget* asking);

// Shows the hourglass for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() { Dialogs().SetWaitCursor(true); }
    ~WaitCursor() { Dialogs().SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The Qt implementation: real message boxes, QDialog::exec, QFileDialog, QDesktopServices.
class QtDialogService : public DialogService {
public:
    int MsgBox(const QString& prompt, int buttons, const QString& title) override;
    int RunModal(QDialog& dialog) override;
    std::optional<QString> FileDialog(const FileDialogRequest& request) override;
    bool OpenUrl(const QUrl& url) override;
    void SetWaitCursor(bool on) override;
};

}  // namespace platform
