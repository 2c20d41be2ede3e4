#pragma once

#include <QColor>
#include <QString>

class QFontMetrics;
class QLabel;
class QWidget;

// The one look of Velmora's windows: captions, group boxes, check boxes, option buttons and grids, laid
// once over the whole application so no window carries a style of its own.
namespace theme {

// Installs the look both programs share (platform/Look.h), its check boxes and option buttons among it, and
// Velmora's style sheet; call once at start-up, after the QApplication exists. Calling it again does no harm.
void Apply();

// The application style sheet Apply installs.
const char* StyleSheet();

// Marks a window that wears a gradient background: on a dark one its captions are drawn light, on a bright one
// (the yellow of the rule dialogs) they stay dark. PaintGradient calls it; it is harmless to call twice.
// Words that sit on a light surface inside a dark window (a tab page, a list) stay dark, and the windows it
// opens (message boxes, file dialogs) keep the platform's own look.
void MarkGradientWindow(QWidget* window, bool dark = true);

// Decides the colour of the words in the window again, once its gradient picture is laid.
void RefreshTones(QWidget* window);

// The few text kinds that differ from an ordinary caption. A Row is one line of a list a panel shows one under
// another (the possible results of a dice table): the rows of one panel are drawn alike, on one backing and in
// one ink, so that none of them reads as picked out from the others.
enum class TextRole { Title, Link, Fine, ModeButton, Row };
void SetRole(QWidget* w, TextRole role);

// A widget whose words its window colours itself (an outcome colour on a patch of its own): the theme leaves
// its colours alone.
void KeepInk(QWidget* w);

// `ink` made dark or light enough to be read on `background`, keeping its hue: a green that means
// "reachable" stays green, a red that means "over the limit" stays red.
QColor Readable(QColor ink, QColor background);
// The same for words a disabled control draws in a colour of its own: dim, but still read at 3:1.
QColor Dimmed(QColor ink, QColor background);

// `text` on one line of at most `width` pixels in `metrics`: whole where it fits, else cut at its end with "…".
QString Cut(const QString& text, const QFontMetrics& metrics, int width);

// Shows `text` on one line in a label of a fixed width, as a name of any length is shown: whole where it fits,
// else cut at its end with "…" and given whole as the label's tip. It is cut anew when the label's width or font
// changes, and `WholeText` gives back what it holds. `kept` follows `text` and is never cut: `text` gives way.
void ShowCut(QLabel* label, const QString& text, const QString& kept = {});
QString WholeText(const QLabel* label);

}  // namespace theme
