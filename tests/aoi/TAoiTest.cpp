/*
 * Checks a single AOI: how its keyframes give its shape and activity at any time, what the
 * constructor refuses and with which message, and how edits at a time change, add or remove
 * keyframes. A dynamic area moves linearly between keyframes and is active only from its first to
 * its last keyframe unless it holds. An area with one keyframe is static, active and unchanged at
 * every time.
 */
#include "core/TAoi.h"
#include "tests/aoi/AoiFixtures.h"

#include <gtest/gtest.h>

namespace {
using S = TAoiShape;

// A square of 20 moving 100 pixels right between 1 s and 2 s, then 100 down by 3 s.
TAoi Car(bool hold = false)
{
    return Moving("car",
                  {{1000, Box(S::Rectangle, 0, 0, 20, 20)},
                   {2000, Box(S::Rectangle, 100, 0, 120, 20)},
                   {3000, Box(S::Rectangle, 100, 100, 120, 120)}},
                  hold);
}

// Returns the runtime_error's message, or "(no failure)" so that a call that does not throw shows
// up as a wrong message. Other exceptions pass through to the test.
std::string Failure(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no failure)";
}
} // namespace

TEST(Aoi, OneKeyframeIsActiveOverTheWholeRecordingWhateverItsTime)
{
    const TAoi sign("sign", Qt::red, {{5000, Box(S::Rectangle, 80, 80, 120, 120), {}}});
    EXPECT_FALSE(sign.Dynamic());
    // The keyframe at 5 s still covers 0 ms and one hour, 3.6e6 ms.
    for (const double t : {0.0, 4999.0, 5000.0, 3.6e6}) {
        EXPECT_TRUE(sign.ActiveAt(t)) << t;
        EXPECT_EQ(sign.OutlineAt(t).Bounds(), QRectF(80, 80, 40, 40)) << t;
    }
}

TEST(Aoi, MovesLinearlyBetweenKeyframesAndRestsOutsideThemOnlyWhenHolding)
{
    // At 1250 ms the car is a quarter of the way from 1000 to 2000 ms, so x is 0 + 100 times 0.25
    // = 25. At 2900 ms it is nine tenths of the way down, so y is 90. Before the first keyframe
    // and after the last, the end shapes stand whether the car is active or not.
    const struct
    {
        double Time;
        bool Active, ActiveHolding;
        QRectF Bounds;
    } moments[] = {
        {0, false, true, QRectF(0, 0, 20, 20)},        // before the first keyframe: its shape
        {1000, true, true, QRectF(0, 0, 20, 20)},      // on the first keyframe
        {1250, true, true, QRectF(25, 0, 20, 20)},     // a quarter of the way
        {2000, true, true, QRectF(100, 0, 20, 20)},    // on a middle keyframe
        {2900, true, true, QRectF(100, 90, 20, 20)},   // nine tenths of the next stretch
        {3000, true, true, QRectF(100, 100, 20, 20)},  // on the last keyframe, still active
        {3000.5, false, true, QRectF(100, 100, 20, 20)},
    };
    for (const bool hold : {false, true}) {
        const TAoi car = Car(hold);
        EXPECT_TRUE(car.Dynamic());
        for (const auto& m : moments) {
            EXPECT_EQ(car.ActiveAt(m.Time), hold ? m.ActiveHolding : m.Active) << m.Time << " hold " << hold;
            EXPECT_EQ(car.OutlineAt(m.Time).Bounds(), m.Bounds) << m.Time;
        }
    }
}

