#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <QWindow>

class QLabel;

// The page view of the report windows: a browser engine that shows a local HTML file, with the pictures
// beside it, and nothing from the network. Reports rewrite the same file for every build, so each Navigate
// reads it and its pictures again. The engine is a library of its own (built beside the programs), loaded
// when a page view is made and started on the first Navigate, so a program that makes no page view maps none
// of it. When it cannot be loaded the view says so once and stays empty; the program goes on.
namespace platform {

class PageEngine;

inline constexpr int navNoHistory = 2;

// Settings the engine needs before the application object exists: the sandbox off when running as root
// (Chromium refuses to start otherwise) and software drawing on the offscreen platform. Every main that may
// show a page view calls it first. (The OpenGL context the engine shares is made with the first page view.)
void PrepareHtmlViews();

// Tests point the page views made from now on at another library file (a missing or broken one); an empty
// path goes back to the usual places: the running program's folder, then the program folder of the build.
void UsePageEngineLibrary(const QString& path);

// Where the engine draws. It draws through OpenGL, and Qt draws every window that holds it through OpenGL as a
// whole from then on, for the rest of the process: without a GPU each repaint of that window is then done in
// software. A report's window is the page and may well draw so; a view inside a busy window (the race window,
// whose cars move all race long) keeps the engine in a window of its own, embedded where the view is, and only
// that window draws through OpenGL.
enum class EngineWindow { Shared, OwnWindow };

class HtmlView : public QWidget {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr, EngineWindow engineWindow = EngineWindow::Shared);
    ~HtmlView() override;

    // Shows the file at `path` as it is now. `flags` is accepted for the classic call's sake; the view keeps
    // no history either way. False (and an empty page) when the file cannot be read or the engine not loaded.
    bool Navigate(const QString& path, int flags = 0);
    QString LocationPath() const { return m_path; }

    bool Visible() const { return !isHidden(); }
    void SetVisible(bool on) { setVisible(on); }

    // True once the page of the last Navigate has finished loading. Pages load while the event loop runs.
    bool Loaded() const { return m_loaded; }
    // Until its first page is drawn the view shows its ground colour, not the engine's empty black or white.
    bool ShowsGround() const { return m_ground != nullptr; }
    // Runs the event loop until the last Navigate's page has loaded; false when it did not within the time.
    bool WaitLoaded(int timeoutMs = 60000);
    // Runs a script in the shown page (apart from the page's own scripts) and waits for its result.
    QVariant Evaluate(const QString& script, int timeoutMs = 60000);
    // The page's text as the engine lays it out (its innerText); empty before a page has loaded.
    QString PageText();
    // The engine's view, or null before the first Navigate (and when the engine could not be loaded).
    QWidget* Engine() const;

signals:
    void PageLoaded(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool StartEngine();
    void ShowUnavailable(const QString& reason);
    void AwaitDrawn();
    void ShowPageDrawn();

    EngineWindow m_engineWindow;
    PageEngine* m_engine = nullptr;
    // The engine's own window, when it has one, and the window embedded in this view that holds it.
    QWidget* m_window = nullptr;
    QPointer<QWindow> m_frame;
    // Lies over the engine's view until its first page is drawn.
    QWidget* m_ground = nullptr;
    QLabel* m_unavailable = nullptr;
    QString m_path;
    QUrl m_url;
    int m_serial = 0;
    bool m_loaded = false;
};

}  // namespace platform
