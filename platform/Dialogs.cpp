#include "platform/Dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

DialogService* g_service = nullptr;

QtDialogService& QtService()
{
    static QtDialogService service;
    return service;
}

}  // namespace

DialogService& Dialogs() { return g_service ? *g_service : QtService(); }

void SetDialogService(DialogService* service) { g_service = service; }

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    return Dialogs().MsgBox(prompt, buttons, title.isEmpty() ? QApplication::applicationDisplayName() : title);
}

QString ConvertFilter(const QString& pipeFilter)
{
    const QStringList parts = pipeFilter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // Qt reads the patterns from the parentheses, so replace any the description carries.
        const int open = desc.indexOf('(');
        if (open >= 0)
            desc = desc.left(open).trimmed();
        out << QString("%1 (%2)").arg(desc, patterns.trimmed());
    }
    return out.join(";;");
}

QString ApplyDefaultExtension(const QString& fileName, const QString& defaultExt)
{
    if (fileName.isEmpty() || defaultExt.isEmpty())
        return fileName;
    if (!QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    QString ext = defaultExt;
    if (ext.startsWith('.'))
        ext.remove(0, 1);
    return fileName + "." + ext;
}

int SetUpMessageBox(QMessageBox& box, const QString& prompt, int buttons, const QString& title)
{
    box.setWindowTitle(title);
    box.setText(prompt);
    switch (buttons & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<QMessageBox::StandardButton> choices;
    switch (buttons & 0x7) {
    case vbOKCancel: choices = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case vbAbortRetryIgnore: choices = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}; break;
    case vbYesNoCancel: choices = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
    case vbYesNo: choices = {QMessageBox::Yes, QMessageBox::No}; break;
    case vbRetryCancel: choices = {QMessageBox::Retry, QMessageBox::Cancel}; break;
    default: choices = {QMessageBox::Ok}; break;
    }
    for (QMessageBox::StandardButton c : choices)
        box.addButton(c);
    const int defaultIndex = (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
    if (defaultIndex < static_cast<int>(choices.size()))
        box.setDefaultButton(choices[defaultIndex]);
    // Closed by its frame: the way out that does nothing.
    return MsgBoxAnswer(choices.back());
}

int MsgBoxAnswer(int button)
{
    switch (button) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return 0;
    }
}

int QtDialogService::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    QMessageBox box(QApplication::activeWindow());
    const int closed = SetUpMessageBox(box, prompt, buttons, title);
    box.exec();
    const int answer = MsgBoxAnswer(box.standardButton(box.clickedButton()));
    return answer != 0 ? answer : closed;
}

int QtDialogService::RunModal(QDialog& dialog) { return dialog.exec(); }

void SetUpFileDialog(QFileDialog& dlg, const FileDialogRequest& request)
{
    dlg.setWindowTitle(request.title);
    dlg.setDirectory(request.initDir);
    dlg.setNameFilter(ConvertFilter(request.filter));
    dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultExt.isEmpty())
        dlg.setDefaultSuffix(request.defaultExt);
    if (!request.overwritePrompt)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = dlg.nameFilters();
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dlg.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.fileName.isEmpty())
        dlg.selectFile(request.fileName);
}

std::optional<QString> QtDialogService::FileDialog(const FileDialogRequest& request)
{
    QFileDialog dlg(QApplication::activeWindow());
    SetUpFileDialog(dlg, request);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return ApplyDefaultExtension(dlg.selectedFiles().first(), request.defaultExt);
}

bool QtDialogService::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

void QtDialogService::SetWaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

}  // namespace platform
