#pragma once

#include <QImage>
#include <QString>

// The recording time and sample number burned into an exported frame: white
// digits with a dark outline in the lower left corner, readable on any
// background, in a fixed-pitch font so the text does not shift as it counts.
class TTimecodeStamp
{
public:
    // "0:01:02.45  Sample 1867" for sample `index` at `time` milliseconds.
    static QString Text(int time, int index);
    static void Draw(QImage& picture, int time, int index);
};
