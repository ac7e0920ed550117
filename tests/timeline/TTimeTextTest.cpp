#include "core/TTimeText.h"
#include "timeline/TTickCount.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

TEST(TimeText, FormatsSignHoursAndRoundedHundredths)
{
    const struct
    {
        int32_t milliseconds;
        const char* text;
    } cases[] = {
        {0, "0:00:00.00"},
        {2000, "0:00:02.00"},
        {-2000, "-0:00:02.00"},
        {3723450, "1:02:03.45"},
        {10025, "0:00:10.02"}, // half to even, down
        {10035, "0:00:10.04"}, // half to even, up
        {10005, "0:00:10.00"},
        {-4, "-0:00:00.00"},     // sign follows the time, not the rounded text
        {10996, "0:00:11.00"},   // 100 hundredths carried into the seconds
        {59996, "0:01:00.00"},   // and on into the minutes
        {3599999, "1:00:00.00"}, // and the hours
        {36000000 * 3, "30:00:00.00"},
        {std::numeric_limits<int32_t>::min(), "-596:31:23.65"},
        {std::numeric_limits<int32_t>::max(), "596:31:23.65"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeText(c.milliseconds).toStdString(), c.text) << c.milliseconds;
}

TEST(TimeText, SplitsTheMagnitude)
{
    const TTimeParts parts = SplitTime(-3723456);
    EXPECT_EQ(parts.Hours, 1);
    EXPECT_EQ(parts.Minutes, 2);
    EXPECT_EQ(parts.Seconds, 3);
    EXPECT_EQ(parts.Hundredths, 46);
}

TEST(TickCount, DifferencesSurviveTheWrap)
{
    const struct
    {
        uint32_t later;
        uint32_t earlier;
        int32_t difference;
    } cases[] = {
        {1500, 500, 1000},     {500, 1500, -1000},           {5, 0xFFFFFFFBu, 10}, // the counter wrapped in between
        {0xFFFFFFFBu, 5, -10}, {0x7FFFFFFFu, 0, 0x7FFFFFFF}, {0x80000000u, 0, std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TickDiff(c.later, c.earlier), c.difference) << c.later << " - " << c.earlier;
}
