#include "RulerFixture.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

// Paint checks with the player's 11-pixel (8-point) font: scale band 0-22, eye-data
// band 22-39, video band 40-57, long ticks on rows 18-21, short ticks on rows 20-21.
namespace {
constexpr int kLongTickOnlyY = 19;
constexpr int kBothTicksY = 21;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kRed = 0xFF0000;

QRgb Rgb(const QColor& color)
{
    return color.rgb() & 0xFFFFFF;
}

// The dark pixels of the label rows within 39 pixels of x.
struct TLabel
{
    int Left = 1 << 20;
    int Right = -1;
    int Pixels = 0;
    int Centre2() const { return Left + Right; }
};
} // namespace

class TimeRulerPaint : public RulerFixture
{
protected:
    TimeRulerPaint()
    {
        QFont playerFont = Ruler.font();
        playerFont.setPixelSize(11);
        Ruler.setFont(playerFont);
        Ruler.SetEyedatFilename(QStringLiteral("SUBJECT.EYD"));
        Ruler.SetAviFilename(QStringLiteral("SCENE.AVI"));
    }

    TLabel LabelAround(const QImage& image, int x) const
    {
        TLabel label;
        for (int column = x - 39; column <= x + 39; ++column)
            for (int row = 3; row < 18; ++row)
                if (qGray(Pixel(image, column, row)) < 100) {
                    label.Left = std::min(label.Left, column);
                    label.Right = std::max(label.Right, column);
                    ++label.Pixels;
                }
        return label;
    }

    // Text in the bars is white; the bands are the pale tooltip colour.
    bool HasWhiteText(const QImage& image, int fromX, int toX, int top, int bottom) const
    {
        for (int x = fromX; x < toX; ++x)
            for (int y = top; y < bottom; ++y)
                if (qBlue(Pixel(image, x, y)) > qBlue(Rgb(Ruler.Background2())) + 10)
                    return true;
        return false;
    }
};

TEST_F(TimeRulerPaint, TicksFallOnEvenAndOddSecondsAroundTheMarker)
{
    const struct
    {
        int32_t current;
        int longTick; // some long tick's x; they repeat every 80 pixels
        bool markerOnLongTick;
    } cases[] = {
        {0, kMarkerX, true},        {1000, kMarkerX - 40, false}, {-3000, kMarkerX + 40, false},
        {2000, kMarkerX, true},     {-1, kMarkerX, true}, // within a pixel of rounding
        {-25, kMarkerX + 1, false},                       // one pixel of scale is 25 ms
    };
    for (const auto& c : cases) {
        Playback.SetCurrentTime(c.current);
        const QImage image = Render();
        for (int x = c.longTick - 80; x <= c.longTick + 400; x += 80) {
            if (x < 20) // under the left buttons
                continue;
            EXPECT_EQ(Pixel(image, x, kLongTickOnlyY), kBlack) << c.current << ": long tick at " << x;
            EXPECT_EQ(Pixel(image, x + 40, kBothTicksY), kBlack) << c.current << ": short tick at " << x + 40;
            EXPECT_NE(Pixel(image, x + 40, kLongTickOnlyY), kBlack) << c.current << ": no long tick at " << x + 40;
            EXPECT_EQ(Pixel(image, x + 20, kBothTicksY), kWhite) << c.current << ": nothing at " << x + 20;
        }
        EXPECT_EQ(Pixel(image, kMarkerX, kLongTickOnlyY) == kBlack, c.markerOnLongTick) << c.current;
    }
}

TEST_F(TimeRulerPaint, LabelsAreCentredOnLongTicksWithZeroInBold)
{
    const struct
    {
        int32_t current;
        int boldAt;
        int normalAt;
    } cases[] = {
        {0, kMarkerX, kMarkerX + 80},           // "0:00:02.00" 80 pixels right of the bold 0
        {-3000, kMarkerX + 120, kMarkerX + 40}, // "-0:00:02.00" and the bold 0
    };
    for (const auto& c : cases) {
        Playback.SetCurrentTime(c.current);
        const QImage image = Render();
        const TLabel bold = LabelAround(image, c.boldAt);
        const TLabel normal = LabelAround(image, c.normalAt);
        EXPECT_NEAR(bold.Centre2(), 2 * c.boldAt, 3) << c.current;
        EXPECT_NEAR(normal.Centre2(), 2 * c.normalAt, 3) << c.current;
        EXPECT_GT(bold.Pixels, normal.Pixels * 11 / 10) << c.current << ": 0 is bold";
    }
}

