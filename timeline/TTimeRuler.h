#pragma once

#include "timeline/TCustomTimeRuler.h"

// The time ruler as placed on forms.
class TTimeRuler : public TCustomTimeRuler
{
public:
    using TCustomTimeRuler::TCustomTimeRuler;
};
