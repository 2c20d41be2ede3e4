#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include "platform/HtmlView.h"

using namespace platform;

namespace {

void WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

void WritePicture(const QString& path, int width)
{
    QImage img(width, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(path, "BMP"));
}

// The picture as the page's document has it (loaded once per page, then kept by the document).
int PictureWidth(HtmlView& view, const QString& src)
{
    return view.document()->resource(QTextDocument::ImageResource, QUrl(src)).value<QImage>().width();
}

}  // namespace

TEST(HtmlView, NavigateRereadsThePageAndItsPictures)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("TempHTML.html");
    QDir(dir.path()).mkpath("Reports");
    WritePicture(dir.filePath("Reports/VLM2007.bmp"), 10);
    WriteFile(page, "<HTML><BODY>First<IMG SRC=Reports/VLM2007.bmp></BODY></HTML>");

    HtmlView view;
    ASSERT_TRUE(view.Navigate(page, navNoHistory));
    EXPECT_EQ(view.toPlainText().trimmed().left(5), "First");
    EXPECT_EQ(PictureWidth(view, "Reports/VLM2007.bmp"), 10);  // relative to the page's folder
    EXPECT_EQ(PictureWidth(view, dir.filePath("Reports/VLM2007.bmp")), 10);  // absolute, unquoted in pages

    // The same path again shows the rewritten page and picture.
    WritePicture(dir.filePath("Reports/VLM2007.bmp"), 20);
    WriteFile(page, "<HTML><BODY>Second caf\xC3\xA9</BODY></HTML>");
    ASSERT_TRUE(view.Navigate(page, navNoHistory));
    EXPECT_EQ(view.toPlainText().trimmed(), QString::fromUtf8("Second caf\xC3\xA9"));
    EXPECT_EQ(PictureWidth(view, "Reports/VLM2007.bmp"), 20);

    WriteFile(page, "<HTML><BODY>Latin caf\xE9</BODY></HTML>");  // not UTF-8: read as Latin-1
    ASSERT_TRUE(view.Navigate(page));
    EXPECT_EQ(view.toPlainText().trimmed(), QString::fromUtf8("Latin caf\xC3\xA9"));

    EXPECT_FALSE(view.Navigate(dir.filePath("gone.html")));
    EXPECT_EQ(view.toPlainText(), "");
    view.SetVisible(false);
    EXPECT_FALSE(view.Visible());
}

// A heading spanning four columns over rows of one cell: the rows' text gets the table's width, as the page's
// own browser shows it, instead of a quarter of it beside three empty ones.
TEST(HtmlView, ColumnsNoCellHoldsAreDropped)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("TempHTML.html");
    WriteFile(page, "<HTML><BODY><TABLE BORDER=4 WIDTH=700><TR><TD WIDTH=700 COLSPAN=4>Race Setup</TD></TR>"
                    "<TR><TD>Cars: 12</TD></TR></TABLE></BODY></HTML>");
    HtmlView view;
    view.resize(900, 400);
    ASSERT_TRUE(view.Navigate(page));
    QTextDocument* doc = view.document();
    doc->setTextWidth(880);
    QTextTable* table = nullptr;
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(f)))
            break;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 1);
    auto* layout = doc->documentLayout();
    const double tableWidth = layout->frameBoundingRect(table).width();
    const double rowWidth = layout->blockBoundingRect(table->cellAt(1, 0).firstCursorPosition().block()).width();
    EXPECT_GT(rowWidth, 0.9 * tableWidth);
}
