/*
 * Tests the report formatting helpers one by one: the font markup strings built at start-up,
 * minute and second texts, fixed decimals, gap texts, escaping and fixed widths, the page writer's
 * line output, the logo's address, saving a page or its rich text, and the bitmap writer. Page
 * tests go through the same order of calls, Open, then the writing calls, then Close, and only
 * then read the temporary page back as lines. Failure tests queue a scripted answer before the
 * call that raises the message box.
 */
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <gtest/gtest.h>

#include "ReportsFixture.h"
#include "platform/RichTextBox.h"
#include "support/ScriptedDialogs.h"

namespace {
// A single double quote, used to check the shape of markup that quotes its attribute values with
// no blank before the next attribute.
const QString kQ = "\"";
}

TEST(ReportFormat, MarkupStrings)
{
    vdata::ResetGlobals();
    // Must run before HtmlFontCell; afterwards the same global is filled in.
    EXPECT_TRUE(g_HtmlTimes2Black.isEmpty());  // nothing until start-up builds them
    HtmlFontCell();
    struct Case {
        // Points at the global itself, so each comparison reads the text HtmlFontCell left there.
        const QString* markup;
        const char* expected;
    };
    // Every attribute is run onto the quoted value before it (`"Times New Roman"SIZE`), and the
    // cell forms open a TD and then add the two-size black Courier markup.
    const Case cases[] = {
        {&g_HtmlTimes1Black, R"(<FONT FACE = "Times New Roman"SIZE ="1"COLOR ="#000000">)"},
        {&g_HtmlTimes2Black, R"(<FONT FACE = "Times New Roman"SIZE ="2"COLOR ="#000000">)"},
        {&g_HtmlTimes5Black, R"(<FONT FACE = "Times New Roman"SIZE ="5"COLOR ="#000000">)"},
        {&g_HtmlCourier1Black, R"(<FONT FACE = "Courier New"SIZE ="1"COLOR ="#000000">)"},
        {&g_HtmlCourier2Black, R"(<FONT FACE = "Courier New"SIZE ="2"COLOR ="#000000">)"},
        {&g_HtmlCourier5Black, R"(<FONT FACE = "Courier New"SIZE ="5"COLOR ="#000000">)"},
        {&g_HtmlTimes2White, R"(<FONT FACE = "Times New Roman"SIZE ="2"COLOR ="#FFFFFF">)"},
        {&g_HtmlTimes3White, R"(<FONT FACE = "Times New Roman"SIZE ="3"COLOR ="#FFFFFF">)"},
        {&g_HtmlCourier4White, R"(<FONT FACE = "Courier New"SIZE ="4"COLOR ="#FFFFFF">)"},
        {&g_HtmlAlignCenter, R"(ALIGN="CENTER")"},
        {&g_HtmlCell, R"(<TD> <FONT FACE = "Courier New"SIZE ="2"COLOR ="#000000">)"},
        {&g_HtmlCellCenter, R"(<TD ALIGN="CENTER"><FONT FACE = "Courier New"SIZE ="2"COLOR ="#000000">)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(*c.markup, c.expected);
    // The rest of the family follows the same pattern.
    const QString* all[] = {&g_HtmlTimes3Black,   &g_HtmlTimes4Black,   &g_HtmlCourier3Black, &g_HtmlCourier4Black,
                            &g_HtmlTimes1White,   &g_HtmlTimes4White,   &g_HtmlTimes5White,   &g_HtmlCourier1White,
                            &g_HtmlCourier2White, &g_HtmlCourier3White, &g_HtmlCourier5White};
    // The remaining members are checked only for their shape, not their full text.
    for (const QString* m : all)
        EXPECT_TRUE(m->startsWith("<FONT FACE = " + kQ) && m->endsWith(kQ + ">") && m->contains("SIZE =" + kQ))
            << m->toStdString();
}

TEST(ReportFormat, TimeTexts)
{
    struct Case {
        double seconds;
        const char* ms;
        const char* msms;
    };
    // FormatTimeMS gives zero-padded minutes and seconds and puts hours in front once there are
    // 3600 seconds or more, with no limit on the width of the hours (360000 gives 100:00:00).
    // FormatTimeMSms drops the hours (3725.5 gives 2:05.500). The cases fit rounding to the
    // nearest thousandth first and then cutting to the second: 59.99 stays 00:59, but 59.9996
    // becomes 60.000 and so 01:00.
    const Case cases[] = {
        {0, "00:00", "0:00.000"},
        {0.5, "00:00", "0:00.500"},
        {59.99, "00:59", "0:59.990"},       // cut, never rounded up to the next second
        {65.25, "01:05", "1:05.250"},
        {65.1, "01:05", "1:05.100"},        // whole thousandths: no 1:05.099
        {75.9, "01:15", "1:15.900"},
        {125.125, "02:05", "2:05.125"},
        {3600, "01:00:00", "0:00.000"},
        {3660, "01:01:00", "1:00.000"},     // no 01:00:60
        {3725.5, "01:02:05", "2:05.500"},   // hours kept, then dropped
        {360000, "100:00:00", "0:00.000"},
        {59.9996, "01:00", "1:00.000"},     // the nearest thousandth carries into the minute
    };
    for (const Case& c : cases) {
        // Streaming the seconds names the failing case in the test output.
        EXPECT_EQ(FormatTimeMS(c.seconds), c.ms) << c.seconds;
        EXPECT_EQ(FormatTimeMSms(c.seconds), c.msms) << c.seconds;
    }
}

TEST(ReportFormat, FixedDecimalsRoundHalfAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Halves round away from zero (2.5 gives 3, -2.5 gives -3), trailing zeros are kept (40 gives
    // 40.0), thousands get a comma (1012.5 gives 1,012.5), and a negative value that rounds to
    // zero prints with no sign (-0.001 gives 0.00).
    const Case cases[] = {{0.125, 2, "0.13"},  {2.5, 0, "3"},        {-2.5, 0, "-3"},  {37.5, 1, "37.5"},
                          {40, 1, "40.0"},     {1012.5, 1, "1,012.5"}, {123.456, 2, "123.46"}, {-4.5, 2, "-4.50"},
                          {0.25, 1, "0.3"},    {-0.001, 2, "0.00"}};
    for (const Case& c : cases)
        EXPECT_EQ(FixedDecimals(c.value, c.decimals), c.text) << c.value;
}

// One way for every gap: a minus sign and two decimals, never two signs, never "-0.00"; laps for a car laps down.
TEST(ReportFormat, GapTexts)
{
    // A car behind by seconds gets a minus (4.5 gives -4.50). A negative gap or one under half a
    // hundredth prints 0.00, and 0.005 rounds up to -0.01. Any laps above zero replace the
    // seconds, with "lap" for one (116.0 with 1 lap gives "1 lap").
    const std::tuple<double, int, const char*> cases[] = {
        {0.0, 0, "0.00"},     {4.5, 0, "-4.50"},    {-0.41, 0, "0.00"},  {0.004, 0, "0.00"},
        {0.005, 0, "-0.01"},  {1234.5, 0, "-1,234.50"}, {116.0, 1, "1 lap"}, {0.0, 3, "3 laps"},
    };
    for (const auto& [seconds, laps, text] : cases)
        EXPECT_EQ(GapText(seconds, laps), text) << seconds << " " << laps;
}

TEST(ReportFormat, TextFromTheRaceIsEscaped)
{
    // Double quotes, angle brackets and ampersands are escaped; the apostrophe is left as it is.
    EXPECT_EQ(HtmlText(R"(Tom "Ace" <B>O'Brien</B> & Sons)"),
              "Tom &quot;Ace&quot; &lt;B&gt;O'Brien&lt;/B&gt; &amp; Sons");
    // Short text is padded with blanks to the width, and long text is cut to it: 23 characters
    // become 20.
    EXPECT_EQ(FixedWidth("Leader", 8), "Leader  ");
    EXPECT_EQ(FixedWidth("100/100/100/100/100/100", 20), "100/100/100/100/100/");
}

TEST_F(ReportsTest, PageLinesNumbersAndFrame)
{
    // A number sits between blanks; a minus sign takes the place of the leading blank, so -3 is as
    // wide as 4.
    EXPECT_EQ(PageItem(4).Text(), " 4 ");
    EXPECT_EQ(PageItem(-3).Text(), "-3 ");
    EXPECT_EQ(PageItem(0).Text(), " 0 ");

    ReportPage page;
    ASSERT_TRUE(page.Open());
    // Open points the shared temporary page at TempHTML.html in the program folder.
    EXPECT_EQ(g_HtmlTempFile, g_AppFolder + "TempHTML.html");
    page.Head("Practice Results");
    page.TableOpen(300);
    // Strings are written as they are and numbers as PageItem gives them, so "WIDTH=", 150 and
    // "COLSPAN=" join into "WIDTH= 150 COLSPAN=".
    page.Line({"<TD WIDTH=", 150, "COLSPAN=", 8, "bgcolor=", "#003366", ">x</TD>"});
    page.HeadingFontLine();
    page.DateFooter();
    ASSERT_TRUE(page.Close());
    // The footer follows two line breaks and the one-size black markup, with a tab between its
    // date and its time.
    const QStringList expected = {
        "<HTML><HEAD>",
        "<TITLE>Velmora 2007 - Practice Results</TITLE>",
        "<STYLE>TABLE { max-width: 100%; } BODY { overflow-wrap: anywhere; }</STYLE>",
        "<BODY>",
        "<TABLE BORDER= 4  CELLPADDING= 2   CELLSPACING= 2  WIDTH= 300 >",
        "<TD WIDTH= 150 COLSPAN= 8 bgcolor=#003366>x</TD>",
        R"(<FONT FACE = "Times New Roman"SIZE ="3">)",
        "<BR><BR>" + g_HtmlTimes1Black + "Monday, Mar 5 2007\t02:07:09 PM",
        "</FONT></BODY></HEAD></HTML>",
    };
    EXPECT_EQ(Lines(g_HtmlTempFile), expected);
}

// The logo is referred to as a quoted file address, whatever the program folder's path holds.
TEST_F(ReportsTest, LogoIsAQuotedFileAddress)
{
    // A folder name holding a blank, an ampersand and double quotes, all of which must survive in
    // the IMG address.
    g_AppFolder = m_folder.Path() + "My Games & \"Stuff\"/";
    QDir().mkpath(g_AppFolder + "Reports");
    ReportPage page;
    ASSERT_TRUE(page.Open());
    page.LogoTable();
    ASSERT_TRUE(page.Close());
    const QStringList lines = Lines(g_HtmlTempFile);
    ASSERT_GE(lines.size(), 3);
    // The logo table uses a cell padding of 6, unlike the 2 of page tables.
    EXPECT_EQ(lines[0], "<TABLE BORDER= 4  CELLPADDING= 6   CELLSPACING= 2 >");
    // The expected address is fully percent-encoded and then HTML-escaped, the same two steps the
    // page must take.
    const QString url = QUrl::fromLocalFile(g_AppFolder + "Reports/VLM2007.bmp").toString(QUrl::FullyEncoded);
    EXPECT_EQ(lines[2], "<TH><IMG SRC=\"" + HtmlText(url) + "\" BORDER= 0 ></TH>");
    // Percent-encoding turns the blank into %20, so no blank comes before "Games".
    EXPECT_FALSE(lines[2].contains(' ' + QString("Games")));  // the blank is encoded
    EXPECT_FALSE(url.contains('"'));
    // The address decodes back to the exact local path.
    EXPECT_EQ(QUrl(url).toLocalFile(), g_AppFolder + "Reports/VLM2007.bmp");
}

// Saving copies the page safely and keeps it; a failed save says so and leaves the old file.
TEST_F(ReportsTest, SavingCopiesThePageAndReportsFailures)
{
    ReportPage page;
    ASSERT_TRUE(page.Open());
    page.Head("Race Results");
    ASSERT_TRUE(page.Close());
    const QString target = m_folder.Write("Reports/Old.html", "old page");
    // The target already exists, so this save overwrites an earlier file.
    ASSERT_TRUE(SaveReportPageAs(target));
    EXPECT_EQ(m_folder.Read("Reports/Old.html"), m_folder.Read("TempHTML.html"));
    // Saving copies the temporary page and does not move it.
    EXPECT_TRUE(QFileInfo::exists(g_HtmlTempFile));
    ASSERT_TRUE(SaveReportPageAs(target));  // twice in a row works

    const QString nowhere = m_folder.File("No Such Folder/Race.html");
    // The answer is queued before the save, because the message box comes up during the failing
    // call.
    testsupport::Script().AnswerMsgBox(platform::vbOK, "could not be written");
    EXPECT_FALSE(SaveReportPageAs(nowhere));
    // The prompt shown is exactly the text ReportSaveFailedMessage builds for that path.
    EXPECT_EQ(testsupport::Script().messages.back().prompt, ReportSaveFailedMessage(nowhere));

    platform::RichTextBox box;
    box.SetSelBold(true);
    box.SetSelText("Box score\r\n");
    ASSERT_TRUE(SaveReportRtfAs(box, m_folder.File("Reports/Box.rtf")));
    EXPECT_TRUE(m_folder.Read("Reports/Box.rtf").startsWith("{\\rtf"));
    // Each failure raises a box of its own, so every failing save needs a fresh answer.
    testsupport::Script().AnswerMsgBox(platform::vbOK, "could not be written");
    EXPECT_FALSE(SaveReportRtfAs(box, nowhere));
}

// A program folder the page file cannot be created in is reported, not passed over.
TEST_F(ReportsTest, UnwritablePageFileIsReported)
{
    // The folder is never created, so the temporary page cannot be opened in it.
    g_AppFolder = m_folder.Path() + "missing/";
    testsupport::Script().AnswerMsgBox(platform::vbOK, "TempHTML.html");
    ReportPage page;
    EXPECT_FALSE(page.Open());
    // Close on a page whose Open failed returns false as well.
    EXPECT_FALSE(page.Close());
}

TEST_F(ReportsTest, LogoPictureIsWritten)
{
    const QString path = m_folder.File("Reports/Logo.bmp");
    ASSERT_TRUE(WriteReportLogo(path));
    const QImage logo(path);
    EXPECT_FALSE(logo.isNull());
    EXPECT_GT(logo.width(), logo.height());

    // Rows padded to four bytes, bottom up: an odd width reads back pixel for pixel.
    QImage odd(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            odd.setPixel(x, y, qRgb(x * 50, y * 100, 7));
    const QByteArray bytes = BitmapBytes(odd);
    // A 54-byte header, then three rows of 16 bytes each: five pixels of 3 bytes make 15, padded
    // up to 16.
    EXPECT_EQ(bytes.size(), 54 + 3 * 16);
    // Reading the bytes back through Qt and comparing pixel by pixel shows that the padding and
    // the bottom-up row order are right.
    EXPECT_EQ(QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32), odd);
}
