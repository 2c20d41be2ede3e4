#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>
#include <vector>

// Rich text as the text views keep it: a list of runs, each a stretch of text in one character
// format. Line ends inside a run are CR LF, columns are tabs. WriteRtf and ReadRtf translate to and
// from RTF, enough for report texts and a short agreement text; reading never fails on bad markup,
// it keeps what it can make out.
namespace platform {

struct RtfRun {
    QString text;
    bool bold = false;
    bool underline = false;
    QString fontName = "Arial";
    double fontSize = 10;  // points; RTF keeps half points, so 8.5 survives
    QColor color = QColor(0, 0, 0);

    bool SameFormat(const RtfRun& o) const
    {
        return bold == o.bold && underline == o.underline && fontName == o.fontName &&
               fontSize == o.fontSize && color == o.color;
    }
    bool operator==(const RtfRun& o) const { return text == o.text && SameFormat(o); }
};

// "{\rtf1\ansi\ansicpg1252\deff0{\fonttbl...}{\colortbl;...}" then the runs, each preceded by the
// control words that change the format; "\par" for CR LF, "\tab", "\'hh" for characters 128..255
// and "\uN?" beyond. Pure ASCII. `baseFont` is font 0 of the table.
QString WriteRtf(const std::vector<RtfRun>& runs, const QString& baseFont);

// The runs of an RTF text (adjacent runs of one format merged); nullopt when the data does not
// start as RTF ("{\rtf").
std::optional<std::vector<RtfRun>> ReadRtf(const QByteArray& data);

// The classic 16 colours by number: 0 black, 1 dark blue, 2 dark green, 3 dark cyan, 4 dark red,
// 5 dark magenta, 6 dark yellow, 7 light grey, 8 dark grey, 9 blue, 10 green, 11 cyan, 12 red,
// 13 magenta, 14 yellow, 15 white. Other numbers give black.
QColor QBColor(int n);

}  // namespace platform
