#include "support/Unprivileged.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr uid_t kNobody = 65534;
// The copy's exit when it could not become the user: the reason has gone down the pipe.
constexpr int kCannot = 77;

// In the copy: drops every right of root's for good (its groups, then its group, then itself, which clears its
// capabilities), and looks at the folder as the user. Empty when all went well, else what failed.
std::string BecomeNobody(const QByteArray& folder)
{
    const auto failed = [](const char* what) { return std::string(what) + ": " + std::strerror(errno); };
    if (::setgroups(0, nullptr) != 0)
        return failed("setgroups");
    if (::setresgid(kNobody, kNobody, kNobody) != 0)
        return failed("setresgid to 65534");
    if (::setresuid(kNobody, kNobody, kNobody) != 0)
        return failed("setresuid to 65534");
    if (::access(folder.constData(), R_OK | W_OK | X_OK) != 0)
        return failed(("reaching " + folder).constData());
    return {};
}

}  // namespace

void AsUnprivilegedUser(const std::function<void(const QString& folder)>& body)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    const QString folder = dir.path();
    if (::geteuid() != 0) {
        body(folder);
        return;
    }
    const QByteArray native = QFile::encodeName(folder);
    if (::chown(native.constData(), kNobody, kNobody) != 0 || ::chmod(native.constData(), 0700) != 0)
        GTEST_SKIP() << "cannot hand " << folder.toStdString() << " to the user nobody: " << std::strerror(errno);
    int reason[2];
    ASSERT_EQ(::pipe(reason), 0) << std::strerror(errno);
    // What waits in the buffers would be printed twice, once by each copy.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(reason[0]);
        const std::string cannot = BecomeNobody(native);
        if (!cannot.empty()) {
            [[maybe_unused]] const ssize_t told = ::write(reason[1], cannot.data(), cannot.size());
            ::_exit(kCannot);
        }
        ::close(reason[1]);
        // Whatever happens, this copy goes no further than the case: the rest of the test is the parent's.
        try {
            body(folder);
        } catch (...) {
            ADD_FAILURE() << "the case threw an exception";
        }
        std::fflush(stdout);
        std::fflush(stderr);
        // Nothing of this copy's is cleaned up: the folder, the application and the test are the parent's.
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(reason[1]);
    if (child < 0) {
        ::close(reason[0]);
        GTEST_SKIP() << "cannot start a copy of the test to run as the user nobody: " << std::strerror(errno);
    }
    std::string why;
    char buffer[256];
    for (ssize_t n; (n = ::read(reason[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            why.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(reason[0]);
    int status = 0;
    pid_t ended;
    while ((ended = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    ASSERT_EQ(ended, child) << "lost the copy run as the user nobody: " << std::strerror(errno);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannot)
        GTEST_SKIP() << "root cannot become the user nobody here (" << why << "), and the case needs a user "
                        "without root's rights";
    if (WIFSIGNALED(status))
        ADD_FAILURE() << "the copy run as the user nobody ended on signal " << WTERMSIG(status);
    else if (const int code = WEXITSTATUS(status); code != 0)
        ADD_FAILURE() << "the case failed as the user nobody, exit " << code << " (its failures are printed above)";
}

}  // namespace testsupport
