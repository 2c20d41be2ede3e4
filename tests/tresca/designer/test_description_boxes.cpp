// The description boxes of the Track Information tab hold what the track file keeps of them, so what the designer
// sees before saving is what the game shows.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Forms.h"
#include "platform/SeqFile.h"
#include "support/tresca/DesignerFolder.h"
#include "tresca/designer/frmMain.h"
#include "tresca/trackfiles/modTrackDesignFile.h"

using namespace tresca;

namespace {

void Type(QLineEdit* box, const QString& text) { QTest::keyClicks(box, text); }

void Paste(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

// The four texts the design file's first line holds after the value before them; the track file writes the
// same line.
QStringList SavedDescription(const TrackDesign& design, const QString& path)
{
    WriteDesignFile(design, path);
    platform::SeqReader in(path, kMaxDesignFileBytes);
    in.ReadDouble();
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << in.ReadString();
    return texts;
}

}  // namespace

TEST(DescriptionBoxes, HoldWhatTheTrackFileKeeps)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::UseDesignerFolder(dir.path()));
    frmMain& w = platform::Form<frmMain>();
    w.show();
    struct Case {
        const char* what;
        void (*enter)(QLineEdit*, const QString&);
        QString entered;
        QString kept;       // by the name, city and country boxes
        QString keptShort;  // by the short-name box, which holds the six units the game shows
    };
    const Case cases[] = {
        {"pasted with a line end", &Paste, "AB\r\nCD", "AB CD", "AB CD"},
        {"pasted with lone line ends", &Paste, "A\nB\rC", "A B C", "A B C"},
        {"typed with a quote", &Type, "A\"B", "A'B", "A'B"},
        {"pasted with a quote", &Paste, "\"AB\"", "'AB'", "'AB'"},
        {"pasted with a tab, which a quoted item keeps", &Paste, "A\tB", "A\tB", "A\tB"},
        {"pasted, seven letters", &Paste, "ASHCOMB", "ASHCOMB", "ASHCOM"},
        {"pasted, seven letters with a line end", &Paste, "ASH\r\nCOMB", "ASH COMB", "ASH CO"},
    };
    TrackDesign& d = w.Design();
    struct Box {
        QLineEdit* box;
        const QString* held;
        bool isShort;
    };
    const Box boxes[] = {{w.txtTrackName, &d.m_TrackName, false},
                         {w.txtTrackCity, &d.m_TrackCity, false},
                         {w.txtTrackCountry, &d.m_TrackCountry, false},
                         {w.txtTrackShortName, &d.m_TrackShortName, true}};
    const QString path = dir.path() + "/Tracks/Boxes.tdf";
    for (const Case& c : cases) {
        for (const Box& b : boxes) {
            SCOPED_TRACE(testing::Message() << b.box->objectName().toStdString() << ", " << c.what);
            b.box->clear();
            c.enter(b.box, c.entered);
            const std::string kept = (b.isShort ? c.keptShort : c.kept).toStdString();
            EXPECT_EQ(b.box->text().toStdString(), kept);
            EXPECT_EQ(b.held->toStdString(), kept);
        }
        const QStringList shown = {w.txtTrackName->text(), w.txtTrackCity->text(), w.txtTrackCountry->text(),
                                   w.txtTrackShortName->text()};
        EXPECT_EQ(SavedDescription(d, path).join('|').toStdString(), shown.join('|').toStdString()) << c.what;
    }
    platform::Unload<frmMain>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
