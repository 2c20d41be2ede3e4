#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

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

class HtmlView : public QWidget {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);
    ~HtmlView() override;

    // Shows the file at `path` as it is now. `flags` is accepted for the classic call's sake; the view keeps
    // no history either way. False (and an empty page) when the file cannot be read or the engine not loaded.
    bool Navigate(const QString& path, int flags = 0);
    QString LocationPath() const { return m_path; }

    bool Visible() const { return !isHidden(); }
    void SetVisible(bool on) { setVisible(on); }

    // True once the page of the last Navigate has finished loading. Pages load while the event loop runs.
    bool Loaded() const { return m_loaded; }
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

private:
    bool StartEngine();
    void ShowUnavailable(const QString& reason);

    PageEngine* m_engine = nullptr;
    QLabel* m_unavailable = nullptr;
    QString m_path;
    QUrl m_url;
    int m_serial = 0;
    bool m_loaded = false;
};

}  // namespace platform
