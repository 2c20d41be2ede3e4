/*
 * Cuts texts read from files to a short preview.
 */
#include "velmora/common/PreviewText.h"

#include "platform/ShownLines.h"

QString PreviewText(const QString& text) { return platform::CutShort(text, 256); }
