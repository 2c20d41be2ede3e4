#pragma once

#include <QString>

// The one-letter direction texts the race globals hold ("S", "L", "R", " "). The driver and the legal-move
// rules work on them at every step of every trial move, so they read and write them as chars.
namespace letters {

// The letter of a one-letter text; '\0' for any other text, so it equals no letter.
inline char Of(const QString& text)
{
    return text.size() == 1 && text.front().unicode() < 128 ? static_cast<char>(text.front().unicode()) : '\0';
}

// The text of a letter; the usual ones are built from static data, so assigning them allocates nothing.
inline QString Text(char letter)
{
    switch (letter) {
    case 'S':
        return QStringLiteral("S");
    case 'L':
        return QStringLiteral("L");
    case 'R':
        return QStringLiteral("R");
    case ' ':
        return QStringLiteral(" ");
    default:
        return QString(QLatin1Char(letter));
    }
}

// Sets a letter text, leaving it alone when it already holds the letter (no assignment on every step).
inline void Set(QString& text, char letter)
{
    if (letter == '\0' || Of(text) != letter)
        text = Text(letter);
}

}  // namespace letters
