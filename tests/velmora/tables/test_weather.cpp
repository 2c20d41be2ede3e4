/*
 * Checks the weather rolls through the shared tables fixture: QueueTotal fixes the next dice
 * total, then RollWeatherStart or RollWeatherCycle runs. Each check reads the weather globals, the
 * track condition, the fixture's dialog log and the posted highlights. The cases pin the start
 * ranges 2-4, 5-6 and 7-12, the one-step moves of a cycle roll, and when the pop-up is shown.
 */
#include "TablesFixture.h"

using WeatherTest = TablesTest;

TEST_F(WeatherTest, StartRollSetsWeatherAndTrackOnFixedRanges)
{
    // Each case is a start roll with the weather label, track and colour it must produce.
    struct Case {
        int roll;
        QString weather, track, colour;
    } cases[] = {{2, "Raining (2)", "Wet", "red"},    {4, "Raining (4)", "Wet", "red"},
                 {5, "Cloudy (5)", "Dry", "yellow"},  {6, "Cloudy (6)", "Dry", "yellow"},
                 {7, "Clear (7)", "Dry", "green"},    {12, "Clear (12)", "Dry", "green"}};
    for (const Case& c : cases) {
        // Called again for every case so each roll starts from fresh globals, an empty log and no
        // highlights.
        SetUp();
        g_FirstHumanCar = 1;
        QueueTotal(c.roll);
        RollWeatherStart();
        EXPECT_EQ(g_WeatherValue, c.roll);
        // A start roll sets the previous value too, so the first cycle roll has nothing older to
        // compare with.
        EXPECT_EQ(g_WeatherValuePrev, c.roll);
        EXPECT_EQ(g_TrackCondition, c.track);
        // The log order is fixed: the roll, the start display, the labels, then the indicator.
        EXPECT_EQ(dialogs.log, (QStringList{"weather rolled 0", "start " + c.weather + " " + c.track + " " + c.colour,
                                            "labels " + c.weather + " " + c.track, "indicator"}));
        // A start posts exactly one highlight, with code 19; cycle rolls post code 20.
        ASSERT_EQ(PostedHighlights().size(), 1u);
        EXPECT_EQ(PostedHighlights()[0].code, 19);
        EXPECT_EQ(PostedHighlights()[0].text, c.weather);
    }
}

TEST_F(WeatherTest, CycleRollsMoveTheWeatherOneStep)
{
    // Rows: worsen 2-5, steady 6-8, improve 9-12.
    struct Step {
        int roll;
        int value;
        QString track, text, colour;
    };
    // The track starts wet at 4 or below, matching the start rule. Each step clears the highlights
    // and the log so it is checked only against its own roll.
    const auto run = [this](int start, std::initializer_list<Step> steps) {
        SetUp();
        g_WeatherValue = g_WeatherValuePrev = static_cast<int16_t>(start);
        g_TrackCondition = start <= 4 ? "Wet" : "Dry";
        for (const Step& s : steps) {
            PostedHighlights().clear();
            dialogs.log.clear();
            QueueTotal(s.roll);
            RollWeatherCycle();
            EXPECT_EQ(g_WeatherValue, s.value) << start;
            EXPECT_EQ(g_TrackCondition, s.track) << s.value;
            ASSERT_EQ(PostedHighlights().size(), 1u);
            EXPECT_EQ(PostedHighlights()[0].code, 20);
            EXPECT_EQ(PostedHighlights()[0].text, s.text);
            EXPECT_TRUE(dialogs.log.contains("cycle " + s.colour)) << dialogs.log.join("|").toStdString();
        }
    };
    // After rain the track stays wet through the first cloudy roll, and dries on the next.
    run(4, {{10, 5, "Wet", "Improving (5)", "green"}, {11, 6, "Dry", "Improving (6)", "green"}});
    // A start at 5 is dry, and a steady roll keeps it dry.
    run(5, {{7, 5, "Dry", "Steady (5)", "yellow"}});
    // At the ends the value is held: a worsening roll at 2 stays at 2, and an improving roll at 12
    // stays at 12, but the text still names the move.
    run(2, {{3, 2, "Wet", "Worsening (2)", "red"}});
    run(12, {{12, 12, "Dry", "Improving (12)", "green"}});
    // Going down, the track turns wet as soon as the value reaches 4, while drying (see the run
    // from 4) waits one step past it.
    run(7, {{2, 6, "Dry", "Worsening (6)", "red"}, {5, 5, "Dry", "Worsening (5)", "red"},
            {4, 4, "Wet", "Worsening (4)", "red"}});
}

TEST_F(WeatherTest, WithoutAHumanCarEveryChangeShowsThePopUp)
{
    // Roll 7 is a steady roll from 8, so the value does not move, yet the pop-up is still
    // expected.
    g_WeatherValue = g_WeatherValuePrev = 8;
    g_FirstHumanCar = 0;
    QueueTotal(7);
    RollWeatherCycle();
    EXPECT_TRUE(dialogs.log.contains("hover"));

    dialogs.log.clear();
    // With a human car set, the same roll shows no pop-up.
    g_FirstHumanCar = 3;
    QueueTotal(7);
    RollWeatherCycle();
    EXPECT_FALSE(dialogs.log.contains("hover"));

    // A value no roll can give shows "Error" and leaves the track as it was.
    g_WeatherValue = 0;
    // The track is set to Wet first, so the expected "Wet" in the labels proves the track was left
    // unchanged.
    g_TrackCondition = "Wet";
    dialogs.log.clear();
    ShowWeatherState();
    EXPECT_EQ(dialogs.log.first(), "labels Error Wet");
}
