#pragma once

#include "core/TAoiSet.h"
#include "core/TOption.h"

#include <QString>

// The areas of interest a job without a window draws or measures: the file
// named by --aois and the areas read from it. The file is read as the option
// is, so a missing or damaged file is refused with the other mistakes of the
// command line, before any work starts.
struct TAoiSource
{
    QString File; // empty: none named
    TAoiSet Set;

    bool Named() const { return !File.isEmpty(); }

    // --aois FILE.
    static TOption<TAoiSource> Option(const QString& help);

    bool operator==(const TAoiSource&) const = default;
};
