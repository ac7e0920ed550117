#include "RulerFixture.h"

#include <QTest>

RulerFixture::RulerFixture()
{
    Ruler.resize(kWidth, Ruler.height());
    Ruler.show();
    // Each signal is counted, and checked to come from the ruler.
    const auto count = [this](void (TCustomTimeRuler::*signal)(), int& counter) {
        QObject::connect(&Ruler, signal, &Listener, [this, &counter] {
            EXPECT_EQ(Listener.sender(), &Ruler);
            ++counter;
        });
    };
    count(&TTimeRuler::Change, Changes);
    count(&TTimeRuler::AviMove, AviMoves);
    count(&TTimeRuler::AviChange, AviChanges);
    count(&TTimeRuler::RangeChange, RangeChanges);
}

QPoint RulerFixture::At(int x, int y) const
{
    return Ruler.contentsRect().topLeft() + QPoint(x, y);
}

QImage RulerFixture::Render()
{
    return Ruler.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb RulerFixture::Pixel(const QImage& image, int x, int y) const
{
    return image.pixel(At(x, y)) & 0xFFFFFF;
}

void RulerFixture::Click(int x, int y, Qt::MouseButton button)
{
    QTest::mouseClick(&Ruler, button, {}, At(x, y));
}

void RulerFixture::Press(int x, int y)
{
    QTest::mousePress(&Ruler, Qt::LeftButton, {}, At(x, y));
}

void RulerFixture::Move(int x, int y)
{
    QTest::mouseMove(&Ruler, At(x, y));
}

void RulerFixture::Release(int x, int y)
{
    QTest::mouseRelease(&Ruler, Qt::LeftButton, {}, At(x, y));
}