TEST_F(TimeRulerPaint, NegativeLabelsCarryAMinusSign)
{
    Playback.SetCurrentTime(-3000);
    const TLabel negative = LabelAround(Render(), kMarkerX + 40); // "-0:00:02.00"
    Playback.SetCurrentTime(1000);
    const TLabel positive = LabelAround(Render(), kMarkerX + 40); // "0:00:02.00"
    EXPECT_GT(negative.Right - negative.Left, positive.Right - positive.Left);
}

TEST_F(TimeRulerPaint, EyedatBarOfTenSecondsIsFourHundredAndOnePixelsWide)
{
    Load(10000);
    const QImage image = Render();
    const int row = 23; // just inside the bar's top edge, above its text
    EXPECT_EQ(Pixel(image, kMarkerX - 1, row), Rgb(Ruler.Background2()));
    EXPECT_EQ(Pixel(image, kMarkerX, row), kBlack);
    EXPECT_EQ(Pixel(image, kMarkerX + 1, row), kRed);
    EXPECT_EQ(Pixel(image, kMarkerX + 399, row), kRed);
    EXPECT_EQ(Pixel(image, kMarkerX + 400, row), kBlack);
    EXPECT_EQ(Pixel(image, kMarkerX + 401, row), Rgb(Ruler.Background2()));
    EXPECT_EQ(Pixel(image, kMarkerX + 200, 38), kBlack) << "bottom edge of the eye-data band";
    EXPECT_EQ(Pixel(image, kMarkerX + 200, 39), Rgb(Ruler.Background1())) << "gap between the bands";
    EXPECT_EQ(Pixel(image, kMarkerX + 200, 40), kBlack) << "top edge of the video band";
    EXPECT_EQ(Pixel(image, kMarkerX + 200, 45), Rgb(Ruler.DisabledBackground())) << "no video";
}

TEST_F(TimeRulerPaint, VideoBarFollowsAviStart)
{
    Load(0, 2000);
    Playback.SetVideoOffset(-1000);
    Playback.SetCurrentTime(-500);
    const QImage image = Render();
    const int left = kMarkerX - 20; // 500 ms before the marker
    const int row = 41;
    EXPECT_EQ(Pixel(image, left - 1, row), Rgb(Ruler.Background2()));
    EXPECT_EQ(Pixel(image, left, row), kBlack);
    EXPECT_EQ(Pixel(image, left + 1, row), Rgb(Ruler.AviBackground()));
    EXPECT_EQ(Pixel(image, left + 80, row), kBlack);
    EXPECT_EQ(Pixel(image, left + 81, row), Rgb(Ruler.Background2()));
}

TEST_F(TimeRulerPaint, EyedatTextIsClippedToItsBarButVideoTextRunsOn)
{
    Load(400, 400);
    const QImage image = Render();
    const int barEnd = kMarkerX + 17;
    EXPECT_FALSE(HasWhiteText(image, barEnd, barEnd + 200, 23, 38));
    EXPECT_TRUE(HasWhiteText(image, barEnd, barEnd + 200, 41, 56));
}

// The player's spans: a minute of eye data and a video from 0.5 s to 30.5 s, scrolled
// as playback, the scroll buttons and the arrow keys move the current time.
TEST_F(TimeRulerPaint, BarTextStaysInViewWhileItsBarDoes)
{
    Load(60000, 30000);
    Playback.SetVideoOffset(500);
    Ruler.SetShowCurrentArrow(true);
    const struct
    {
        int32_t current;
        bool eyedatText;
        bool aviText;
    } cases[] = {
        {0, true, true},       // both starts in view
        {5000, true, true},    // both starts scrolled out of sight
        {30000, true, true},   // the video bar ends 20 pixels right of the marker
        {59500, true, false},  // the eye-data bar ends 20 pixels right of the marker
        {70000, false, false}, // both bars gone
    };
    const int viewLeft = Ruler.ButtonWidth() + 4; // clear of the scroll-button glyphs
    for (const auto& c : cases) {
        Playback.SetCurrentTime(c.current);
        const QImage image = Render();
        EXPECT_EQ(HasWhiteText(image, viewLeft, kMarkerX + 20, 23, 38), c.eyedatText) << c.current;
        EXPECT_EQ(HasWhiteText(image, viewLeft, kWidth - 30, 41, 56), c.aviText) << c.current;
    }
}

