// Tresca's status bar names the design file last saved or loaded by its whole path: a path longer than its panel
// ends in "…" with the whole path as the panel's tip, and never makes the window wider.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "platform/Forms.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/designer/frmMain.h"

using namespace tresca;

TEST(TrescaStatusBar, ALongDesignFileNameNeverWidensTheWindow)
{
    QTemporaryDir dir;
    ResetTrescaGlobals();
    g_AppFolder = dir.path() + "/";
    QDir().mkpath(g_AppFolder + "Tracks");
    ASSERT_TRUE(QFile::link(QString(VT_PROGRAM_DIR) + "/Track Pieces", g_AppFolder + "Track Pieces"));
    frmMain& w = platform::Form<frmMain>();
    w.show();
    QCoreApplication::processEvents();
    const QSize before = w.size();
    const auto widths = [&w] {
        QList<int> out;
        for (int i = 1; i <= 4; ++i)
            out << w.StatusPanel[static_cast<size_t>(i)]->width();
        return out;
    };
    const QList<int> panelsBefore = widths();

    // A name as long as a file's name can be: the whole path is wider than the screen, so a panel that asked for
    // its whole text would have to widen the window.
    const QString name = QString("Grand Prix of the Northern Hemisphere ").repeated(7).left(250);
    const QString path = g_AppFolder + "Tracks/" + name + ".tdf";
    testsupport::Script().AnswerFileDialog(path);
    w.mnuSaveTDF->trigger();
    ASSERT_TRUE(QFile::exists(path));
    QLabel* panel = w.StatusPanel[1];
    const QString text = "  Last Design File Saved: " + path + "  ";
    EXPECT_EQ(panel->text(), text);
    ASSERT_GT(panel->fontMetrics().horizontalAdvance(text), 1366);
    QCoreApplication::processEvents();
    testsupport::TourShot("designer status bar of a long design file name", &w);
    EXPECT_EQ(w.size(), before);
    // The bar shares its width among its panels as before: the long name takes no room from the others.
    EXPECT_EQ(widths(), panelsBefore);
    EXPECT_LE(w.minimumSizeHint().width(), 1366);
    w.grab();
    EXPECT_EQ(panel->toolTip(), text);

    platform::Unload<frmMain>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
