#include "velmora/common/PreviewText.h"

namespace {
constexpr qsizetype kShownCharacters = 256;
}  // namespace

QString PreviewText(const QString& text)
{
    if (text.size() <= kShownCharacters)
        return text;
    qsizetype cut = kShownCharacters;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;  // never half a character
    while (cut > 0 && text.at(cut - 1).isSpace())
        --cut;  // the mark follows the last word, not a blank that wraps it to a line of its own
    return text.left(cut) + QChar(0x2026);
}
