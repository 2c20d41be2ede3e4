#include "support/SecondCopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

namespace testsupport {

bool WaitWhileMoving(const std::function<bool()>& done, const std::function<QString()>& moving,
                     const std::function<bool()>& alive, int patienceMs)
{
    // The loop sleeps until something happens: the beat wakes it to look at the clock and the other side, and a
    // loop that spun instead would take the processor the other side needs on a busy machine.
    QTimer beat;
    beat.start(50);
    QElapsedTimer still;
    still.start();
    QString last = moving ? moving() : QString();
    while (!done()) {
        if (alive && !alive()) {
            // What the other side did last may still be waiting to be taken in.
            QCoreApplication::processEvents();
            return done();
        }
        if (moving) {
            QString now = moving();
            if (now != last) {
                last = std::move(now);
                still.restart();
            }
        }
        if (still.elapsed() > patienceMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

SecondCopy::SecondCopy() { m_process.setProcessChannelMode(QProcess::MergedChannels); }

SecondCopy::~SecondCopy()
{
    // A copy left behind by a failed test must not go on playing against whatever comes next.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

testing::AssertionResult SecondCopy::Start(const QString& test, const QProcessEnvironment& extra,
                                           const QString& program, const QString& folder)
{
    m_test = test;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
    m_process.setProcessEnvironment(env);
    // An earlier test of this process may have left it in a program folder that is gone by now.
    m_process.setWorkingDirectory(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder);
    m_process.start(program.isEmpty() ? QCoreApplication::applicationFilePath() : program,
                    {"--gtest_filter=" + test});
    if (!m_process.waitForStarted(-1))
        return Failure("did not start: " + m_process.errorString());
    return testing::AssertionSuccess();
}

bool SecondCopy::Alive() const { return m_process.state() != QProcess::NotRunning; }

QString SecondCopy::Output()
{
    m_output += QString::fromLocal8Bit(m_process.readAll());
    return m_output;
}

QString SecondCopy::CpuTime() const
{
    // Fields 14 and 15 of its stat line, counted after the command name (which may hold blanks) closes.
    QFile stat(QString("/proc/%1/stat").arg(m_process.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? QString::fromLatin1(fields[11] + ' ' + fields[12]) : QString();
}

testing::AssertionResult SecondCopy::WaitFor(const std::function<bool()>& done, const std::function<QString()>& moving)
{
    if (WaitWhileMoving(done, moving, [this] { return Alive(); }, kCopyPatienceMs + kCopyGraceMs))
        return testing::AssertionSuccess();
    return Failure(Alive() ? "stood still" : "ended first");
}

testing::AssertionResult SecondCopy::Passed(bool whileWorking)
{
    const auto ended = [this] { return !Alive(); };
    const std::function<QString()> working = [this] { return CpuTime(); };
    if (!WaitWhileMoving(ended, whileWorking ? working : nullptr, nullptr, kCopyPatienceMs + kCopyGraceMs))
        return Failure("did not end");
    const QString out = Output();
    if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
        return Failure(QString("ended with code %1").arg(m_process.exitCode()));
    // A copy that found nothing to do passes too: it must have run its test.
    if (!out.contains("[       OK ] ") || out.contains("[  SKIPPED ] "))
        return Failure("did not run its test");
    return testing::AssertionSuccess();
}

testing::AssertionResult SecondCopy::Failure(const QString& why)
{
    return testing::AssertionFailure() << "the second copy (" << m_test.toStdString() << ") " << why.toStdString()
                                       << ":\n"
                                       << Output().toStdString();
}

}  // namespace testsupport