TEST(Aoi, RefusesKeyframesAndNamesThatMakeNoArea)
{
    const TAoiOutline box = Box(S::Rectangle, 0, 0, 10, 10), ellipse = Box(S::Ellipse, 0, 0, 10, 10);
    const TAoiOutline triangle = Polygon({{0, 0}, {10, 0}, {0, 10}});
    const TAoiOutline square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Keyframes are counted from 1 in the messages. Times must be real numbers, not negative and
    // strictly rising, and every keyframe must keep the first one's shape and number of points.
    const struct
    {
        QString Name;
        std::vector<TAoi::TKeyframe> Keyframes;
        const char* Message;
    } cases[] = {
        {"a", {}, "an AOI needs at least one keyframe"},
        {"a", {{-1, box, {}}}, "keyframe 1: the time -1 ms is not a time of the recording"},
        {"a", {{0, box, {}}, {std::nan(""), box, {}}}, "keyframe 2: the time nan ms is not a time of the recording"},
        {"a", {{0, box, {}}, {500, box, {}}, {400, box, {}}},
         "keyframe 3: the time 400 ms does not come after the 500 ms of keyframe 2"},
        {"a", {{0, box, {}}, {0, box, {}}}, "keyframe 2: the time 0 ms does not come after the 0 ms of keyframe 1"},
        {"a", {{0, box, {}}, {10, ellipse, {}}}, "keyframe 2: an ellipse where keyframe 1 has a rectangle"},
        {"a", {{0, triangle, {}}, {10, square, {}}}, "keyframe 2: 4 points where keyframe 1 has 3"},
        {"", {{0, box, {}}}, "an AOI needs a name"},
        {"  ", {{0, box, {}}}, "an AOI needs a name"},
        {"(none)", {{0, box, {}}}, "\"(none)\" stands for fixations outside every AOI and cannot name one"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Failure([&] { TAoi(c.Name, Qt::red, c.Keyframes); }), c.Message);
    EXPECT_EQ(Failure([&] { TAoi("a", QColor(), box); }), "the colour is not valid");
}

TEST(Aoi, KeepsItsColourOpaque)
{
    // The alpha of 40 is dropped, leaving the colour fully opaque.
    EXPECT_EQ(TAoi("a", QColor(10, 20, 30, 40), Box(S::Rectangle, 0, 0, 1, 1)).Color(), QColor(10, 20, 30));
}

TEST(Aoi, AStaticAreaChangesEverywhereADynamicOneAtTheTime)
{
    TAoi sign = Static("sign", Box(S::Rectangle, 0, 0, 10, 10));
    // A static area keeps its single keyframe at 0 ms, and the outline given at 7000 ms replaces
    // it instead of adding one.
    sign.SetOutlineAt(7000, Box(S::Rectangle, 5, 5, 15, 15));
    ASSERT_EQ(sign.Keyframes().size(), 1u);
    EXPECT_EQ(sign.Keyframes()[0].TimeMs, 0);
    EXPECT_EQ(sign.OutlineAt(0).Bounds(), QRectF(5, 5, 10, 10));

    TAoi car = Car();
    car.SetOutlineAt(2000, Box(S::Rectangle, 100, 10, 120, 30)); // on a keyframe: that one
    car.SetOutlineAt(2500, Box(S::Rectangle, 0, 0, 5, 5));       // between: a new one
    std::vector<double> times;
    for (const TAoi::TKeyframe& key : car.Keyframes())
        times.push_back(key.TimeMs);
    EXPECT_EQ(times, (std::vector<double>{1000, 2000, 2500, 3000}));
    EXPECT_EQ(car.OutlineAt(2000).Bounds(), QRectF(100, 10, 20, 20));
    EXPECT_EQ(car.OutlineAt(2500).Bounds(), QRectF(0, 0, 5, 5));
    // KeyframeAt gives an index only for a time that matches a keyframe exactly; 2501 ms matches
    // none.
    EXPECT_EQ(car.KeyframeAt(2500), 2);
    EXPECT_FALSE(car.KeyframeAt(2501));

    // Edits must keep the area's shape and its number of points.
    EXPECT_EQ(Failure([&] { car.SetOutlineAt(0, Box(S::Ellipse, 0, 0, 1, 1)); }), "\"car\" is a rectangle, not an ellipse");
    TAoi triangle = Moving("t", {{0, Polygon({{0, 0}, {10, 0}, {0, 10}})}, {9, Polygon({{0, 0}, {1, 0}, {0, 1}})}});
    EXPECT_EQ(Failure([&] { triangle.SetOutlineAt(5, Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})); }),
              "\"t\" has 3 points in each keyframe, not 4");
}

TEST(Aoi, AKeyframeAddedKeepsTheShapeAndTheLastOneStays)
{
    TAoi car = Car();
    car.AddKeyframe(1500);
    ASSERT_EQ(car.Keyframes().size(), 4u);
    EXPECT_EQ(car.Keyframes()[1].TimeMs, 1500);
    // The added keyframe takes the shape the car has there: half way from 0 to 100 at 1500 ms, so
    // x is 50.
    EXPECT_EQ(car.Keyframes()[1].Outline.Bounds(), QRectF(50, 0, 20, 20));
    car.AddKeyframe(1500); // there already
    EXPECT_EQ(car.Keyframes().size(), 4u);
    EXPECT_EQ(Failure([&] { car.AddKeyframe(-3); }), "the time -3 ms is not a time of the recording");

    car.AddKeyframe(4000); // after the last: the last shape, active longer
    EXPECT_TRUE(car.ActiveAt(3500));
    // The keyframes are now at 1000, 1500, 2000, 3000 and 4000 ms. Removing the first four leaves
    // the one at 4000 ms, so the car is static.
    for (int removed = 0; removed < 4; ++removed)
        car.RemoveKeyframe(0);
    EXPECT_FALSE(car.Dynamic());
    EXPECT_TRUE(car.ActiveAt(0)); // static again: everywhere
    EXPECT_EQ(Failure([&] { car.RemoveKeyframe(0); }), "\"car\" has only this keyframe, which gives its shape");
    EXPECT_THROW(car.RemoveKeyframe(1), std::out_of_range);
}
