#pragma once

#include <QPointer>
#include <QWidget>
#include <type_traits>

// Window life cycle: each window class has at most one instance, created the first time anything
// touches it (its Form_Load runs then). IsLoaded never creates one. Unload hides the window at once
// and destroys it once the handler that asked has returned.
namespace platform {

namespace detail {
template <class T>
QPointer<T>& FormSlot()
{
    static QPointer<T> slot;
    return slot;
}
}  // namespace detail

template <class T>
bool IsLoaded()
{
    return !detail::FormSlot<T>().isNull();
}

template <class T>
T& Form()
{
    QPointer<T>& slot = detail::FormSlot<T>();
    if (slot.isNull()) {
        T* w = new T();
        slot = w;
        if constexpr (requires(T & t) { t.Form_Load(); })
            w->Form_Load();
        // A window may unload itself while loading; it stays valid until the event loop deletes it.
        return *w;
    }
    return *slot;
}

template <class T>
void Unload()
{
    QPointer<T>& slot = detail::FormSlot<T>();
    if (slot.isNull())
        return;
    T* w = slot.data();
    slot = nullptr;
    if constexpr (requires(T & t) { t.Form_Unload(); })
        w->Form_Unload();
    w->hide();
    w->deleteLater();
}

}  // namespace platform
