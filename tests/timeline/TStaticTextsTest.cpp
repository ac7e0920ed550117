#include "timeline/TStaticTexts.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
QImage Blank()
{
    QImage image(360, 40, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    return image;
}

QFont Font(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
} // namespace

// A kept layout draws what drawText draws, in a box of any width and place,
// clipped to it or not, once and again from what it kept.
TEST(StaticTexts, DrawWhatDrawTextDrawsPixelForPixel)
{
    const int flags[] = {
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
        Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
        Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
    };
    const QString texts[] = {QStringLiteral("  SUBJECT01.EYD from 0:00:00.00 to 0:01:00.00"), QStringLiteral("-0:02")};
    // The same height, so that a box following the view keeps its layout.
    const QRect boxes[] = {QRect(10, 11, 300, 17), QRect(37, 11, 120, 17), QRect(3, 11, 40, 17)};
    TStaticTexts kept;
    for (const QFont& font : {Font(11, false), Font(13, false), Font(11, true)})
        for (const int flag : flags)
            for (const QString& text : texts)
                for (int pass = 0; pass < 2; ++pass)
                    for (const QRect& box : boxes) {
                        QImage expected = Blank();
                        QImage drawn = Blank();
                        for (QImage* image : {&expected, &drawn}) {
                            QPainter canvas(image);
                            canvas.setFont(font);
                            canvas.setPen(Qt::white);
                            if (image == &expected)
                                canvas.drawText(box, flag, text);
                            else
                                kept.Draw(canvas, box, flag, text);
                        }
                        ASSERT_EQ(drawn, expected) << text.toStdString() << ", flags " << flag << ", box at "
                                                   << box.x() << " " << box.width() << " wide, pass " << pass;
                    }
}
