#pragma once

#include <QtGlobal>

class QLineEdit;

namespace platform {

// Sets up a box that types a name the program keeps in its files (a driver's, a team's), so that what the box
// holds is what a file keeps and reads back: the name stays on one line (a line end pasted with it becomes a
// blank, as a file's writer makes it), a '"' becomes a "'" (a file's quoted text item cannot hold one), and the
// box holds at most `largest` 16-bit units, as the files count them, and never half of a letter outside the
// 16-bit range. Typed or pasted past the bound, the box keeps what fits of what came in, as a box's own
// length limit does; the box's text is never longer, so its own limit is left alone.
void MakeNameBox(QLineEdit* box, qsizetype largest);

}  // namespace platform
