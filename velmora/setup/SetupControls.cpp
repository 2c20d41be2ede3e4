/*
 * Free helpers the race and season setup dialogs share for number lists, pit allotment, the track
 * preview and team lists. The pit and track helpers write shared globals as well as controls.
 */
#include "velmora/setup/SetupControls.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <cstdlib>

#include "platform/RichTextBox.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/common/PreviewText.h"
#include "velmora/common/modCarFiles.h"

int16_t Number(const QComboBox* box) { return platform::CInt(platform::Val(box->currentText())); }

void FillNumbers(QComboBox* box, int from, int to)
{
    // Signals are blocked so that clearing and refilling do not run the list's handler. Because
    // the index is left at -1, the player's first pick counts as a change.
    const QSignalBlocker quiet(box);
    box->clear();
    for (int v = from; v <= to; ++v)
        box->addItem(QString::number(v));
    box->setCurrentIndex(-1);
}

void ShowNumber(QComboBox* box, int value)
{
    // The nearest item is found by absolute difference, and on a tie the earlier item wins; an
    // empty list leaves the box as it was. For example, items 0..25 and value 30 show 25.
    int best = -1;
    for (int i = 0; i < box->count(); ++i)
        if (best < 0 || std::abs(box->itemText(i).toInt() - value) < std::abs(box->itemText(best).toInt() - value))
            best = i;
    if (best >= 0)
        box->setCurrentIndex(best);
}

void SetPitAllotmentForStops(int laps, int stops)
{
    // For example, 50 laps and 2 stops give a share of 16.67, a start of 17 and a replenishment of
    // 16. Since 17 + 2 × 16 = 49 falls one lap short, the replenishment becomes 17.
    const double share = static_cast<double>(laps) / (stops + 1);
    g_StartAllotment = static_cast<int16_t>(platform::Int(share + 0.5));
    g_PitReplenishment = static_cast<int16_t>(platform::Int(share));
    if (g_StartAllotment + stops * g_PitReplenishment < laps)
        ++g_PitReplenishment;
}

void ShowTrackPreview(platform::RichTextBox* box, const TrackHeader& header)
{
    g_TrackMiles = header.miles;
    g_TrackName = header.name;
    g_TrackCity = header.city;
    g_TrackCountry = header.country;
    g_TrackShortName = header.shortName;
    box->SetText(" ");
    box->SetSelFontName("Times New Roman");
    box->SetSelFontSize(8);
    box->SetSelBold(true);
    box->SetSelText(PreviewText(g_TrackName) + "\r\n");
    box->SetSelBold(false);
    box->SetSelText(PreviewText(g_TrackCity) + "\r\n" + PreviewText(g_TrackCountry) + "\r\n" +
                    "Distance: " + platform::FormatGeneral(g_TrackMiles) + " miles");
}

bool FillTeamList(QComboBox* box, const QString& teamFile)
{
    box->clear();
    QStringList teams;
    if (!ReadTeamFile(teamFile, teams))
        return false;
    box->addItems(teams);
    return true;
}
