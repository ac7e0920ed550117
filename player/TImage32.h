#pragma once

#include "core/TLetterbox.h"

#include <QImage>
#include <QWidget>

#include <functional>

// The picture control: shows its own copy of a picture as large as fits with
// its proportions kept, centred on a plain border, scaled with nearest-pixel
// sampling. A plain fill covers the whole control.
class TImage32 : public QWidget
{
    Q_OBJECT
public:
    explicit TImage32(QWidget* parent = nullptr);

    const QImage& Bitmap() const { return FBitmap; }
    // Copies the picture's pixels into the control's picture and repaints.
    void SetBitmap(const QImage& picture);
    // Shows the picture without copying it: `picture` gets the control's previous
    // buffer of the same size and format in exchange, to compose the next one into.
    void ExchangeBitmap(QImage& picture);
    // Shows one colour over the whole control, border included.
    void Fill(const QColor& color);
    // Where the picture shows in the control, and how points map to it.
    TLetterbox Letterbox() const;

    static constexpr QRgb BorderColor = 0xff000000;

    // Pointer moves over the control, in control pixels.
    std::function<void(int x, int y)> OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage FBitmap;
    bool FPlain = false;
};
