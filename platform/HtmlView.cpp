#include "platform/HtmlView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <unistd.h>

#include "platform/Dialogs.h"
#include "platform/PageEngine.h"

QT_BEGIN_NAMESPACE
// Qt's hook for the context every OpenGL context of the application shares with (the browser engine's own
// start-up sets it the same way).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace platform {

namespace {

struct EngineLibrary {
    CreatePageEngineFunction create = nullptr;
    QString error;  // why it could not be loaded
};

QString& LibraryOverride()
{
    static QString path;
    return path;
}

// The engine's library is looked for beside the running program, then in the program folder of the build
// (tests and benchmarks run from folders of their own). Nothing from outside the program (no environment
// variable, no file) adds a place to look.
QString FindEngineLibrary()
{
    if (!LibraryOverride().isEmpty())
        return LibraryOverride();
    for (const QString& dir : {QCoreApplication::applicationDirPath(), QStringLiteral(VT_PAGE_ENGINE_DIR)}) {
        const QString path = dir + "/" VT_PAGE_ENGINE_FILE;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

EngineLibrary LoadEngineLibrary(const QString& path)
{
    if (path.isEmpty())
        return {nullptr, QStringLiteral(VT_PAGE_ENGINE_FILE " is not in the program folder.")};
    QLibrary library(path);
    // Every symbol bound now, on the loading thread, rather than one by one as the first page runs.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load())
        return {nullptr, library.errorString()};
    // The library stays loaded for the life of the process: QLibrary unloads only when asked to.
    auto create = reinterpret_cast<CreatePageEngineFunction>(library.resolve(kCreatePageEngineSymbol));
    if (!create)
        return {nullptr, library.errorString()};
    return {create, {}};
}

// The engine draws in contexts shared with the application's. Asked for before the application object
// exists, Qt makes that shared context at start-up, which brings the whole OpenGL driver into every start;
// made here, it is paid only by a program that makes a page view. It must exist before the engine's library
// is loaded off the GUI thread: without it the library would make it on loading, which only the GUI thread may.
void ShareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // Kept for the life of the process, as the one Qt makes at start-up would be.
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    // The engine also asks for the attribute. Qt warns that it comes after the application object, which is
    // harmless here as the shared context is already in place, so that one line is kept from the log.
    // The handler in place is known before the filter goes in, as another thread may log at any moment;
    // meanwhile Qt's own handler serves.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& where, const QString& text) {
        if (!(type == QtWarningMsg && text.contains("AA_ShareOpenGLContexts")))
            previous(type, where, text);
    });
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previous);
}

std::map<QString, std::shared_future<EngineLibrary>>& EngineLoads()
{
    static std::map<QString, std::shared_future<EngineLibrary>> loads;
    return loads;
}

