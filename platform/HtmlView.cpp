#include "platform/HtmlView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <memory>
#include <unistd.h>

namespace platform {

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

void AddChromiumFlag(const QByteArray& flag)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(' ').contains(flag))
        return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags.isEmpty() ? flag : flags + ' ' + flag));
}

}  // namespace

void PrepareHtmlViews()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && qgetenv("QTWEBENGINE_DISABLE_SANDBOX").isEmpty())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        AddChromiumFlag("--disable-gpu");
}

HtmlView::HtmlView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

HtmlView::~HtmlView() = default;

void HtmlView::StartEngine()
{
    if (m_engine)
        return;
    auto* page = new QWebEnginePage(ReportProfile(), this);
    m_engine = new QWebEngineView(this);
    m_engine->setPage(page);
    m_engine->setContextMenuPolicy(Qt::NoContextMenu);
    layout()->addWidget(m_engine);
    // The engine lays its first page out at the view's size, not at a new widget's default one.
    layout()->activate();
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        // A page replaced before it finished reports its end too; only the last one asked for counts.
        if (info.url() != m_url || info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        m_loaded = true;
        emit PageLoaded(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    });
}

bool HtmlView::Navigate(const QString& path, int /*flags*/)
{
    m_path = path;
    m_loaded = false;
    StartEngine();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        m_url = QUrl("about:blank");
        m_engine->setHtml(QString());
        return false;
    }
    // Each page gets an address of its own, so the end of loading is told apart from that of a page it
    // replaced; the query does not change which file is read or where its pictures are found.
    m_url = QUrl::fromLocalFile(info.absoluteFilePath());
    m_url.setQuery(QString("view=%1").arg(++m_serial));
    m_engine->load(m_url);
    m_engine->page()->history()->clear();
    return true;
}

bool HtmlView::WaitLoaded(int timeoutMs)
{
    if (!m_engine)
        return false;
    if (m_loaded)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &HtmlView::PageLoaded, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    return m_loaded;
}

QVariant HtmlView::Evaluate(const QString& script, int timeoutMs)
{
    if (!m_engine)
        return {};
    // The answer may come after the wait has given up; it then lands in state nobody waits on.
    struct Answer {
        QVariant value;
        bool done = false;
        QEventLoop* loop = nullptr;
    };
    auto answer = std::make_shared<Answer>();
    m_engine->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [answer](const QVariant& value) {
        answer->value = value;
        answer->done = true;
        if (answer->loop)
            answer->loop->quit();
    });
    if (!answer->done) {
        QEventLoop loop;
        answer->loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        answer->loop = nullptr;
    }
    return answer->value;
}

QString HtmlView::PageText()
{
    if (!WaitLoaded())
        return {};
    return Evaluate("document.body ? document.body.innerText : ''").toString();
}

}  // namespace platform