TEST_F(TimeRulerPaint, RangeIsTintedByBitwiseAndBetweenItsHandles)
{
    Load(10000);
    Playback.SetRangeStart(2000);
    Playback.SetRangeEnd(6000);
    const int left = kMarkerX + 80;
    const int right = kMarkerX + 240;
    EXPECT_EQ(Pixel(Render(), left + 20, 5), kWhite) << "hidden range";

    Playback.SetRangeMode(true);
    Playback.SetRangeStart(2000);
    Playback.SetRangeEnd(6000);
    const QImage image = Render();
    const QRgb tint = Rgb(Ruler.RangeSelect());
    EXPECT_EQ(Pixel(image, left + 20, 5), tint) << "white turns into the tint";
    EXPECT_EQ(Pixel(image, left + 20, 23), kRed & tint) << "the bar darkens";
    EXPECT_EQ(Pixel(image, left + 20, 38), kBlack) << "black stays black";
    EXPECT_EQ(Pixel(image, left + 20, 45), Rgb(Ruler.DisabledBackground()) & tint);
    EXPECT_EQ(Pixel(image, left - 5, 5), kWhite);
    EXPECT_EQ(Pixel(image, right + 5, 5), kWhite);
    for (int x : {left, right}) {
        for (int y : {1, 10, 30, 50})
            EXPECT_EQ(Pixel(image, x, y), kBlack) << "handle line at " << x << "," << y;
        EXPECT_EQ(Pixel(image, x - 2, 2), kBlack) << "handle triangle at " << x;
        EXPECT_EQ(Pixel(image, x + 2, 2), kBlack) << "handle triangle at " << x;
        EXPECT_NE(Pixel(image, x - 3, 3), kBlack) << "handle triangle at " << x;
    }
}

TEST_F(TimeRulerPaint, MarkerIsDrawnOnlyWhenAsked)
{
    const QImage hidden = Render();
    EXPECT_EQ(Pixel(hidden, kMarkerX, 45), Rgb(Ruler.DisabledBackground()));

    Ruler.SetShowCurrentArrow(true);
    Playback.SetCurrentTime(1234);
    const QImage image = Render();
    for (int y : {2, 10, 30, 45, 54})
        EXPECT_EQ(Pixel(image, kMarkerX, y), kBlack) << y;
    for (int y : {2, 54}) { // the two triangles
        EXPECT_EQ(Pixel(image, kMarkerX - 2, y), kBlack) << y;
        EXPECT_EQ(Pixel(image, kMarkerX + 2, y), kBlack) << y;
        EXPECT_NE(Pixel(image, kMarkerX - 4, y), kBlack) << y;
    }
    EXPECT_EQ(Pixel(image, kMarkerX + 1, 45), Rgb(Ruler.DisabledBackground()));
}

TEST_F(TimeRulerPaint, DisabledRulerShowsScaleBandsAndMarkerOnly)
{
    Load(10000, 10000);
    Playback.SetRangeMode(true);
    Playback.SetRangeStart(2000);
    Playback.SetRangeEnd(6000);
    Ruler.SetShowCurrentArrow(true);
    Ruler.setEnabled(false);
    const QImage image = Render();
    const QRgb grey = Rgb(Ruler.DisabledBackground());
    EXPECT_EQ(Pixel(image, kMarkerX + 100, 30), grey) << "no eye-data bar";
    EXPECT_EQ(Pixel(image, kMarkerX + 100, 45), grey) << "no video bar";
    EXPECT_EQ(Pixel(image, kMarkerX + 100, 5), kWhite) << "no range";
    EXPECT_EQ(Pixel(image, kMarkerX + 80, 30), grey) << "no handle";
    EXPECT_EQ(Pixel(image, kMarkerX, 30), kBlack) << "the marker stays";
    EXPECT_EQ(Pixel(image, kMarkerX + 80, kLongTickOnlyY), kBlack) << "the scale stays";
}

// Stretches without a pupil show as a strip along the bottom of the eye-data bar
// (rows 34-37 inside its border), however short, so that a lost stretch is seen
// before it is played. One pixel of scale is 25 ms.
TEST_F(TimeRulerPaint, StretchesWithoutAPupilShowAsAStripOnTheEyeDataBar)
{
    TPlaybackController::TTimeline timeline{10000, TRationalRate(50), 500, false, 0};
    timeline.InvalidSpans = {{1000, 1500}, {3000, 3010}, {9980, 10000}};
    Playback.Load(timeline);
    const QImage image = Render();
    const QRgb strip = Rgb(Ruler.EyedatInvalid());
    ASSERT_NE(strip, Rgb(Ruler.EyedatBackground()));
    const struct
    {
        int time;
        int y;
        bool marked;
    } cases[] = {
        {1250, 36, true},   {1250, 34, true},  {1250, 37, true},   {1250, 33, false}, // the strip's rows
        {1250, 38, false},                                                           // the border stays
        {900, 36, false},   {1600, 36, false}, {2500, 36, false},                    // valid samples
        {3000, 36, true},                                                            // 10 ms: one pixel
        {9990, 36, true},                                                            // up to the bar's end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " ms, row " << c.y);
        EXPECT_EQ(Pixel(image, kMarkerX + c.time / 25, c.y) == strip, c.marked);
    }
    EXPECT_NE(Pixel(image, kMarkerX + 10000 / 25 + 2, 36), strip) << "nothing past the bar";
}

