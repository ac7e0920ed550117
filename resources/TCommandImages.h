#pragma once

#include <QImage>
#include <vector>

// The pictures of the program's commands, drawn here so no bitmap files are needed.
// Each is 16 x 16, ARGB32 premultiplied, every pixel either fully opaque or fully
// transparent (the transparent pixels are the mask of an image list).
class TCommandImages
{
public:
    // Image indices shared by the actions, the menus and the tool bars.
    enum Index {
        ciOpen = 0,
        ciSaveAs = 1,
        ciEnvironmentOptions = 2,
        ciHelpTopics = 3,
        ciExit = 4,
        ciCalibrate = 5,
        ciStart = 6,
        ciRewind = 7,
        ciPlay = 8,
        ciPause = 9,
        ciForward = 10,
        ciEnd = 11,
        ciFullscreen = 12,
        ciAbout = 13,
        ciClose = 14,
        Count = 15
    };

    static constexpr int Size = 16;

    // The picture of one command; a null image for an index outside 0..Count-1.
    static QImage Image(int index);
    // All Count pictures in index order.
    static std::vector<QImage> Images();
};
