#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>

#include "platform/Dialogs.h"
#include "platform/HtmlView.h"
#include "support/ScriptedDialogs.h"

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

// The widths of the page's pictures as the engine decoded them (0 for one that did not load).
QString PictureWidths(HtmlView& view)
{
    return view.Evaluate("Array.from(document.images).map(i => i.naturalWidth).join(',')").toString();
}

}  // namespace

TEST(HtmlView, StartsTheEngineOnlyWhenAPageIsShown)
{
    HtmlView view;
    EXPECT_EQ(view.Engine(), nullptr);
    EXPECT_EQ(view.PageText(), "");
}

TEST(HtmlView, NavigateRereadsThePageAndItsPictures)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("TempHTML.html");
    QDir(dir.path()).mkpath("Reports");
    WritePicture(dir.filePath("Reports/VLM2007.bmp"), 10);
    const QByteArray absolute = QUrl::fromLocalFile(dir.filePath("Reports/VLM2007.bmp")).toEncoded();
    WriteFile(page, "<HTML><BODY>First<IMG SRC=Reports/VLM2007.bmp><IMG SRC=\"" + absolute + "\"></BODY></HTML>");

    HtmlView view;
    view.resize(400, 300);
    ASSERT_TRUE(view.Navigate(page, navNoHistory));
    EXPECT_EQ(view.PageText().trimmed(), "First");
    EXPECT_EQ(PictureWidths(view), "10,10");  // beside the page, and by its full address

    // The same path again shows the rewritten page and picture.
    WritePicture(dir.filePath("Reports/VLM2007.bmp"), 20);
    WriteFile(page, "<HTML><BODY>Second caf\xC3\xA9<IMG SRC=Reports/VLM2007.bmp></BODY></HTML>");
    ASSERT_TRUE(view.Navigate(page, navNoHistory));
    EXPECT_EQ(view.PageText().trimmed(), QString::fromUtf8("Second caf\xC3\xA9"));
    EXPECT_EQ(PictureWidths(view), "20");
    EXPECT_EQ(view.LocationPath(), page);

    EXPECT_FALSE(view.Navigate(dir.filePath("gone.html")));
    EXPECT_EQ(view.PageText(), "");
    view.SetVisible(false);
    EXPECT_FALSE(view.Visible());
}

// Pages are shown again and again as a report is rebuilt; a page replaced before it finished must not be taken
// for the one asked for last.
TEST(HtmlView, TheLastOfQuickNavigationsIsTheOneShown)
{
    QTemporaryDir dir;
    HtmlView view;
    for (int i = 1; i <= 3; ++i) {
        const QString page = dir.filePath(QString("p%1.html").arg(i));
        WriteFile(page, QString("<HTML><BODY>Page %1</BODY></HTML>").arg(i).toUtf8());
        view.Navigate(page);
    }
    EXPECT_EQ(view.PageText().trimmed(), "Page 3");
}

// A page that names a web address loads none of it: a listener on this machine sees no connection.
TEST(HtmlView, NothingIsFetchedFromTheNetwork)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
    QTemporaryDir dir;
    const QString page = dir.filePath("TempHTML.html");
    WriteFile(page, "<HTML><BODY>Local<IMG SRC=\"" + address + "/logo.png\"><IFRAME SRC=\"" + address +
                        "/frame.html\"></IFRAME><LINK REL=stylesheet HREF=\"" + address + "/s.css\"></BODY></HTML>");
    HtmlView view;
    ASSERT_TRUE(view.Navigate(page));
    ASSERT_TRUE(view.WaitLoaded());
    EXPECT_EQ(view.PageText().trimmed(), "Local");
    EXPECT_FALSE(server.waitForNewConnection(500));
}

// Without its engine (the library missing, or a file that is no library) a page view says so once, shows no
// page and leaves the program running.
TEST(HtmlView, SaysOnceWhenTheEngineCannotBeLoaded)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("TempHTML.html");
    WriteFile(page, "<HTML><BODY>Page</BODY></HTML>");
    const QString broken = dir.filePath("libbroken.so");
    WriteFile(broken, "not a library");
    struct Restore {
        ~Restore() { UsePageEngineLibrary({}); }
    } restore;
    for (const QString& library : {dir.filePath("libmissing.so"), broken}) {
        UsePageEngineLibrary(library);
        testsupport::Script().AnswerMsgBox(vbOK, "could not be loaded");
        HtmlView view;
        EXPECT_FALSE(view.Navigate(page));
        ASSERT_FALSE(testsupport::Script().messages.empty());
        EXPECT_TRUE(testsupport::Script().messages.back().prompt.contains(QFileInfo(library).fileName()));
        EXPECT_FALSE(view.Navigate(page));  // a second message would fail the test
        EXPECT_EQ(view.Engine(), nullptr);
        EXPECT_EQ(view.PageText(), "");
        EXPECT_EQ(view.LocationPath(), page);
    }
}
