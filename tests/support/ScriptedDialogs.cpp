/*
 * Stands in for the platform dialog service during tests with one global ScriptedDialogs per test.
 * The listener installs it at each test's start, then checks and removes it at the end, and
 * Script() creates one if none is installed. Tests queue answers in three first-in-first-out
 * queues (message boxes, modal dialogs per name, file dialogs); each call the program makes
 * records what it showed and takes the next answer. When the tour is active, a message box or file
 * dialog is built and posed for a photograph before it is answered, and RunModal poses the real
 * dialog.
 */
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <memory>

#include "support/TourCamera.h"

namespace testsupport {

namespace {
std::unique_ptr<ScriptedDialogs> g_script;
}

ScriptedDialogs& Script()
{
    if (!g_script) {
        g_script = std::make_unique<ScriptedDialogs>();
        platform::SetDialogService(g_script.get());
    }
    return *g_script;
}

void DialogScriptListener::OnTestStart(const testing::TestInfo&)
{
    g_script = std::make_unique<ScriptedDialogs>();
    platform::SetDialogService(g_script.get());
}

void DialogScriptListener::OnTestEnd(const testing::TestInfo&)
{
    if (g_script && !g_script->AllUsed())
        ADD_FAILURE() << "scripted dialog answers were left unused";
    // The service is cleared before the object is freed, so nothing reaches a deleted service
    // between the two steps.
    platform::SetDialogService(nullptr);
    g_script.reset();
}

void ScriptedDialogs::AnswerMsgBox(int answer, const QString& expectContains)
{
    m_msgAnswers.push_back({answer, expectContains});
}

void ScriptedDialogs::ScriptModal(const QString& dialogName, std::function<void(QDialog&)> action)
{
    m_modals[dialogName].push_back(std::move(action));
}

void ScriptedDialogs::AnswerFileDialog(std::optional<QString> answer) { m_fileAnswers.push_back(std::move(answer)); }

bool ScriptedDialogs::AllUsed() const
{
    if (!m_msgAnswers.empty() || !m_fileAnswers.empty())
        return false;
    for (const auto& [name, actions] : m_modals)
        if (!actions.empty())
            return false;
    return true;
}

int ScriptedDialogs::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    // Recorded before answering, so an unexpected box still appears in `messages`.
    messages.push_back({prompt, buttons, title});
    if (TourActive()) {
        QMessageBox box(QApplication::activeWindow());
        platform::SetUpMessageBox(box, prompt, buttons, title);
        // Named by its opening words, paths left out, so each message is photographed once.
        QStringList words;
        // For example, "Cannot write /tmp/a.vlm to disk now" is named "message Cannot write to
        // disk now".
        for (const QString& w : prompt.split(' ', Qt::SkipEmptyParts))
            if (!w.contains('/') && words.size() < 5)
                words << w;
        ShowForTour(box, "message " + words.join(' '));
    }
    if (m_msgAnswers.empty()) {
        ADD_FAILURE() << "unexpected message box: " << prompt.toStdString();
        // The harmless way out: Cancel where offered, otherwise No, otherwise OK.
        switch (buttons & 0x7) {
        case platform::vbOKCancel:
        case platform::vbYesNoCancel:
        case platform::vbRetryCancel: return platform::vbCancel;
        case platform::vbYesNo: return platform::vbNo;
        case platform::vbAbortRetryIgnore: return platform::vbAbort;
        default: return platform::vbOK;
        }
    }
    const MsgAnswer a = m_msgAnswers.front();
    // The answer is used up even when its expected text is missing, so later answers keep their
    // order.
    m_msgAnswers.pop_front();
    if (!a.expect.isEmpty()) {
        EXPECT_TRUE(prompt.contains(a.expect))
            << "message box '" << prompt.toStdString() << "' lacks '" << a.expect.toStdString() << "'";
    }
    return a.answer;
}

int ScriptedDialogs::RunModal(QDialog& dialog)
{
    QString name = dialog.objectName();
    // An unnamed dialog is looked up by its class name, the same key ScriptModal must then be
    // given.
    if (name.isEmpty())
        name = dialog.metaObject()->className();
    modalsShown << name;
    auto it = m_modals.find(name);
    if (it == m_modals.end() || it->second.empty()) {
        ADD_FAILURE() << "unexpected modal dialog: " << name.toStdString();
        dialog.reject();
        return dialog.result();
    }
    auto action = std::move(it->second.front());
    it->second.pop_front();
    // Starting from Rejected, an action that closes the dialog without choosing yields Rejected.
    dialog.setResult(QDialog::Rejected);
    ShowForTour(dialog, name);
    // The action may close a window that takes the dialog with it (a failed start unloads the race window).
    QPointer<QDialog> alive(&dialog);
    action(dialog);
    if (!alive)
        return QDialog::Rejected;
    // Hidden so no scripted dialog stays on screen after its answer.
    if (dialog.isVisible())
        dialog.hide();
    return dialog.result();
}

std::optional<QString> ScriptedDialogs::FileDialog(const platform::FileDialogRequest& request)
{
    fileRequests.push_back(request);
    if (TourActive()) {
        QFileDialog box(QApplication::activeWindow());
        box.setOption(QFileDialog::DontUseNativeDialog);
        platform::SetUpFileDialog(box, request);
        platform::PlaceFileDialog(box, QApplication::activeWindow());
        ShowForTour(box, "file " + request.title);
    }
    if (m_fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
        return std::nullopt;
    }
    auto a = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    // Only a chosen path gets the request's default extension; a cancel stays nullopt.
    if (a)
        return platform::ApplyDefaultExtension(*a, request.defaultExt);
    return a;
}

bool ScriptedDialogs::OpenUrl(const QUrl& url)
{
    urlsOpened.push_back(url);
    return true;
}

// Balanced on and off calls bring the depth back to zero.
void ScriptedDialogs::SetWaitCursor(bool on) { waitCursorDepth += on ? 1 : -1; }

}  // namespace testsupport
