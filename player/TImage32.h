#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// The picture control: shows its own copy of a picture stretched to the
// control's size with nearest-pixel sampling, anchored top left.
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
    // Fills the control's picture with one colour, keeping its size.
    void Fill(const QColor& color);

    // Pointer moves over the control, in control pixels.
    std::function<void(int x, int y)> OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage FBitmap;
};
