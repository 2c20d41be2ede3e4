#pragma once

#include <QString>

// A text read from a file as a preview shows it: up to its first 256 characters, with "…" in place of the rest.
// Laying out a text costs time that grows faster than its length, and a preview must answer a click at once;
// nobody reads a track name past a few lines anyway. The text itself stays whole wherever it is kept.
QString PreviewText(const QString& text);
