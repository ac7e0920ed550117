#pragma once

#include <QColor>

// The colours that tell the participants of a group apart over a scene: twenty
// picked to differ from each other and from greys, then hues a golden angle
// apart, alternately bright and deep, for any further ones.
class TSwarmColours
{
public:
    static constexpr int Picked = 20;

    // The colour of the participant at `index`, from 0; opaque.
    static QColor Of(int index);
};
