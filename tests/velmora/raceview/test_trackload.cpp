/*
 * Tests the Load Track chooser against a temporary tracks folder that each test fills with two
 * fixture tracks and their pictures. Each test opens the form through Form_Activate, which lists
 * the folder and previews the first track, or drives it modally through a scripted dialog handler.
 * Rows are picked with setCurrentRow followed by File1_Click, because setting the row alone fires
 * no handler. The checks cover the preview text, the fitted picture, the OK button's visibility
 * and the track globals that OK or Cancel leave behind. TearDown unloads the form so that every
 * test starts from a new one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include "velmora/engine/EngineTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/GifWriter.h"
#include "support/NotAFile.h"
#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/frmTrackLoad.h"
#include "velmora/setup/SetupControls.h"
#include "platform/RichTextBox.h"

using namespace enginetest;
using testsupport::Script;

namespace {

class TrackChooserTest : public testing::Test {
protected:
    // Oval gets a GIF that must be scaled to fit, while Stub gets only a BMP. g_TrackName is set
    // beforehand so the Cancel tests can see that it comes back unchanged.
    void SetUp() override
    {
        vdata::ResetGlobals();
        folder = dir.path() + "/";
        QFile::copy(Fixture("Oval.trk"), folder + "Oval.trk");
        QFile::copy(Fixture("Stub.trk"), folder + "Stub.trk");
        QImage wide(640, 240, QImage::Format_RGB32);  // twice as wide as the preview box, as high
        wide.fill(Qt::darkGreen);
        ASSERT_TRUE(platform::WriteGif(wide, folder + "Oval.gif"));
        QImage small(160, 240, QImage::Format_RGB32);  // only a ".bmp" for this one
        small.fill(Qt::gray);
        ASSERT_TRUE(small.save(folder + "Stub.bmp", "BMP"));
        g_TracksFolder = folder;
        g_TrackName = "Loaded Track";
    }
    // Without this unload, the next test's Open would reuse a form that still holds the old folder
    // and selection.
    void TearDown() override { platform::Unload<frmTrackLoad>(); }
    // The fixture oval under another name, with these four texts on its first line.
    void WriteOvalWithTexts(const QString& name, const QStringList& texts)
    {
        QFile oval(Fixture("Oval.trk"));
        ASSERT_TRUE(oval.open(QIODevice::ReadOnly));
        QByteArray rest = oval.readAll();
        // Only the first line is dropped: indexOf gives the position of its "\r\n", so that line
        // end stays in rest and the new header line joins on to it.
        rest.remove(0, rest.indexOf("\r\n"));
        QFile f(folder + name + ".trk");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1.05,\"" + texts.join("\",\"").toUtf8() + "\"" + rest);
        f.close();
        ASSERT_TRUE(QFile::copy(folder + "Oval.gif", folder + name + ".gif"));
    }
    // Form_Activate is called by hand because the form is never shown, and it is activation that
    // fills the lists and previews the first row.
    frmTrackLoad& Open()
    {
        frmTrackLoad& f = platform::Form<frmTrackLoad>();
        f.Form_Activate();
        return f;
    }
    QTemporaryDir dir;
    QString folder;
};

TEST_F(TrackChooserTest, PreviewsTheFirstTrackWithItsFittedPicture)
{
    frmTrackLoad& f = Open();
    EXPECT_EQ(f.windowTitle(), "Load Track");
    EXPECT_EQ(f.File1->count(), 2);
    EXPECT_EQ(f.PreviewedPath(), folder + "Oval.trk");
    EXPECT_EQ(f.rtbTrackInfo->toPlainText(),
              " Velmora Oval (OVALTR)\nLakeside\nVelmoria\nDistance: 1.05 miles\nRacing Line: 42 spaces");
    // The 640x240 picture in a 320x240 box is scaled by 320/640 = 0.5 with its aspect kept, which
    // gives 320x120.
    EXPECT_EQ(f.imgTrkGif->size(), QSize(320, 120));  // half size
    EXPECT_TRUE(f.imgTrkGif->isVisibleTo(&f));
    EXPECT_TRUE(f.cmdOK->isVisibleTo(&f));
    EXPECT_EQ(g_TracksFolder, folder);
    // Previewing chooses nothing: the selection stays "CANCEL.LOAD" until OK is pressed.
    EXPECT_EQ(g_SelectedTrackFile, "CANCEL.LOAD");

    f.File1->setCurrentRow(1);
    f.File1_Click();
    EXPECT_TRUE(f.rtbTrackInfo->toPlainText().startsWith(" Stub (ST    )\n"));
    // At 160x240 the picture already fits the box, so it is shown at its own size.
    EXPECT_EQ(f.imgTrkGif->size(), QSize(160, 240));
}

// A preview writes the track globals (the setup preview test below shows this), so after Stub is
// previewed, Cancel must still leave the loaded track's name in place.
TEST_F(TrackChooserTest, CancelLeavesTheLoadedTracksDescription)
{
    frmTrackLoad& f = Open();
    f.File1->setCurrentRow(1);
    f.File1_Click();
    f.Command4->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(g_SelectedTrackFile, "CANCEL.LOAD");
    EXPECT_EQ(g_TrackName, "Loaded Track");
}

TEST_F(TrackChooserTest, LoadTrackReturnsThePreviewedPath)
{
    // The handler is registered first and runs when RunModal below opens a dialog by that name.
    Script().ScriptModal("frmTrackLoad", [](QDialog& d) {
        auto& f = static_cast<frmTrackLoad&>(d);
        f.Form_Activate();
        f.cmdOK->click();
    });
    platform::Dialogs().RunModal(platform::Form<frmTrackLoad>());
    EXPECT_EQ(g_SelectedTrackFile, folder + "Oval.trk");
    EXPECT_EQ(g_TrackName, "Velmora Oval");
    EXPECT_EQ(g_TrackShortName, "OVALTR");
}

TEST_F(TrackChooserTest, FailedPreviewIsReportedAndTheTrackCannotBeChosen)
{
    QFile::remove(folder + "Oval.gif");
    // The scripted box expects a message that names the missing picture and answers it with OK.
    Script().AnswerMsgBox(platform::vbOK, folder + "Oval.gif");
    frmTrackLoad& f = Open();
    EXPECT_TRUE(g_LoadError);
    EXPECT_FALSE(f.cmdOK->isVisibleTo(&f));
    EXPECT_EQ(g_TracksFolder, folder);  // unchanged, so the same folder opens next time
    // The player can still pick another track.
    f.File1->setCurrentRow(1);
    f.File1_Click();
    EXPECT_FALSE(g_LoadError);
    EXPECT_TRUE(f.cmdOK->isVisibleTo(&f));

    QFile bad(folder + "Bad.trk");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("1.0,\"Bad\"\r\n");
    bad.close();
    // Dir1_Change re-reads the folder so that the new Bad.trk is listed. Its header holds only a
    // version and a name, so its preview fails.
    f.Dir1_Change();
    f.File1->setCurrentRow(0);  // Bad.trk sorts first
    Script().AnswerMsgBox(platform::vbOK, folder + "Bad.trk");
    f.File1_Click();
    EXPECT_TRUE(g_LoadError);
    EXPECT_FALSE(f.cmdOK->isVisibleTo(&f));
}

// A track picture that is a FIFO or a device, or a link to one, is refused at once as a missing picture is.
TEST_F(TrackChooserTest, APictureThatIsNotAFileIsRefusedAtOnce)
{
    const testsupport::NotFiles things("Oval.gif");
    for (const auto& thing : things.All()) {
        SCOPED_TRACE(thing.what);
        const testsupport::NotAFile picture = things.Put(thing, folder + "Oval.gif");
        Script().AnswerMsgBox(platform::vbOK, folder + "Oval.gif");
        // Each kind of non-file stands in for the picture in turn, and opening the form must
        // return promptly instead of waiting on it.
        testsupport::FinishesPromptly([&] { Open(); }, {things.Fifo(), picture.path});
        EXPECT_TRUE(g_LoadError);
        EXPECT_TRUE(testsupport::NotFiles::Unchanged(picture));
        // The form is unloaded so that the next kind is met by a fresh Form_Activate.
        platform::Unload<frmTrackLoad>();
    }
}

// The track builder's description boxes hold at most 32767 characters each; a longer text is no track of its
// making, and the preview shows the start of a long one, so that a click on it answers at once.
TEST_F(TrackChooserTest, HeaderTextsAsLongAsTheBuilderWritesArePreviewedLongerOnesRefused)
{
    const QString longest(32767, 'x');
    WriteOvalWithTexts("A Longest", {longest, longest, longest, longest});
    frmTrackLoad& f = Open();
    ASSERT_EQ(f.PreviewedPath(), folder + "A Longest.trk");
    EXPECT_FALSE(g_LoadError);
    EXPECT_TRUE(f.cmdOK->isVisibleTo(&f));
    // Each long text is cut to 256 characters plus an ellipsis, while the short name is cut to six
    // characters, shown as "xxxxxx".
    const QString shown = QString(256, 'x') + QChar(0x2026);
    EXPECT_EQ(f.rtbTrackInfo->toPlainText(), " " + shown + " (xxxxxx)\n" + shown + "\n" + shown +
                                                 "\nDistance: 1.05 miles\nRacing Line: 42 spaces");
    f.cmdOK_Click();
    EXPECT_EQ(g_TrackName, longest);  // only the preview is cut
    EXPECT_EQ(g_TrackCountry, longest);
    EXPECT_TRUE(LoadTrackModel(folder + "A Longest.trk"));

    // Each of the four header texts in turn is made 32768 characters long, one over the limit,
    // while the other three stay short.
    for (int over = 0; over < 4; ++over) {
        SCOPED_TRACE(over);
        QStringList texts = {"Name", "City", "Country", "SHORT"};
        texts[over] = QString(32768, 'y');
        WriteOvalWithTexts("B Over", texts);
        f.Dir1_Change();
        // Row 1 because "A Longest" sorts before "B Over".
        f.File1->setCurrentRow(1);
        Script().AnswerMsgBox(platform::vbOK, "File  ' " + folder + "B Over.trk '  is missing or corrupt.");
        f.File1_Click();
        EXPECT_TRUE(g_LoadError);
        EXPECT_FALSE(f.cmdOK->isVisibleTo(&f));
        // LoadTrackModel refuses the same file and reports it with its own message.
        Script().AnswerMsgBox(platform::vbOK, "B Over.trk");
        EXPECT_FALSE(LoadTrackModel(folder + "B Over.trk"));
        // Both files are removed so that the next pass writes its header into a fresh file.
        QFile::remove(folder + "B Over.trk");
        QFile::remove(folder + "B Over.gif");
    }
}

TEST(TrackSetupPreview, ShowsTheStartOfLongTextsAndKeepsThemWhole)
{
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QChar more(0x2026);
    struct Case {
        QString text;
        QString shown;
    };
    // Exactly 256 characters get no mark. In the third case the cut at 256 ends in six blanks,
    // which are dropped before the mark. In the fourth, the emoji takes two UTF-16 units, so
    // cutting at 256 would split it, and the cut falls after 255.
    const Case cases[] = {
        {QString(256, 'n'), QString(256, 'n')},
        {QString(32767, 'n'), QString(256, 'n') + more},
        {QString(250, 'n') + "      Ring", QString(250, 'n') + more},  // no blank before the mark
        {QString(255, 'n') + smile, QString(255, 'n') + more},          // nor half a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        vdata::ResetGlobals();
        const TrackHeader header{2.5, c.text, "Lakeside", c.text, "LONGTR", 0};
        platform::RichTextBox box;
        ShowTrackPreview(&box, header);
        EXPECT_EQ(box.toPlainText(), " " + c.shown + "\nLakeside\n" + c.shown + "\nDistance: 2.5 miles");
        EXPECT_EQ(g_TrackName, c.text);
        EXPECT_EQ(g_TrackCountry, c.text);
    }
}

// With no tracks there is no preview, and Cancel still leaves the cancel marker.
TEST_F(TrackChooserTest, EmptyFolderPreviewsNothing)
{
    QTemporaryDir empty;
    g_TracksFolder = empty.path() + "/";
    frmTrackLoad& f = Open();
    EXPECT_EQ(f.File1->count(), 0);
    EXPECT_EQ(f.rtbTrackInfo->toPlainText(), "");
    f.Command4_Click();
    EXPECT_EQ(g_SelectedTrackFile, "CANCEL.LOAD");
}

TEST_F(TrackChooserTest, FolderListMovesUpAndDown)
{
    QDir(folder).mkdir("More");
    QFile::copy(Fixture("Trailer.TRK"), folder + "More/Trailer.TRK");
    frmTrackLoad& f = Open();
    // The list shows the folder the player is in: every folder from the drive down to it, the current one
    // selected, then its sub-folders, each a level further in.
    const QStringList parts = QDir::cleanPath(folder).split('/', Qt::SkipEmptyParts);
    // The list holds the root, one item per path part, and the single sub-folder. For /tmp/abc/
    // that is "/", "tmp", "abc", "More": parts.size() + 2 = 4 items, with "abc" current at row 2.
    ASSERT_EQ(f.Dir1->count(), parts.size() + 2);
    EXPECT_EQ(f.Dir1->item(0)->text(), "/");
    EXPECT_EQ(f.Dir1->currentItem()->text().trimmed(), parts.last());
    EXPECT_EQ(f.Dir1->currentRow(), parts.size());
    const auto items = f.Dir1->findItems("More", Qt::MatchEndsWith);
    ASSERT_EQ(items.size(), 1);
    // Each level is indented three blanks. More sits at level parts.size() + 1, which is nine
    // blanks for /tmp/abc/.
    EXPECT_TRUE(items[0]->text().startsWith(QString(3 * (parts.size() + 1), ' ')));
    emit f.Dir1->itemDoubleClicked(items[0]);
    EXPECT_EQ(f.DirPath(), folder + "More/");
    EXPECT_EQ(f.File1->count(), 1);  // the upper-case extension is listed too
    // Row parts.size() - 1 is the current folder's parent.
    emit f.Dir1->itemDoubleClicked(f.Dir1->item(parts.size() - 1));  // one level up
    EXPECT_EQ(f.DirPath(), QDir::cleanPath(folder + "..") + "/");
    emit f.Dir1->itemDoubleClicked(f.Dir1->findItems(parts.last(), Qt::MatchEndsWith)[0]);
    EXPECT_EQ(f.DirPath(), folder);
}

}  // namespace
