/*
 * Tests the platform runtime layer: forms made once on first use and freed by deferred deletion,
 * seeded and queued random numbers, a Sleep that keeps events running, file-dialog filter and
 * extension handling, and scripted dialogs. The scripted dialogs answer from a queue shared
 * through Script(), and a window with no scripted answer becomes a nonfatal test failure rather
 * than a blocked test. The static unload counter on the probe form is shared by every instance.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "platform/Timing.h"
#include "support/ScriptedDialogs.h"

using namespace platform;
using testsupport::Script;

namespace {

class frmProbe : public QDialog {
public:
    frmProbe() { setObjectName("frmProbe"); }
    void Form_Load() { ++loads; }
    void Form_Unload() { ++unloads; }
    int loads = 0;
    // Static so the count outlives each deleted instance; the expected value of 1 assumes no other
    // test unloads this form.
    static inline int unloads = 0;
};

}  // namespace

TEST(Forms, OneInstanceCreatedOnFirstUseAndDestroyedLater)
{
    EXPECT_FALSE(IsLoaded<frmProbe>());
    EXPECT_FALSE(IsLoaded<frmProbe>());  // asking never creates it
    frmProbe& a = Form<frmProbe>();
    frmProbe& b = Form<frmProbe>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.loads, 1);
    QPointer<frmProbe> watch(&a);
    Unload<frmProbe>();
    EXPECT_FALSE(IsLoaded<frmProbe>());
    EXPECT_EQ(frmProbe::unloads, 1);
    EXPECT_FALSE(watch.isNull());  // still alive while the running handler finishes
    // Unload only schedules deletion; sending the posted DeferredDelete events runs it here
    // without an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(Form<frmProbe>().loads, 1);  // a fresh instance loads again
    Unload<frmProbe>();
    // Frees the second instance so no form outlives the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Random, SeededAndQueued)
{
    Randomize(42);
    std::vector<double> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Rnd());
    Randomize(42);
    for (double v : first)
        EXPECT_EQ(Rnd(), v);
    for (int i = 0; i < 10000; ++i) {
        const int die = RandomInt(6);
        ASSERT_GE(die, 1);
        ASSERT_LE(die, 6);
    }
    // Queued values are used before the generator: 0.0 gives 1 and 0.999 gives 6 (0.999 × 6 =
    // 5.994, floor 5, plus 1).
    QueueRnd({0.0, 0.999, 0.5});
    EXPECT_EQ(RandomInt(6), 1);
    EXPECT_EQ(RandomInt(6), 6);
    EXPECT_EQ(Rnd(), 0.5);
    EXPECT_EQ(QueuedRndCount(), 0);
}

TEST(Timing, SleepKeepsEventsRunningAndZeroCostsNothing)
{
    bool fired = false;
    QTimer::singleShot(5, [&] { fired = true; });
    QElapsedTimer t;
    t.start();
    Sleep(40);
    EXPECT_GE(t.elapsed(), 40);
    EXPECT_TRUE(fired);
    t.restart();
    for (int i = 0; i < 1000; ++i)
        Sleep(0);
    // A thousand zero sleeps under 20 ms show that Sleep(0) returns without waiting.
    EXPECT_LT(t.elapsed(), 20);
}

TEST(Dialogs, FiltersAndDefaultExtension)
{
    EXPECT_EQ(ConvertFilter("Track Files (*.trk)|*.trk|All Files (*.*)|*.*"), "Track Files (*.trk);;All Files (*.*)");
    // A label with no pattern gets one built from its ';'-separated patterns, joined by spaces.
    EXPECT_EQ(ConvertFilter("Pictures|*.gif;*.bmp"), "Pictures (*.gif *.bmp)");
    EXPECT_EQ(ApplyDefaultExtension("/t/Oval", "trk"), "/t/Oval.trk");
    // An extension already there, in any case, is kept.
    EXPECT_EQ(ApplyDefaultExtension("/t/Oval.TRK", "trk"), "/t/Oval.TRK");
    // A dot in a folder name is not an extension, and a leading dot in the default is not doubled.
    EXPECT_EQ(ApplyDefaultExtension("/t.d/Oval", ".trk"), "/t.d/Oval.trk");
}

TEST(ScriptedDialogs, AnswersFromTheScript)
{
    Script().AnswerMsgBox(vbYes, "Quit");
    EXPECT_EQ(MsgBox("Quit the race?", vbYesNo + vbQuestion, "Velmora 2007"), vbYes);

    Script().AnswerFileDialog(QString("/tmp/x"));
    // Answers are used in order: the first call gets /tmp/x with the default extension added, the
    // second a cancel.
    Script().AnswerFileDialog(std::nullopt);
    FileDialogRequest req;
    req.defaultExt = "rst";
    EXPECT_EQ(Dialogs().FileDialog(req), QString("/tmp/x.rst"));
    EXPECT_EQ(Dialogs().FileDialog(req), std::nullopt);

    QDialog dlg;
    dlg.setObjectName("frmPick");
    Script().ScriptModal("frmPick", [](QDialog& d) { d.accept(); });
    EXPECT_EQ(Dialogs().RunModal(dlg), QDialog::Accepted);
    EXPECT_EQ(Script().modalsShown, QStringList{"frmPick"});

    { WaitCursor busy; EXPECT_EQ(Script().waitCursorDepth, 1); }
    EXPECT_EQ(Script().waitCursorDepth, 0);
}

TEST(ScriptedDialogs, UnscriptedWindowsFailInsteadOfBlocking)
{
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(MsgBox("Surprise", vbYesNo), vbNo), "unexpected message box");
    QDialog dlg;
    dlg.setObjectName("frmNobodyAsked");
    EXPECT_NONFATAL_FAILURE(Dialogs().RunModal(dlg), "unexpected modal dialog");
    EXPECT_NONFATAL_FAILURE(Dialogs().FileDialog(FileDialogRequest{}), "unexpected file dialog");
}
