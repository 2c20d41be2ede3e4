/*
 * Tests RichTextBox and the RTF reader and writer together. A sample is built the way the windows
 * build a report: each selection-format setter applies to the next SetSelText. The writer's exact
 * output is checked, and so is the reader's round trip back to the same runs. A hand-written
 * document is read, and malformed input must not stop the reader. The tests also cover insertion
 * at the caret, saving and loading files within a size limit, and the classic colour table.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/RichTextBox.h"
#include "platform/Rtf.h"

using namespace platform;

namespace {

// A small report in the way the windows build one: base font, then formatted pieces at the caret.
void FillSample(RichTextBox& box)
{
    // Both the RTF and the plain text are cleared, so the runs are only the pieces added below.
    box.SetTextRTF("");
    box.SetText("");
    box.SetFontName("Courier New");
    box.SetSelBold(true);
    box.SetSelFontSize(10);
    box.SetSelText("Bold");
    box.SetSelBold(false);
    box.SetSelUnderline(true);
    box.SetSelFontSize(8.5);
    box.SetSelColor(QBColor(1));
    box.SetSelText("\tunder");
    box.SetSelUnderline(false);
    box.SetSelFontSize(10);
    box.SetSelColor(QBColor(0));
    box.SetSelText("\r\nTwo {x}\\ ");
    // Both characters join the previous piece's format, so they merge with it into one run.
    box.SetSelText(QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"));  // é (Latin-1) and € (beyond it)
}

}  // namespace

TEST(RichText, WriterOutputIsExact)
{
    RichTextBox box;
    FillSample(box);
    ASSERT_EQ(box.Runs().size(), 3u);  // the last two pieces share a format and merge
    EXPECT_EQ(box.TextRTF(),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Courier New;}}\r\n"
              "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
              "\\pard\\f0\\fs20\\cf1\\b Bold\\fs17\\cf2\\b0\\ul \\tab under\\fs20\\cf1\\ulnone "
              "\\par\r\nTwo \\{x\\}\\\\ \\'e9\\u8364?}");
    EXPECT_EQ(box.Text(), QString::fromUtf8("Bold\tunder\r\nTwo {x}\\ \xC3\xA9\xE2\x82\xAC"));
}

TEST(RichText, ReaderReadsBackWhatTheWriterWrites)
{
    RichTextBox box;
    FillSample(box);
    // The writer's output shown above is plain ASCII, so toLatin1 loses nothing.
    const auto runs = ReadRtf(box.TextRTF().toLatin1());
    ASSERT_TRUE(runs.has_value());
    EXPECT_EQ(*runs, box.Runs());
    // 8.5 points survives the trip through \fs17, because 17 half points is exactly 8.5 points.
    EXPECT_EQ((*runs)[1].fontSize, 8.5);
    EXPECT_EQ((*runs)[1].color, QColor(0, 0, 128));
}

TEST(RichText, ReaderOnHandWrittenAgreement)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2 Times New Roman;}{\\f1\\fswiss Arial;}}\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\n"
        "{\\*\\generator Some Writer 1.0;}{\\info{\\title Hidden}}\\viewkind4\\uc1\\pard\\lang1033\n"
        "\\f1\\fs24\\b LICENSE\\b0\\par\n"
        "\\fs17 You \\ul must\\ulnone  agree\\tab to \\cf1 this\\cf0 .\\par\n"
        "{\\f0 Caf\\'e9 \\u8220\\'93x\\u8221\\'94}\\par\n"
        "}";
    const auto runs = ReadRtf(rtf);
    ASSERT_TRUE(runs.has_value());
    QString text;
    for (const RtfRun& r : *runs)
        text += r.text;
    // Each \par reads back as \r\n, and the skipped title "Hidden" does not appear.
    EXPECT_EQ(text, QString::fromUtf8("LICENSE\r\nYou must agree\tto this.\r\nCaf\xC3\xA9 \xE2\x80\x9Cx\xE2\x80\x9D\r\n"));
    // A missing piece yields a placeholder run, so its checks fail instead of reading past the
    // end.
    auto run = [&](const QString& t) {
        const auto it = std::find_if(runs->begin(), runs->end(), [&](const RtfRun& r) { return r.text == t; });
        return it != runs->end() ? *it : RtfRun{"(missing)"};
    };
    EXPECT_TRUE(run("LICENSE").bold);
    EXPECT_EQ(run("LICENSE").fontName, "Arial");
    // \fs24 is 24 half points, which is 12 points.
    EXPECT_EQ(run("LICENSE").fontSize, 12);
    EXPECT_TRUE(run("must").underline);
    EXPECT_EQ(run("must").fontSize, 8.5);
    EXPECT_EQ(run(" agree\tto ").fontSize, 8.5);  // underline off again, same size
    EXPECT_EQ(run("this").color, QColor(255, 0, 0));
    // Once the {\f0 ...} group closes, the font returns to f1, so the final \par is in Arial.
    EXPECT_EQ(runs->back().fontName, "Arial");  // the group's font ends with the group
    EXPECT_EQ((*runs)[runs->size() - 2].fontName, "Times New Roman");
}

TEST(RichText, ReaderSurvivesBadInput)
{
    // Input without an {\rtf header is refused. Each bad case below starts with one and must still
    // give a value: unbalanced groups, cut-off escapes, huge numbers, colour indexes outside the
    // table, 100000 nested groups and a 1000-letter control word.
    EXPECT_FALSE(ReadRtf("plain text").has_value());
    const QByteArray cases[] = {
        "{\\rtf1", "{\\rtf1 }}}}} text", "{\\rtf1 \\", "{\\rtf1 \\'", "{\\rtf1 \\'zz", "{\\rtf1 \\u",
        "{\\rtf1 \\u-99999999999999\\fs999999999999 x", "{\\rtf1{\\colortbl\\red999;}\\cf5 x\\cf-3 y}",
        "{\\rtf1 \\uc5\\u65 \\'41", QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x",
        QByteArray("{\\rtf1 \\") + QByteArray(1000, 'a') + "1 z}"};
    for (const QByteArray& bad : cases)
        EXPECT_TRUE(ReadRtf(bad).has_value()) << bad.left(40).toStdString();
}

TEST(RichText, BoxInsertsAtCaretAndShowsTheContent)
{
    RichTextBox box;
    box.SetFontName("Courier New");
    box.SetSelText("Hello world\r\nLine 2");
    // The caret is placed at 6, just after "Hello ".
    box.SetSelStart(6);
    box.SetSelBold(true);
    box.SetSelText("big ");
    EXPECT_EQ(box.Text(), "Hello big world\r\nLine 2");
    // The caret moves past the inserted text: 6 plus the 4 letters of "big " gives 10.
    EXPECT_EQ(box.SelStart(), 10);
    box.SetSelBold(false);
    box.SetSelText("x");
    EXPECT_EQ(box.Text(), "Hello big xworld\r\nLine 2");
    // The runs are "Hello ", "big " and "xworld\r\nLine 2", because the plain "x" merges with the
    // plain text after it.
    ASSERT_EQ(box.Runs().size(), 3u);

    // The shown document holds a single newline where Text() keeps \r\n.
    EXPECT_EQ(box.toPlainText(), "Hello big xworld\nLine 2");
    EXPECT_TRUE(box.isReadOnly());
    QTextCursor c(box.document());
    // Position 8 falls inside "big" (6 to 9), which was inserted bold.
    c.setPosition(8);  // inside "big"
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList(), QStringList{"Courier New"});

    box.SetText(" ");
    EXPECT_EQ(box.Text(), " ");
    EXPECT_EQ(box.toPlainText(), " ");
    box.SetTextRTF("");
    EXPECT_EQ(box.Text(), "");
}

TEST(RichText, SaveAndLoadFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Box.rtf");
    RichTextBox box;
    FillSample(box);
    ASSERT_TRUE(box.SaveFile(path));

    RichTextBox other;
    ASSERT_TRUE(other.LoadFile(path));
    EXPECT_EQ(other.Runs(), box.Runs());

    // Loading fails for a missing file and for a folder.
    EXPECT_FALSE(other.LoadFile(dir.filePath("missing.rtf")));
    EXPECT_FALSE(other.LoadFile(dir.path()));  // a folder
    // What is no file at all is not read.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.rtf")));
    EXPECT_FALSE(other.LoadFile(dir.filePath("zero.rtf")));
    EXPECT_EQ(other.Runs(), box.Runs());        // a failed load keeps what was shown
    EXPECT_FALSE(box.SaveFile(dir.filePath("no/such/folder/x.rtf")));
}

// A box loads the agreement the program ships, about 1 KB: a well-formed document of a mebibyte loads, one byte more
// is refused by its size and keeps what was shown.
TEST(RichText, ADocumentLargerThanABoxLoadsIsNotRead)
{
    // The limit is one mebibyte, 1048576 bytes.
    constexpr qsizetype kLargest = qsizetype(1) << 20;
    QTemporaryDir dir;
    RichTextBox box;
    FillSample(box);
    const QByteArray sample = box.TextRTF().toLatin1();
    ASSERT_TRUE(sample.endsWith('}'));
    // The sample's last words, lengthened with letters to the size wanted.
    const auto document = [&sample](qsizetype size) {
        QByteArray bytes = sample;
        return bytes.insert(bytes.size() - 1, QByteArray(size - bytes.size(), 'x'));
    };
    const auto put = [&dir](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return f.fileName();
    };

    RichTextBox other;
    ASSERT_TRUE(other.LoadFile(put("largest.rtf", document(kLargest))));
    // The added letters extend the sample's last run, so they follow the sample's own text.
    EXPECT_EQ(other.Text(), box.Text() + QString(kLargest - sample.size(), 'x'));

    other.SetText("shown");
    const QByteArray larger = document(kLargest + 1);
    // The reader accepts these bytes, so the failure below comes from LoadFile's size limit alone.
    ASSERT_TRUE(ReadRtf(larger).has_value());  // refused for its size alone
    EXPECT_FALSE(other.LoadFile(put("larger.rtf", larger)));
    EXPECT_EQ(other.Text(), "shown");
}

TEST(RichText, ClassicPalette)
{
    EXPECT_EQ(QBColor(0), QColor(0, 0, 0));
    EXPECT_EQ(QBColor(1), QColor(0, 0, 128));
    EXPECT_EQ(QBColor(7), QColor(192, 192, 192));
    EXPECT_EQ(QBColor(8), QColor(128, 128, 128));
    EXPECT_EQ(QBColor(12), QColor(255, 0, 0));
    EXPECT_EQ(QBColor(15), QColor(255, 255, 255));
    // An index of 16 yields black, as index 0 does.
    EXPECT_EQ(QBColor(16), QColor(0, 0, 0));
}
