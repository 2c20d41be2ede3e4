// The browser engine behind the page view, built as a library of its own: the page view loads it when a page
// view is made, so the engine's libraries are mapped only in a process that may show a page.
#include <QCoreApplication>
#include <QPointer>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <type_traits>

#include "platform/PageEngine.h"

namespace {

// Reports are local pages: the page, its pictures and nothing else. A page that names a web address (a
// player's name can hold anything) must not make the program reach out.
class LocalOnly : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (scheme != "file" && scheme != "data" && scheme != "qrc")
            info.block(true);
    }
};

// One profile for every view, kept in memory only: no cookies, cache or history on disk.
QWebEngineProfile* ReportProfile()
{
    static QWebEngineProfile* profile = [] {
        auto* p = new QWebEngineProfile(QCoreApplication::instance());
        p->setHttpCacheType(QWebEngineProfile::NoCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        p->setUrlRequestInterceptor(new LocalOnly(p));
        QWebEngineSettings* s = p->settings();
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        // Report pages are written as UTF-8 and name no character set of their own.
        s->setDefaultTextEncoding("utf-8");
        // Text a page sets in no font of its own is shown in a web browser's usual faces, not the desktop's.
        s->setFontFamily(QWebEngineSettings::StandardFont, "Times New Roman");
        s->setFontFamily(QWebEngineSettings::SerifFont, "Times New Roman");
        s->setFontFamily(QWebEngineSettings::SansSerifFont, "Arial");
        s->setFontFamily(QWebEngineSettings::FixedFont, "Courier New");
        return p;
    }();
    return profile;
}

class ReportEngine final : public QWebEngineView, public platform::PageEngine {
public:
    ReportEngine(QWidget* parent, platform::PageLoadedHook loaded, platform::PageDrawnHook drawn)
        : QWebEngineView(parent), m_drawn(std::move(drawn))
    {
        auto* page = new QWebEnginePage(ReportProfile(), this);
        setPage(page);
        setContextMenuPolicy(Qt::NoContextMenu);
        connect(page, &QWebEnginePage::loadingChanged, this,
                [this, loaded = std::move(loaded)](const QWebEngineLoadingInfo& info) {
                    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                        return;
                    loaded(info.url(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
                    WatchFrames(info.url());
                });
    }
    QWidget* View() override { return this; }

    void Load(const QUrl& url) override
    {
        load(url);
        page()->history()->clear();
    }

    // An empty page at the address the page view waits for: one set as text would report another address,
    // and whoever waited for the empty page would wait in vain.
    void Clear() override { Load(QUrl("about:blank")); }

    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, done);
    }

private:
    // The engine hands its frames to a Qt Quick view inside this one, which draws each as it comes. The first
    // frame after the load may still be the one from before it; by the second the loaded page is drawn.
    static constexpr int kFramesToDrawn = 2;

    void WatchFrames(const QUrl& url)
    {
        m_drawnUrl = url;
        m_framesLeft = kFramesToDrawn;
        // The Quick view is made with the engine's first page and made anew when the engine restarts its
        // drawing, so it is looked for after each load.
        auto* frames = findChild<QQuickWidget*>();
        if (!frames || frames == m_frames)
            return;
        m_frames = frames;
        connect(frames->quickWindow(), &QQuickWindow::afterRendering, this, [this] {
            if (m_framesLeft > 0 && --m_framesLeft == 0)
                m_drawn(m_drawnUrl);
        }, Qt::QueuedConnection);
    }

    platform::PageDrawnHook m_drawn;
    QPointer<QQuickWidget> m_frames;
    QUrl m_drawnUrl;
    int m_framesLeft = 0;
};

}  // namespace

extern "C" Q_DECL_EXPORT platform::PageEngine* VT_CREATE_PAGE_ENGINE(QWidget* parent, platform::PageLoadedHook loaded,
                                                                      platform::PageDrawnHook drawn)
{
    return new ReportEngine(parent, std::move(loaded), std::move(drawn));
}
static_assert(std::is_same_v<decltype(&VT_CREATE_PAGE_ENGINE), platform::CreatePageEngineFunction>);
