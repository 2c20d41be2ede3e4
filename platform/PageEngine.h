#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

// What the page view asks of the browser engine. The engine lives in a library of its own that the page view
// loads when it first shows a page, so a program that shows no page never maps the engine; this header is all
// the two sides share, and it names nothing of the engine.
namespace platform {

class PageEngine {
public:
    virtual ~PageEngine() = default;
    // The engine's own view, a child of the widget the engine was made for; it is deleted with that widget,
    // and this object with it.
    virtual QWidget* View() = 0;
    // Loads the page at a file address; its end is told through the loaded hook.
    virtual void Load(const QUrl& url) = 0;
    // Shows an empty page.
    virtual void Clear() = 0;
    // Runs a script in the shown page, apart from the page's own scripts; `done` gets its result later.
    virtual void RunScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

// Called when a page has finished loading, well or not (not when it starts).
using PageLoadedHook = std::function<void(const QUrl& url, bool ok)>;
// Called once the view has drawn the page that finished loading last: from then on the page is what it shows.
// A view that is not shown draws nothing, so this comes only once it is.
using PageDrawnHook = std::function<void(const QUrl& url)>;

// The one function the engine's library exports. Its name carries the version of this interface, so a library
// built against another version is refused instead of called.
using CreatePageEngineFunction = PageEngine* (*)(QWidget* parent, PageLoadedHook loaded, PageDrawnHook drawn);
#define VT_CREATE_PAGE_ENGINE vt_CreatePageEngine_2
inline constexpr char kCreatePageEngineSymbol[] = QT_STRINGIFY(VT_CREATE_PAGE_ENGINE);

}  // namespace platform
