#pragma once

#include <QPalette>

class QStyle;

// The look both programs share: Qt's Fusion style with check boxes and option buttons of its own, and one
// application palette. Menus, lists, trees and the file dialogs take their colours from the application
// palette, so what they show is decided here.
namespace platform {

// The standard palette of `style` (Fusion's), with disabled words that read at 3:1 or more on every ground a
// control lays under them while still plainly dimmer than enabled ones, and a selection that its words read on
// at 4.5:1 or more.
QPalette LookPalette(const QStyle& style);

// A new copy of the style both programs wear (the caller owns it): Fusion, with check boxes and option buttons
// that stand out on any ground a window lays under them, light or dark.
QStyle* NewLookStyle();

// Installs the look style and its palette for the whole application. Call once, after the QApplication
// exists; a program's own look lays its extras on top.
void ApplyLook();

}  // namespace platform
