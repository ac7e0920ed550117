#include "core/TAoiSampleCounter.h"
#include "eyedata/TEyedatContainer.h"
#include "tests/aoi/AoiFixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// Gaze and areas on a small field of whole pixels, so that many samples fall on
// edges, corners and vertices.
constexpr int Field = 120;

// With `far`, now and then a sample thousands of pixels away, as a tracker
// that loses the eye writes.
TGazeScript RandomGaze(std::mt19937& random, bool far)
{
    std::uniform_int_distribution<int> place(-5, Field + 5), length(1, 60), kind(0, 9);
    TGazeScript gaze;
    while (gaze.Size() < 6000) {
        const int what = kind(random);
        if (what == 0)
            gaze.Blink(length(random) / 4 + 1);
        else if (what == 1 && far)
            gaze.Jump(2);
        else if (what <= 2)
            gaze.Look(place(random), place(random));
        else
            gaze.Fixate(place(random), place(random), length(random), what, 10 - what);
    }
    return gaze;
}

std::vector<QPointF> RandomPoints(std::mt19937& random, int count)
{
    std::uniform_int_distribution<int> coordinate(0, Field);
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.push_back(QPointF(coordinate(random), coordinate(random)));
    return points;
}

// With `huge`, one more still area far larger than the field.
TAoiSet RandomAreas(std::mt19937& random, double durationMs, bool huge)
{
    std::uniform_int_distribution<int> shapeOf(0, 2), vertices(3, 7), keyframes(1, 4), coin(0, 1);
    std::uniform_real_distribution<double> time(-0.1 * durationMs, 1.1 * durationMs);
    TAoiSet set;
    for (int a = 0; a < 40; ++a) {
        const TAoiShape shape = TAoiShape(shapeOf(random));
        const int count = shape == TAoiShape::Polygon ? vertices(random) : 2;
        std::vector<double> times(size_t(a % 4 == 0 ? keyframes(random) + 1 : 1));
        for (double& t : times)
            t = std::max(0.0, std::round(time(random)));
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        std::vector<TAoi::TKeyframe> keys;
        for (double t : times)
            keys.push_back({t, TAoiOutline(shape, RandomPoints(random, count)), {}});
        set.Add(TAoi(QString::number(a), Qt::red, std::move(keys), coin(random)));
    }
    if (huge)
        set.Add(Static("huge", Box(TAoiShape::Ellipse, -1e6, -1e6, 1e6, 1e6)));
    return set;
}

// Every sample asked of every area.
std::vector<long> EveryOne(const TAoiSet& set, const TEyedatContainer& eyedata, QPoint offset, int first, int last)
{
    std::vector<long> counts(size_t(set.Count()));
    for (int i = first; i < last; ++i) {
        const TDataItem& s = eyedata.EDTData[size_t(i)];
        if (s.pupil_diameter <= 0)
            continue;
        const QPointF point(s.horz_eye_pos + offset.x(), s.vert_eye_pos + offset.y());
        const double time = i * eyedata.FrameRate();
        for (int a = 0; a < set.Count(); ++a)
            counts[size_t(a)] += set.At(a).ActiveAt(time) && set.At(a).OutlineAt(time).Contains(point);
    }
    return counts;
}

std::vector<long> Counted(const TAoiSet& set, const TEyedatContainer& eyedata, QPoint offset, int first, int last,
                          long maxPixels = TAoiSampleCounter::MaxPixels)
{
    std::vector<TAoiSweep> sweeps(set.Aois().begin(), set.Aois().end());
    return TAoiSampleCounter::Count(sweeps, eyedata, offset, first, last, maxPixels);
}
} // namespace

TEST(AoiSampleCounter, CountsAsAskingEverySampleOfEveryAreaWould)
{
    std::mt19937 random(2024);
    // Rounds 2 and 3: samples far off and an area far larger than the field.
    for (int round = 0; round < 4; ++round) {
        TAoiRecording recording(RandomGaze(random, round >= 2), 250);
        const TEyedatContainer& eyedata = recording.Session().Eyedata();
        const TAoiSet set = RandomAreas(random, eyedata.Count() * eyedata.FrameRate(), round >= 2);
        const std::pair<int, int> spans[] = {{0, eyedata.Count()}, {17, eyedata.Count() - 23}, {100, 101}, {5, 5}};
        for (const QPoint offset : {QPoint(0, 0), QPoint(3, -2)}) {
            for (const auto& [first, last] : spans) {
                const std::vector<long> expected = EveryOne(set, eyedata, offset, first, last);
                EXPECT_EQ(Counted(set, eyedata, offset, first, last), expected)
                    << "round " << round << " span " << first << "-" << last;
                // Still areas counted run by run, as when they and the samples span too many pixels.
                EXPECT_EQ(Counted(set, eyedata, offset, first, last, 100), expected)
                    << "round " << round << " span " << first << "-" << last;
                if (first == 0 && offset.isNull()) { // the fixture must reach areas at all
                    EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 500);
                }
            }
        }
    }
}

