#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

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
    EXPECT_TRUE(view.WaitLoaded(10000));  // the empty page in its place is soon there
    EXPECT_EQ(view.PageText(), "");
    view.SetVisible(false);
    EXPECT_FALSE(view.Visible());
}

// What the view shows, whatever the engine has drawn of it, picked up where the view is. The engine's own window
// is drawn in a window of its own, so it is asked for its picture itself.
QImage Look(HtmlView& view)
{
    QImage look = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (QWidget* engine = view.Engine(); engine && engine->window() != view.window() && !view.ShowsGround())
        look = engine->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return look;
}

// A page view in a tab, as the race window holds one, shown the way the tab shows it.
struct PageInATab {
    explicit PageInATab(EngineWindow engineWindow) : view(new HtmlView(nullptr, engineWindow))
    {
        tabs.addTab(new QWidget, "First");
        tabs.addTab(view, "Page");
        tabs.resize(500, 400);
        tabs.show();
        tabs.setCurrentWidget(view);
    }
    QTabWidget tabs;
    HtmlView* view;
};

// Until the engine has drawn the first page the view shows its ground (the tab's colour), never the engine's
// black or empty white; then it shows the page.
TEST(HtmlView, ShowsItsGroundUntilTheFirstPageIsDrawn)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("TempHTML.html");
    WriteFile(page, "<HTML><BODY><H1>Race Information</H1></BODY></HTML>");
    for (EngineWindow engineWindow : {EngineWindow::Shared, EngineWindow::OwnWindow}) {
        PageInATab tab(engineWindow);
        const QColor ground = tab.view->palette().color(tab.view->backgroundRole());
        ASSERT_TRUE(tab.view->Navigate(page));
        EXPECT_TRUE(tab.view->ShowsGround());
        const QImage before = Look(*tab.view);
        EXPECT_EQ(before.pixelColor(before.width() / 2, before.height() / 2), ground);
        EXPECT_EQ(before.pixelColor(10, 10), ground);

        ASSERT_TRUE(tab.view->WaitLoaded());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tab.view->ShowsGround(); }, 10000));
        const QImage after = Look(*tab.view);
        EXPECT_NE(after.pixelColor(10, 10), ground);  // the page's own white
        EXPECT_EQ(tab.view->PageText().trimmed(), "Race Information");
    }
}

// The race window keeps the engine in a window of its own: the window around the view holds nothing that draws
// through OpenGL, so its repaints stay as cheap as before the page was shown. The page still shows, follows the
// view's size, is hidden with it and goes with it.
TEST(HtmlView, AnEngineInItsOwnWindowStaysOutOfTheWindowAroundIt)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("TempHTML.html");
    WriteFile(page, "<HTML><BODY>Settings of the race</BODY></HTML>");
    // The engine hands its drawing widgets to the event loop to delete: the count is taken with none pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
    auto tab = std::make_unique<PageInATab>(EngineWindow::OwnWindow);
    ASSERT_TRUE(tab->view->Navigate(page));
    EXPECT_EQ(tab->view->PageText().trimmed(), "Settings of the race");
    QPointer<QWidget> engine = tab->view->Engine();
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(engine->window(), tab->tabs.window());
    EXPECT_FALSE(tab->tabs.isAncestorOf(engine));

    tab->tabs.resize(700, 520);
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine->size() == tab->view->size(); }, 5000))
        << engine->width() << "x" << engine->height() << " in " << tab->view->width() << "x" << tab->view->height();
    EXPECT_TRUE(engine->isVisible());
    tab->tabs.setCurrentIndex(0);
    EXPECT_FALSE(engine->isVisible());
    tab->tabs.setCurrentWidget(tab->view);
    EXPECT_TRUE(engine->isVisible());

    tab.reset();
    EXPECT_TRUE(engine.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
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
