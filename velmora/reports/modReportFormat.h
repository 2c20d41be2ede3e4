#pragma once

#include <QString>

#include "velmora/data/GlobalsCore.h"

// The pieces every report page is made of: the time texts, the fixed font tags and cell openers, and the
// way text from the race and numbers with fixed decimals are put on a page.

// Font tags: face (Times New Roman, Courier New), size 1..5, colour black or white. Empty until
// HtmlFontCell has run at start-up.
VT_GLOBAL(QString, g_HtmlTimes1Black);
VT_GLOBAL(QString, g_HtmlTimes2Black);
VT_GLOBAL(QString, g_HtmlTimes3Black);
VT_GLOBAL(QString, g_HtmlTimes4Black);
VT_GLOBAL(QString, g_HtmlTimes5Black);
VT_GLOBAL(QString, g_HtmlCourier1Black);
VT_GLOBAL(QString, g_HtmlCourier2Black);
VT_GLOBAL(QString, g_HtmlCourier3Black);
VT_GLOBAL(QString, g_HtmlCourier4Black);
VT_GLOBAL(QString, g_HtmlCourier5Black);
VT_GLOBAL(QString, g_HtmlTimes1White);
VT_GLOBAL(QString, g_HtmlTimes2White);
VT_GLOBAL(QString, g_HtmlTimes3White);
VT_GLOBAL(QString, g_HtmlTimes4White);
VT_GLOBAL(QString, g_HtmlTimes5White);
VT_GLOBAL(QString, g_HtmlCourier1White);
VT_GLOBAL(QString, g_HtmlCourier2White);
VT_GLOBAL(QString, g_HtmlCourier3White);
VT_GLOBAL(QString, g_HtmlCourier4White);
VT_GLOBAL(QString, g_HtmlCourier5White);
// ALIGN="CENTER", and the openers of a plain and a centred data cell in size-2 Courier New.
VT_GLOBAL(QString, g_HtmlAlignCenter);
VT_GLOBAL(QString, g_HtmlCell);
VT_GLOBAL(QString, g_HtmlCellCenter);

// Fills the markup strings above; the main window's start-up calls it once.
void HtmlFontCell();

// Race times: "mm:ss" under an hour, "hh:mm:ss" from an hour on (hours grow past two digits). The duration
// is taken to the nearest thousandth of a second and split exactly, so 3660 s gives "01:01:00".
QString FormatTimeMS(const double& seconds);
// Lap and qualifying times: "m:ss.ttt", minutes within the hour (3725.5 s gives "2:05.500").
QString FormatTimeMSms(const double& seconds);

// Text from the race (names, places, highlight lines) made safe for a page: & < > " as entities.
QString HtmlText(const QString& text);
// A number with a fixed count of decimals and US grouping, a half rounded away from zero (0.125 -> "0.13").
QString FixedDecimals(double value, int decimals);
// A gap behind the car it is measured from, the one way every report shows it: "0.00" when there is none (or
// it rounds to none), otherwise a minus sign and the seconds ("-4.50"); a car a whole lap or more down shows
// its laps instead ("1 lap", "3 laps"). Callers add " sec." where their column wants it.
QString GapText(double secondsBehind, int lapsBehind = 0);
// Left-aligned in a fixed width: blanks added on the right, or cut.
QString FixedWidth(const QString& text, int width);
