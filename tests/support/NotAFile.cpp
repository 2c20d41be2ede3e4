/*
 * Builds things that are not regular files and runs work that might block on them. NotFiles makes
 * a FIFO in a private temporary folder, plus links to that FIFO and to a zero device and a null
 * device. Put recreates one of these at another path, and Unchanged checks it afterwards.
 * FinishesPromptly runs the work on the calling thread while a second thread waits for it. Past
 * the deadline, that thread keeps opening each FIFO at both ends until the work returns, and the
 * test is then failed.
 */
#include "support/NotAFile.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

// Converts to the local file-name encoding that the POSIX calls below expect.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

bool MakeNode(const QString& path, unsigned minor)
{
    // Makes a character device readable and writable by the owner only; mknod fails without
    // privilege, and false lets Device fall back to the system's node.
    return ::mknod(Native(path).constData(), S_IFCHR | 0600, makedev(1, minor)) == 0;
}

// The node of a device of this folder, else the system's own: the minor numbers of /dev/null and /dev/zero.
QString Device(const QString& folder, const char* name, unsigned minor)
{
    const QString node = folder + "/" + name + ".device";
    return MakeNode(node, minor) ? node : QString("/dev/") + name;
}

}  // namespace

bool MakeNullDevice(const QString& path) { return MakeNode(path, 3); }

NotFiles::NotFiles(const QString& name)
{
    const QString folder = m_dir.path();
    m_fifo = folder + "/fifo " + name;
    ::mkfifo(Native(m_fifo).constData(), 0600);
    const QString zero = Device(folder, "zero", 5), null = Device(folder, "null", 3);
    QFile::link(m_fifo, folder + "/linked fifo " + name);
    QFile::link(zero, folder + "/zero " + name);
    QFile::link(null, folder + "/null " + name);
    // Only the FIFO entry sets link to false; the others keep the default true, so Put copies them
    // as links and Unchanged expects a symlink.
    m_all = {{"a FIFO", m_fifo, false},
             {"a link to a FIFO", folder + "/linked fifo " + name},
             {"a link to a device that reads as zeros", folder + "/zero " + name},
             {"a link to a device that reads as nothing", folder + "/null " + name}};
}

NotAFile NotFiles::Put(const NotAFile& thing, const QString& path) const
{
    // Clears the path first, since both the link and mkfifo fail when something already stands
    // there.
    QFile::remove(path);
    // The new link points where the original link leads, not at the original link itself.
    if (thing.link)
        QFile::link(QFileInfo(thing.path).symLinkTarget(), path);
    else
        ::mkfifo(Native(path).constData(), 0600);
    return {thing.what, path, thing.link};
}

bool NotFiles::Unchanged(const NotAFile& thing)
{
    struct stat target {};
    // stat follows links, so for a link this tests the target; a dangling or missing path counts
    // as changed.
    if (::stat(Native(thing.path).constData(), &target) != 0)
        return false;
    if (!thing.link)
        return !QFileInfo(thing.path).isSymLink() && S_ISFIFO(target.st_mode);
    return QFileInfo(thing.path).isSymLink() && (S_ISFIFO(target.st_mode) || S_ISCHR(target.st_mode));
}

void FinishesPromptly(const std::function<void()>& work, const QStringList& fifos, std::chrono::seconds deadline)
{
    // Once let go, a write into the FIFO whose reader has gone must fail, not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> waited{false};
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> held(lock);
        // With the predicate, true means the work ended before the deadline, and the watchdog
        // leaves without touching any FIFO.
        if (ended.wait_for(held, deadline, [&] { return done; }))
            return;
        waited = true;
        // Opened for reading and writing, a FIFO waits for nobody, and is both ends for whoever waits on it.
        while (!done) {
            // Releases the lock while opening, so the main thread can set done meanwhile;
            // O_NONBLOCK keeps this open from waiting itself.
            held.unlock();
            for (const QString& fifo : fifos)
                ::close(::open(Native(fifo).constData(), O_RDWR | O_NONBLOCK));
            held.lock();
            ended.wait_for(held, std::chrono::milliseconds(100), [&] { return done; });
        }
    });
    work();
    {
        const std::lock_guard<std::mutex> held(lock);
        // Setting done under the lock means the watchdog cannot check the predicate and then miss
        // the notification.
        done = true;
    }
    ended.notify_all();
    // The join comes before reading waited, so the watchdog's last write is seen.
    watchdog.join();
    if (waited)
        ADD_FAILURE() << "waited on the FIFO past " << deadline.count() << " s";
}

}  // namespace testsupport
