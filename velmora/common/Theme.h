#pragma once

class QWidget;

// The one look of Velmora's windows: captions, group boxes, check boxes, option buttons and grids, laid
// once over the whole application so no window carries a style of its own.
namespace theme {

// Installs the application style sheet; call once at start-up, after the QApplication exists.
void Apply();

// The application style sheet Apply installs.
const char* StyleSheet();

// Marks a window that wears a gradient background: on a dark one its captions are drawn light, on a bright one
// (the yellow of the rule dialogs) they stay dark. PaintGradient calls it; it is harmless to call twice.
void MarkGradientWindow(QWidget* window, bool dark = true);

// The few text kinds that differ from an ordinary caption.
enum class TextRole { Title, Link, Fine, ModeButton };
void SetRole(QWidget* w, TextRole role);

}  // namespace theme
