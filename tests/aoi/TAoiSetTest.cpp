/*
 * Checks a set of AOIs through its own calls. Each name belongs to one area, and a refused add or
 * rename leaves the set as it was. Edits reach a static area at every time but a dynamic one only
 * at the time given. A point finds the area added last among those active then. Every test starts
 * from Scene, with the still sign at index 0 and the moving car at index 1.
 */
#include "core/TAoiSet.h"
#include "tests/aoi/AoiFixtures.h"

#include <gtest/gtest.h>

namespace {
using S = TAoiShape;

TAoiSet Scene()
{
    return SetOf({Static("sign", Box(S::Rectangle, 80, 80, 120, 120)),
                  Moving("car", {{1000, Box(S::Ellipse, 0, 0, 20, 10)}, {2000, Box(S::Ellipse, 100, 0, 120, 10)}})});
}
} // namespace

TEST(AoiSet, EachNameNamesOneArea)
{
    TAoiSet set = Scene();
    EXPECT_EQ(set.IndexOf("car"), 1);
    EXPECT_EQ(set.IndexOf("bus"), -1);
    // FreeName gives the first free numbered form of the stem: "AOI 1" while no area has that
    // name, then "AOI 2" once it is taken.
    EXPECT_EQ(set.FreeName("AOI"), "AOI 1");
    set.Add(Static("AOI 1", Box(S::Rectangle, 0, 0, 1, 1)));
    EXPECT_EQ(set.FreeName("AOI"), "AOI 2");

    // A copy to show that each refused add and rename changes nothing.
    const TAoiSet before = set;
    EXPECT_THROW(set.Add(Static("sign", Box(S::Rectangle, 0, 0, 1, 1))), std::runtime_error);
    try {
        set.Rename(1, "sign");
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "an AOI named \"sign\" exists already");
    }
    EXPECT_THROW(set.Rename(0, ""), std::runtime_error);
    EXPECT_EQ(set, before);
    set.Rename(0, "sign"); // its own name
    set.Rename(0, "road sign");
    EXPECT_EQ(set.At(0).Name(), "road sign");
    EXPECT_THROW(set.Rename(7, "x"), std::out_of_range);
}

TEST(AoiSet, EditsAStaticAreaEverywhereAndADynamicOneAtTheTime)
{
    TAoiSet set = Scene();
    set.Move(0, 1500, {10, -5});
    EXPECT_EQ(set.At(0).OutlineAt(0).Bounds(), QRectF(90, 75, 40, 40));
    // On a static area the time is ignored. Handle 4 drags the bottom right corner to 140,140
    // while the top left stays at 90,75.
    set.MoveHandle(0, 99999, 4, {140, 140});
    EXPECT_EQ(set.At(0).OutlineAt(0).Bounds(), QRectF(QPointF(90, 75), QPointF(140, 140)));
    EXPECT_FALSE(set.At(0).Dynamic());

    // Moving the car half way adds a keyframe there; its ends stay.
    set.Move(1, 1500, {0, 50});
    ASSERT_EQ(set.At(1).Keyframes().size(), 3u);
    // Half way the car lies at 50,0, and moved by 0,50 it is at 50,50. At 1250 ms it is half way
    // from 0,0 to there, at 25,25.
    EXPECT_EQ(set.At(1).OutlineAt(1500).Bounds(), QRectF(50, 50, 20, 10));
    EXPECT_EQ(set.At(1).OutlineAt(1000).Bounds(), QRectF(0, 0, 20, 10));
    EXPECT_EQ(set.At(1).OutlineAt(1250).Bounds(), QRectF(25, 25, 20, 10));
    set.Reshape(1, 2000, Box(S::Ellipse, 100, 0, 130, 30));
    EXPECT_EQ(set.At(1).Keyframes().size(), 3u);
    EXPECT_EQ(set.At(1).OutlineAt(2000).Bounds(), QRectF(100, 0, 30, 30));
    set.RemoveKeyframe(1, 1);
    // Without the 1500 ms keyframe, 1500 lies half way between 0,0 to 20,10 and the reshaped 100,0
    // to 130,30, giving corners 50,0 and 75,20.
    EXPECT_EQ(set.At(1).OutlineAt(1500).Bounds(), QRectF(50, 0, 25, 20));

    // A keyframe set on the static sign makes it dynamic: later moves stay at their time.
    set.SetKeyframe(0, 0);
    set.SetKeyframe(0, 1000);
    set.Move(0, 1000, {100, 0});
    EXPECT_EQ(set.At(0).OutlineAt(0).Bounds(), QRectF(QPointF(90, 75), QPointF(140, 140)));
    EXPECT_EQ(set.At(0).OutlineAt(1000).Bounds(), QRectF(QPointF(190, 75), QPointF(240, 140)));
    // The sign's keyframes now end at 1000 ms, so without hold it is inactive just after.
    EXPECT_FALSE(set.At(0).ActiveAt(1001));
    set.SetHold(0, true);
    EXPECT_TRUE(set.At(0).ActiveAt(1001));

    set.SetColor(1, QColor("#123456"));
    EXPECT_EQ(set.At(1).Color(), QColor("#123456"));
    set.Remove(0);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(set.At(0).Name(), "car");
    EXPECT_THROW(set.Remove(1), std::out_of_range);
}

TEST(AoiSet, AClickPicksTheTopmostAreaActiveThen)
{
    TAoiSet set = Scene(); // the car: 0-20 x 0-10 at 1 s, 100-120 at 2 s
    set.Add(Static("road", Box(S::Rectangle, 0, 0, 200, 50)));
    EXPECT_EQ(set.TopmostAt({90, 90}, 0), 0);       // the sign alone
    EXPECT_EQ(set.TopmostAt({10, 5}, 1000), 2);     // the road lies over the car
    EXPECT_EQ(set.TopmostAt({300, 300}, 1000), -1); // nothing there
    set.Remove(2);
    EXPECT_EQ(set.TopmostAt({10, 5}, 1000), 1);
    EXPECT_EQ(set.TopmostAt({10, 5}, 2500), -1); // the car has gone
}