TEST(AoiSampleCounter, ARunWhollyInsideAConvexShapeCountsWholeAndBlinksNever)
{
    TGazeScript gaze;
    gaze.Fixate(10, 10, 40, 4, 4).Blink(20).Fixate(10, 10, 40, 4, 4);
    TAoiRecording recording(gaze, 100);
    const TAoiSet set = SetOf({Static("box", Box(TAoiShape::Rectangle, 10, 10, 14, 14)),
                               Static("ellipse", Box(TAoiShape::Ellipse, 0, 0, 30, 30)),
                               Static("edge", Box(TAoiShape::Ellipse, 14, 0, 40, 28))});
    // Every sample on a corner of the box; the ellipse of 30 holds the whole
    // box; of "edge" only the left end of its axis, (14, 14), one corner in four.
    EXPECT_EQ(Counted(set, recording.Session().Eyedata(), {}, 0, 100),
              (std::vector<long>{80, 80, 20}));
}

// Areas that rest between keyframes, creep a whole pixel per keyframe or grow,
// over a gaze that dwells on their edges and corners, so that sides pass
// through sample points exactly at sample times and runs lie wholly within
// areas; each counted as asking every sample of every area would.
TEST(AoiSampleCounter, RestingAndCreepingAreasCountAsAskingEverySampleWould)
{
    using S = TAoiShape;
    TGazeScript gaze;
    for (int round = 0; round < 3; ++round)
        for (const auto& [x, y] : {std::pair{20, 20}, {40, 30}, {30, 25}, {60, 60}, {19, 20}, {41, 31}, {54, 54}, {25, 55}})
            gaze.Fixate(x, y, 150, 1 + round, 1 + round).Blink(3).Drift(x, y, 1, 12);
    TAoiRecording recording(gaze, 250);
    const TEyedatContainer& eyedata = recording.Session().Eyedata();
    const double end = eyedata.Count() * eyedata.FrameRate();
    const auto keyframes = [&](S shape, QRectF from, QPointF step, QSizeF grow, int count) {
        std::vector<TAoi::TKeyframe> keys;
        for (int k = 0; k < count; ++k) {
            const QRectF box(from.topLeft() + k * step, from.size() + k * grow);
            keys.push_back({k * end / (count - 1),
                            shape == S::Polygon
                                ? Polygon({box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()})
                                : Box(shape, box.left(), box.top(), box.right(), box.bottom()),
                            {}});
        }
        return keys;
    };
    struct TCase
    {
        const char* What;
        S Shape;
        QRectF From;
        QPointF Step;
        QSizeF Grow;
        int Keyframes;
        bool Hold;
    };
    const TCase cases[] = {
        {"resting box", S::Rectangle, QRectF(20, 20, 20, 10), {}, {}, 5, false},
        {"resting ellipse", S::Ellipse, QRectF(20, 20, 40, 40), {}, {}, 5, false},
        {"creeping box", S::Rectangle, QRectF(15, 15, 25, 15), QPointF(1, 1), {}, 9, false},
        {"creeping ellipse", S::Ellipse, QRectF(10, 10, 40, 30), QPointF(1, -1), {}, 9, false},
        {"growing box", S::Rectangle, QRectF(30, 25, 0, 0), {}, QSizeF(2, 1), 13, false},
        {"growing ellipse", S::Ellipse, QRectF(20, 20, 0, 10), {}, QSizeF(4, 2), 9, false},
        {"ellipse of no width", S::Ellipse, QRectF(30, 0, 0, 80), QPointF(2, 0), {}, 9, false},
        {"creeping square polygon", S::Polygon, QRectF(19, 20, 22, 11), QPointF(1, 0), {}, 9, false},
        {"far off", S::Rectangle, QRectF(5e5, 5e5, 100, 100), QPointF(-1e5, -1e5), {}, 6, false},
    };
    for (const TCase& c : cases)
        for (const bool hold : {false, true})
            for (const double late : {0.0, 0.3}) {
                SCOPED_TRACE(testing::Message() << c.What << (hold ? ", holding" : "") << ", from " << late);
                std::vector<TAoi::TKeyframe> keys = keyframes(c.Shape, c.From, c.Step, c.Grow, c.Keyframes);
                // Starting late and ending early leaves the area inactive at both ends.
                for (TAoi::TKeyframe& key : keys)
                    key.TimeMs = late * end + key.TimeMs * (1 - 2 * late);
                const TAoiSet set = SetOf({TAoi("moving", Qt::red, keys, hold),
                                           Static("still", keys[keys.size() / 2].Outline)});
                for (const auto& [first, last] : {std::pair{0, eyedata.Count()}, {101, eyedata.Count() - 77}}) {
                    const std::vector<long> expected = EveryOne(set, eyedata, {}, first, last);
                    EXPECT_EQ(Counted(set, eyedata, {}, first, last), expected) << first << "-" << last;
                    EXPECT_EQ(Counted(set, eyedata, {}, first, last, 100), expected) << first << "-" << last;
                    if (c.From.left() < 1000 && first == 0) { // the fixture must reach the areas
                        EXPECT_GT(expected[0], 0);
                    }
                }
            }
}
