#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Some tests play both sides of something in two processes: a host and a joined player, a race saved here and
// resumed in a fresh process, a track built here and raced by the game. On a busy machine either side may be slow,
// so neither waits a fixed time for the other: each waits while the other lives and the shared work moves on, and
// gives up only when it has stood still for longer than the other side would wait itself.
namespace testsupport {

// How long a copy waits for what only the other side can move on (a race, an answer, a leaving host) before it
// gives up and says why.
constexpr int kCopyPatienceMs = 120000;
// What a side waiting on a second copy allows beyond the copy's own patience, so that the copy gives up first and
// its output tells the reason.
constexpr int kCopyGraceMs = 60000;

// Runs the event loop until `done` holds: true then. False once `alive` (when given) says the other side has gone
// and `done` still fails, or once `moving` (when given) has returned the same text for `patienceMs`; without
// `moving`, once `patienceMs` have passed.
bool WaitWhileMoving(const std::function<bool()>& done, const std::function<QString()>& moving,
                     const std::function<bool()>& alive, int patienceMs);

// A second copy of a test program, running one test of it.
class SecondCopy {
public:
    SecondCopy();
    ~SecondCopy();
    SecondCopy(const SecondCopy&) = delete;
    SecondCopy& operator=(const SecondCopy&) = delete;

    // Starts `program` (this test program when empty) on `test`, in `folder` (this program's folder when empty),
    // with the variables of `extra` added to its environment.
    testing::AssertionResult Start(const QString& test, const QProcessEnvironment& extra, const QString& program = {},
                                   const QString& folder = {});
    bool Alive() const;
    // All it has printed so far, its errors included.
    QString Output();
    // Its processor time so far: it moves on while the copy works.
    QString CpuTime() const;
    // Waits until `done` holds, as long as the copy lives; the limit runs from the last change of `moving` when
    // given. On failure the copy's output says why.
    testing::AssertionResult WaitFor(const std::function<bool()>& done, const std::function<QString()>& moving = {});
    // Waits until the copy has ended, its test run and passed. A copy that waits on nothing itself is waited for
    // while its processor time moves on (`whileWorking`); one that waits on this side ends within its own patience.
    testing::AssertionResult Passed(bool whileWorking = false);

private:
    testing::AssertionResult Failure(const QString& why);

    QProcess m_process;
    QString m_test;
    QString m_output;
};

}  // namespace testsupport