// The ruler keeps the strip's scale, bands and bar outlines between paints; after
// each change it must still show what a ruler painted afresh in that state shows.
TEST_F(TimeRulerPaint, RepaintedRulerShowsWhatAFreshOneShows)
{
    using TTimeline = TPlaybackController::TTimeline;
    const std::vector<std::function<void(TTimeRuler&, TPlaybackController&)>> steps = {
        [](TTimeRuler& r, TPlaybackController& p) {
            p.Load(TTimeline{60000, TRationalRate(50), 3000, true, 30000});
            p.SetVideoOffset(500);
            p.SetRangeMode(true);
            p.SetRangeStart(2000);
            p.SetRangeEnd(6000);
            r.SetShowCurrentArrow(true);
        },
        [](TTimeRuler&, TPlaybackController& p) { p.SetCurrentTime(700); },  // within the same two seconds
        [](TTimeRuler&, TPlaybackController& p) { p.SetCurrentTime(1900); }, // the bar texts follow the view
        [](TTimeRuler&, TPlaybackController& p) { p.SetCurrentTime(2100); }, // the scale moves on
        [](TTimeRuler&, TPlaybackController& p) { p.SetVideoOffset(800); },  // a dragged video bar
        [](TTimeRuler&, TPlaybackController& p) { p.SetRangeEnd(9000); },    // a dragged range handle
        [](TTimeRuler&, TPlaybackController& p) {                            // another recording
            p.Load(TTimeline{3000, TRationalRate(50), 150, true, 30000});
        },
        [](TTimeRuler& r, TPlaybackController&) { r.SetAviBackground(Qt::darkGreen); },
        [](TTimeRuler&, TPlaybackController& p) { // the same length with a lost stretch
            TTimeline lost{3000, TRationalRate(50), 150, true, 30000};
            lost.InvalidSpans = {{500, 900}};
            p.Load(lost);
        },
        [](TTimeRuler&, TPlaybackController& p) {
            p.Load(TTimeline{3000, TRationalRate(50), 150, false, 0});
        },
        [](TTimeRuler& r, TPlaybackController&) { r.setEnabled(false); },
        [](TTimeRuler&, TPlaybackController& p) { p.SetCurrentTime(-3100); },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i](Ruler, Playback);
        const QImage repainted = Render();

        TPlaybackController freshPlayback;
        TTimeRuler fresh(freshPlayback);
        fresh.setFont(Ruler.font());
        fresh.SetEyedatFilename(Ruler.EyedatFilename());
        fresh.SetAviFilename(Ruler.AviFilename());
        fresh.resize(Ruler.size());
        fresh.show();
        for (size_t k = 0; k <= i; ++k)
            steps[k](fresh, freshPlayback);
        EXPECT_EQ(repainted, fresh.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

namespace {
// The area of each paint the watched widget gets.
class TPaintAreas : public QObject
{
public:
    explicit TPaintAreas(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRect> Areas;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Areas.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};
} // namespace

// Playing moves the time shown at every tick: the ruler then repaints its client
// area alone, and what the screen shows is still what a whole paint shows, frame,
// scale, bars, texts, range and marker alike.
TEST_F(TimeRulerPaint, ANewTimeRepaintsTheClientAreaAsAWholePaintWould)
{
    TPlaybackController::TTimeline timeline{60000, TRationalRate(50), 3000, true, 30000};
    timeline.InvalidSpans = {{1500, 1900}};
    Playback.Load(timeline);
    Playback.SetVideoOffset(700);
    Playback.SetRangeMode(true);
    Ruler.SetShowCurrentArrow(true);
    QApplication::processEvents();
    const TPaintAreas paints(Ruler);
    // Within two seconds and across them, the bars' left ends going out of view.
    for (const int time : {40, 80, 1999, 2000, 2040, 5000, 900, -1500}) {
        Playback.SetCurrentTime(time);
        QApplication::processEvents();
        const QImage onScreen = Ruler.screen()->grabWindow(Ruler.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(onScreen, Render()) << time;
    }
    EXPECT_NE(std::find(paints.Areas.begin(), paints.Areas.end(), Ruler.contentsRect()), paints.Areas.end());
    for (const QRect& area : paints.Areas)
        if (area != Ruler.rect()) // the whole paints of Render
            EXPECT_TRUE(Ruler.contentsRect().contains(area));
}
