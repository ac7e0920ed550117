#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

class QAction;

// An image list whose disabled images are grey: every opaque pixel of the image
// becomes min(255, (red + green + blue) / 3 + 38) in all three channels, transparent
// pixels stay transparent. Icons carry that grey picture as their QIcon::Disabled
// pixmap, so disabled tool buttons and menu items show light-grey images.
//
// The mask of an image is its alpha channel: a pixel with alpha 0 is transparent,
// any other pixel is opaque.
class TBCImageList
{
public:
    explicit TBCImageList(int width = 16, int height = 16);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return static_cast<int>(FImages.size()); }

    // Adds a picture (scaled to Width x Height when its size differs) and returns its index.
    int Add(const QImage& image);
    // Adds the images in order.
    void AddImages(const std::vector<QImage>& images);

    // The picture as added (ARGB32 premultiplied); null for a bad index.
    QImage Image(int index) const;
    // The grey picture of a disabled image, converted once and then taken from
    // the cache; null for a bad index.
    QImage DisabledImage(int index);
    // Normal pixmap = the picture, Disabled pixmap = the grey picture.
    // A null icon for a bad index.
    QIcon Icon(int index);

    // Gives the action the icon of image `index` and remembers the index on it;
    // -1 removes the icon.
    void Assign(QAction* action, int index);
    // The image index last given by Assign, or -1.
    static int ImageIndex(const QAction* action);

    // The grey of one opaque colour under the disabled rule.
    static int GreyOf(int red, int green, int blue);

private:
    bool Converted(int index) const;
    void Convert(int index);

    int FWidth;
    int FHeight;
    std::vector<QImage> FImages;
    // Cache of grey images: column 0, row i is magenta once image i has been
    // converted; its grey picture lies at (1, i * Height).
    QImage FDisabledBitmap;
};
