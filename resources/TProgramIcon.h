#pragma once

#include <QIcon>
#include <QImage>

// The program's icon: an eye with a gaze trail, drawn at any size.
class TProgramIcon
{
public:
    static QImage Image(int size);
    // Holds the icon at 16, 24, 32, 48, 64, 128 and 256 pixels.
    static QIcon Icon();
};
