/*
 * Writes the track window's settings page, the current race's block in TrackWindow form, and shows
 * it only when the page file was written.
 */
#include "velmora/reports/RaceInfoPage.h"

#include "platform/HtmlView.h"
#include "velmora/reports/RaceInfo.h"
#include "velmora/reports/ReportPage.h"

bool BuildRaceInfoPage()
{
    ReportPage page;
    if (!page.Open())
        return false;
    page.Head("Race Results");
    WriteRaceInfoBlock(page, CurrentRaceInfoFacts(), RaceInfoForm::TrackWindow);
    return page.Close();
}

void ShowRaceInfoPage(platform::HtmlView& view)
{
    if (BuildRaceInfoPage())
        ShowReportPage(view);
}