// A load still under way when the application object goes would run the engine's own start-up while Qt is
// being taken down around it, and the process would crash on its way out: the application waits for it first.
// A load nobody started (deferred, never asked for) stays unstarted.
void FinishEngineLoads()
{
    for (auto& [path, load] : EngineLoads())
        if (load.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            load.wait();
}

// One load per library file for the life of the process, started on a thread of its own by a preload or run
// on the spot by the first page view that needs it. Only the GUI thread calls this.
std::shared_future<EngineLibrary> EngineLoad(bool background)
{
    auto& loads = EngineLoads();
    const QString path = FindEngineLibrary();
    const auto known = loads.find(path);
    if (known != loads.end())
        return known->second;
    ShareOpenGLContexts();
    if (loads.empty())
        qAddPostRoutine(FinishEngineLoads);
    // Only loading and binding the library may run off the GUI thread: the engine's objects are made on it.
    auto load = std::async(background ? std::launch::async : std::launch::deferred, LoadEngineLibrary, path).share();
    loads.emplace(path, load);
    return load;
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
    if (geteuid() == 0 && qgetenv("QTWEBENGINE_DISABLE_SANDBOX").isEmpty())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        AddChromiumFlag("--disable-gpu");
}

void UsePageEngineLibrary(const QString& path) { LibraryOverride() = path; }

namespace {

// The engine's view with what lies over it, each filling the widget.
void LayOutOverEachOther(QWidget& widget)
{
    auto* layout = new QStackedLayout(&widget);
    layout->setStackingMode(QStackedLayout::StackAll);
    layout->setContentsMargins(0, 0, 0, 0);
}

// How long a page that has loaded may take to be drawn in a shown view before it is shown as it is.
constexpr int kLongestWaitForDrawnMs = 2000;

// The plain native window that the view embeds and that holds the engine's window. Qt makes the engine's
// window anew when the engine first draws into it (a window holding OpenGL drawing is made for that), which an
// embedded window cannot survive; this one stays, and takes each window made for the engine as its child.
class EngineFrame : public QWindow {
public:
    explicit EngineFrame(QWidget* content) : m_content(content) {}

    void Adopt()
    {
        if (!m_content || !m_content->windowHandle())
            return;
        m_content->windowHandle()->setParent(this);
        m_content->setGeometry(QRect(QPoint(), size()));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWindow::resizeEvent(event);
        if (m_content)
            m_content->setGeometry(QRect(QPoint(), size()));
    }

private:
    QPointer<QWidget> m_content;
};

}  // namespace

HtmlView::HtmlView(QWidget* parent, EngineWindow engineWindow) : QWidget(parent), m_engineWindow(engineWindow)
{
    LayOutOverEachOther(*this);
    // A window that holds a page view may soon show a page (the race window's final standings come at the
    // end of its race): the engine's library is brought in now, on a thread of its own, so that page does
    // not wait for it.
    EngineLoad(true);
}

// The engine goes first, while the state its load reports reach is still whole; then its window, which takes
// its place in this view with it.
HtmlView::~HtmlView()
{
    delete m_engine;
    delete m_window;
}

QWidget* HtmlView::Engine() const { return m_engine ? m_engine->View() : nullptr; }

bool HtmlView::StartEngine()
{
    if (m_engine)
        return true;
    if (m_unavailable)
        return false;
    const EngineLibrary& library = EngineLoad(false).get();
    if (!library.create) {
        ShowUnavailable(library.error);
        return false;
    }
    QWidget* holder = this;
    if (m_engineWindow == EngineWindow::OwnWindow) {
        // No frame, and it never takes the keyboard from the window it is shown in.
        m_window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        m_window->setObjectName(objectName() + "Window");
        LayOutOverEachOther(*m_window);
        m_window->resize(size());
        holder = m_window;
    }
    m_engine = library.create(
        holder,
        [this](const QUrl& url, bool ok) {
            // A page replaced before it finished reports its end too; only the last one asked for counts.
            if (url != m_url)
                return;
            m_loaded = true;
            emit PageLoaded(ok);
            AwaitDrawn();
        },
        [this](const QUrl& url) {
            if (url == m_url)
                ShowPageDrawn();
        });
    auto* stack = static_cast<QStackedLayout*>(holder->layout());
    stack->addWidget(m_engine->View());
    // The engine shows black, then white, before it draws its first page: the ground lies over it until then.
    m_ground = new QWidget;
    m_ground->setPalette(palette());
    m_ground->setBackgroundRole(backgroundRole());
    m_ground->setAutoFillBackground(true);
    stack->addWidget(m_ground);
    stack->setCurrentWidget(m_ground);
    if (m_window) {
        auto* frame = new EngineFrame(m_window);
        m_frame = frame;
        layout()->addWidget(QWidget::createWindowContainer(frame, this));
        m_window->winId();
        frame->Adopt();
        m_window->installEventFilter(this);
        m_window->setVisible(isVisible());
    }
    // The engine lays its first page out at the view's size, not at a new widget's default one.
    layout()->activate();
    stack->activate();
    return true;
}

// Should the engine never tell that it drew the page, the page is not kept from sight for long once the view
// is shown. A view not shown draws nothing, so it waits until it is.
void HtmlView::AwaitDrawn()
{
    QTimer::singleShot(kLongestWaitForDrawnMs, this, [this] {
        if (isVisible())
            ShowPageDrawn();
    });
}

void HtmlView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The engine's own window is shown and hidden with the view: hidden, the engine stops drawing.
    if (m_window)
        m_window->show();
    if (m_ground && m_loaded)
        AwaitDrawn();
}

void HtmlView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_window)
        m_window->hide();
}

bool HtmlView::eventFilter(QObject* watched, QEvent* event)
{
    // The engine's window made anew goes back into the frame, before it is shown.
    if (watched == m_window && event->type() == QEvent::WinIdChange && m_frame)
        static_cast<EngineFrame*>(m_frame.data())->Adopt();
    return QWidget::eventFilter(watched, event);
}

void HtmlView::ShowPageDrawn()
{
    delete m_ground;
    m_ground = nullptr;
}

void HtmlView::ShowUnavailable(const QString& reason)
{
    const QString text = "The browser engine that shows report pages could not be loaded, so no page can be "
                         "shown here.";
    // Where the page would be, so the window does not show what lies beneath the view.
    m_unavailable = new QLabel(text, this);
    m_unavailable->setWordWrap(true);
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_unavailable->setMargin(12);
    m_unavailable->setAutoFillBackground(true);
    layout()->addWidget(m_unavailable);
    MsgBox(text + "\n\n" + reason, vbExclamation);
}

bool HtmlView::Navigate(const QString& path, int /*flags*/)
{
    m_path = path;
    m_loaded = false;
    if (!StartEngine())
        return false;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        m_url = QUrl("about:blank");
        m_engine->Clear();
        return false;
    }
    // Each page gets an address of its own, so the end of loading is told apart from that of a page it
    // replaced; the query does not change which file is read or where its pictures are found.
    m_url = QUrl::fromLocalFile(info.absoluteFilePath());
    m_url.setQuery(QString("view=%1").arg(++m_serial));
    m_engine->Load(m_url);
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
    m_engine->RunScript(script, [answer](const QVariant& value) {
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
