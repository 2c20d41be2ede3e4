#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

#include "platform/Dialogs.h"

// A dialog service that answers from a script. Anything shown that the test did not script fails
// the test at once (and returns the harmless answer) instead of waiting for a click.
namespace testsupport {

struct ShownMessage {
    QString prompt;
    int buttons = 0;
    QString title;
};

class ScriptedDialogs : public platform::DialogService {
public:
    // Queues the answer of the next message box; `expectContains`, when given, must occur in its text.
    void AnswerMsgBox(int answer, const QString& expectContains = QString());
    // Scripts the next RunModal of the dialog with this objectName (or class name): the action runs
    // with the loaded dialog in place of the player and usually clicks a button.
    void ScriptModal(const QString& dialogName, std::function<void(QDialog&)> action);
    // Queues the answer of the next file dialog; nullopt is a cancel.
    void AnswerFileDialog(std::optional<QString> answer);

    int MsgBox(const QString& prompt, int buttons, const QString& title) override;
    int RunModal(QDialog& dialog) override;
    std::optional<QString> FileDialog(const platform::FileDialogRequest& request) override;
    bool OpenUrl(const QUrl& url) override;
    void SetWaitCursor(bool on) override;

    // What was shown, in order.
    std::vector<ShownMessage> messages;
    std::vector<platform::FileDialogRequest> fileRequests;
    QStringList modalsShown;
    std::vector<QUrl> urlsOpened;
    int waitCursorDepth = 0;

    // True when every scripted answer was used.
    bool AllUsed() const;

private:
    struct MsgAnswer {
        int answer;
        QString expect;
    };
    std::deque<MsgAnswer> m_msgAnswers;
    std::map<QString, std::deque<std::function<void(QDialog&)>>> m_modals;
    std::deque<std::optional<QString>> m_fileAnswers;
};

// Installs a fresh ScriptedDialogs for every test and checks that no scripted answer was left over.
class DialogScriptListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override;
    void OnTestEnd(const testing::TestInfo&) override;
};

// The scripted service of the running test.
ScriptedDialogs& Script();

}  // namespace testsupport
