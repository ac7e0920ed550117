#pragma once

#include "core/TAoiSet.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The areas of interest of a recording as a JSON file other programs may write
// and read too (HELP/areas-of-interest.md). Keys it does not know, at the top, in an
// area or in a keyframe, are kept and written back. Failures throw
// std::runtime_error with a message that names the file and, where it can,
// what is wrong and where; a set being read is only handed back whole.
class TAoiFile
{
public:
    static constexpr int Version = 1;
    // Larger files are refused rather than read into memory.
    static constexpr qint64 MaxBytes = 64 << 20;

    // NAME.aois.json beside the recording NAME.eyd.
    static QString SidecarName(const QString& recording);

    static TAoiSet Load(const QString& fileName);
    // `fileName` names the bytes in messages.
    static TAoiSet Parse(const QByteArray& bytes, const QString& fileName);
    // One area to a line or a few, keys in the order the format shows them.
    static QByteArray Format(const TAoiSet& set);
    static void Save(const TAoiSet& set, const QString& fileName);

private:
    static TAoi ParseAoi(const QJsonObject& object);
    static TAoi::TKeyframe ParseKeyframe(const QJsonObject& object, TAoiShape shape);
    static QByteArray FormatAoi(const TAoi& aoi);
};
