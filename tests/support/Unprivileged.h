#pragma once

#include <QString>
#include <functional>

namespace testsupport {

// Runs `body` on a folder of its own as a user with no rights beyond a player's, so that what a player may not do
// (write a file that is read-only, say) can be tried where the tests run as root, who may do anything. Run by
// another user, `body` runs here. Run by root, it runs in a forked copy of the test that has become the user
// "nobody" (65534), on a folder handed to that user; the copy's failures are printed as they happen and fail the
// test. Where the copy cannot become that user or reach the folder, the test is skipped with the reason, so the
// caller ends its test with this call.
void AsUnprivilegedUser(const std::function<void(const QString& folder)>& body);

}  // namespace testsupport
