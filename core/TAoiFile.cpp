/*
 * Reads and writes the JSON list of areas of interest kept beside a recording. Load limits how
 * much is read and Parse checks the top object, then each area through ParseAoi and each keyframe
 * through ParseKeyframe; the lower levels throw bare messages with Fail, each level above prefixes
 * where it was, and FailIn wraps the whole in the file's name. Keys the reader does not know are
 * kept as Extra at the top, area and keyframe levels, and Format writes them back after the known
 * ones. Format builds the text by hand to fix its layout and the form of numbers.
 */
#include "core/TAoiFile.h"

#include "core/TOutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {
// What is wrong inside the file; FailIn names the file around it.
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

[[noreturn]] void FailIn(const QString& fileName, const QString& message)
{
    // Parse's messages arrive here prefixed with the place, as in: Cannot read the AOI file f: AOI
    // 2 ("Door"): keyframe 3: ...
    throw std::runtime_error(QStringLiteral("Cannot read the AOI file %1: %2.").arg(fileName, message).toStdString());
}

QString Text(const std::exception& error)
{
    return QString::fromStdString(error.what());
}

// A value as the file has it, cut short, for a message.
QString Shown(const QJsonValue& value)
{
    if (value.isUndefined())
        return QStringLiteral("nothing");
    // A JSON document holds only an array or object, so the value is wrapped in a one-element
    // array and the brackets cut off; a string keeps its quotes. Longer than 40 characters, it
    // becomes 37 and "...", 40 in all.
    QString text = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1);
    text.chop(1);
    return text.size() > 40 ? text.left(37) + QStringLiteral("...") : text;
}

QByteArray Compact(const QJsonValue& value)
{
    // The same wrapping, giving JSON text for a key or value to write into the file.
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1);
    text.chop(1);
    return text;
}

// Whole numbers without a fraction, others as short as they read back exactly.
QByteArray Number(double value)
{
    // 250.0 is written 250, 12.5 as 12.5; from 1e15 up to_chars is used, keeping the cast within
    // qint64.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QByteArray::number(qint64(value));
    char text[32];
    // Without a format, to_chars writes the shortest text that reads back to the same double,
    // which fits in 32 characters.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QByteArray(text, int(end - text));
}

QJsonObject Without(QJsonObject object, std::initializer_list<const char*> known)
{
    // What is left after removing the known keys is what the file carries beyond them.
    for (const char* key : known)
        object.remove(QLatin1String(key));
    return object;
}

QByteArray Extras(const QJsonObject& extra)
{
    QByteArray text;
    // Each pair follows the known keys with a leading comma, in the object's key order, which
    // QJsonObject keeps sorted.
    for (auto i = extra.begin(); i != extra.end(); ++i)
        text += ", " + Compact(i.key()) + ": " + Compact(i.value());
    return text;
}

const QRegularExpression& ColorPattern()
{
    // Only # and six hex digits: #f80 or #ff880080 is refused.
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return pattern;
}

double NumberAt(const QJsonValue& value, const QString& problem)
{
    // Any JSON number passes, but a number written as a string such as "12" is refused.
    if (!value.isDouble())
        Fail(problem);
    return value.toDouble();
}

QPointF PointAt(const QJsonValue& value)
{
    // A non-array gives an empty array here, so the single check below covers both cases.
    const QJsonArray pair = value.toArray();
    const QString problem = QStringLiteral("\"points\" must be a list of [x, y] pairs, not %1").arg(Shown(value));
    if (!value.isArray() || pair.size() != 2)
        Fail(problem);
    return QPointF(NumberAt(pair[0], problem), NumberAt(pair[1], problem));
}

std::pair<int, int> LineAndColumn(const QByteArray& bytes, int offset)
{
    const QByteArray before = bytes.left(offset);
    return {int(before.count('\n')) + 1, int(offset - before.lastIndexOf('\n'))};
}

// Defaults for what a file may leave out.
const char* const DefaultColor = "#ff8800";
} // namespace

QString TAoiFile::SidecarName(const QString& recording)
{
    const QFileInfo info(recording);
    // completeBaseName drops only the last suffix, so a.b.mp4 gives a.b.aois.json in the
    // recording's folder.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".aois.json"));
}

TAoiSet TAoiFile::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        FailIn(fileName, file.errorString());
    // The limit is shown in whole MiB, rounded down.
    const QString tooLarge = QStringLiteral("it is larger than %1 MiB, too large for a list of AOIs").arg(MaxBytes >> 20);
    if (file.size() > MaxBytes)
        FailIn(fileName, tooLarge);
    // Read on past the limit too: a pipe or a special file has no size to ask.
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        FailIn(fileName, file.errorString());
    if (bytes.size() > MaxBytes)
        FailIn(fileName, tooLarge);
    return Parse(bytes, fileName);
}

TAoiSet TAoiFile::Parse(const QByteArray& bytes, const QString& fileName)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        const auto [line, column] = LineAndColumn(bytes, error.offset);
        FailIn(fileName, QStringLiteral("it is not JSON (%1 at line %2, column %3)")
                             .arg(error.errorString())
                             .arg(line)
                             .arg(column));
    }
    if (!document.isObject())
        FailIn(fileName, QStringLiteral("it holds no JSON object"));
    const QJsonObject top = document.object();
    const QJsonValue version = top.value(QLatin1String("version"));
    // A string "1" or a fraction such as 1.5 is refused; only whole JSON numbers pass.
    if (!version.isDouble() || version.toDouble() != std::trunc(version.toDouble()))
        FailIn(fileName, QStringLiteral("\"version\" must be a whole number, not %1").arg(Shown(version)));
    if (version.toDouble() > Version)
        FailIn(fileName, QStringLiteral("it is in version %1 of the format, newer than this Vistrel reads (%2)")
                             .arg(Shown(version))
                             .arg(Version));
    // Together with the check above, only versions 1 to Version are read.
    if (version.toDouble() < 1)
        FailIn(fileName, QStringLiteral("version %1 is not a version of the format").arg(Shown(version)));
    const QJsonValue aois = top.value(QLatin1String("aois"));
    if (!aois.isArray())
        FailIn(fileName, QStringLiteral("\"aois\" must be a list of AOIs, not %1").arg(Shown(aois)));

    TAoiSet set;
    const QJsonArray list = aois.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // toObject of a non-object is empty, so the name lookup is harmless before the object
        // check and the place reads just "AOI n".
        const QJsonValue name = list[i].toObject().value(QLatin1String("name"));
        const QString where = QStringLiteral("AOI %1").arg(i + 1) +
                              (name.isString() ? QStringLiteral(" (%1)").arg(Shown(name)) : QString());
        try {
            if (!list[i].isObject())
                Fail(QStringLiteral("it is not a JSON object but %1").arg(Shown(list[i])));
            set.Add(ParseAoi(list[i].toObject()));
        } catch (const std::runtime_error& problem) {
            // Also catches the refusals of TAoi's constructor and set.Add, so they too name the
            // area and file.
            FailIn(fileName, where + QStringLiteral(": ") + Text(problem));
        }
    }
    // Unknown top-level keys are kept so saving writes them back.
    set.SetExtra(Without(top, {"version", "aois"}));
    return set;
}

TAoi TAoiFile::ParseAoi(const QJsonObject& object)
{
    const QJsonValue name = object.value(QLatin1String("name"));
    if (!name.isString())
        Fail(QStringLiteral("\"name\" must be a text, not %1").arg(Shown(name)));
    const QJsonValue color = object.value(QLatin1String("color"));
    // An absent colour takes the default below; a non-string one reads as empty text and fails the
    // pattern.
    if (!color.isUndefined() && !ColorPattern().match(color.toString()).hasMatch())
        Fail(QStringLiteral("\"color\" must be written #rrggbb, not %1").arg(Shown(color)));
    const QJsonValue shapeName = object.value(QLatin1String("shape"));
    const std::optional<TAoiShape> shape = TAoiOutline::ShapeNamed(shapeName.toString());
    if (!shapeName.isString() || !shape)
        Fail(QStringLiteral("\"shape\" must be \"rectangle\", \"ellipse\" or \"polygon\", not %1").arg(Shown(shapeName)));
    const QJsonValue hold = object.value(QLatin1String("hold"));
    // An absent hold reads as false.
    if (!hold.isUndefined() && !hold.isBool())
        Fail(QStringLiteral("\"hold\" must be true or false, not %1").arg(Shown(hold)));
    const QJsonValue keyframes = object.value(QLatin1String("keyframes"));
    if (!keyframes.isArray() || keyframes.toArray().isEmpty())
        Fail(QStringLiteral("\"keyframes\" must be a list of one keyframe or more, not %1").arg(Shown(keyframes)));

    std::vector<TAoi::TKeyframe> keys;
    const QJsonArray list = keyframes.toArray();
    for (qsizetype k = 0; k < list.size(); ++k) {
        try {
            if (!list[k].isObject())
                Fail(QStringLiteral("it is not a JSON object but %1").arg(Shown(list[k])));
            keys.push_back(ParseKeyframe(list[k].toObject(), *shape));
        } catch (const std::runtime_error& problem) {
            // The keyframe's number is put in front here; ParseAoi's caller adds the area's.
            Fail(QStringLiteral("keyframe %1: ").arg(k + 1) + Text(problem));
        }
    }
    // The constructor checks keyframe order, shape and point counts, so those faults surface as
    // its messages.
    TAoi aoi(name.toString(), QColor(color.toString(QLatin1String(DefaultColor))), std::move(keys), hold.toBool());
    aoi.SetExtra(Without(object, {"name", "color", "shape", "hold", "keyframes"}));
    return aoi;
}

TAoi::TKeyframe TAoiFile::ParseKeyframe(const QJsonObject& object, TAoiShape shape)
{
    const QJsonValue time = object.value(QLatin1String("time_ms"));
    const double timeMs =
        NumberAt(time, QStringLiteral("\"time_ms\" must be a number of milliseconds, not %1").arg(Shown(time)));
    const QJsonValue points = object.value(QLatin1String("points"));
    if (!points.isArray())
        Fail(QStringLiteral("\"points\" must be a list of [x, y] pairs, not %1").arg(Shown(points)));
    std::vector<QPointF> at;
    for (const QJsonValue& point : points.toArray())
        at.push_back(PointAt(point));
    // The keyframe's unknown keys ride along in Extra.
    return {timeMs, TAoiOutline(shape, std::move(at)), Without(object, {"time_ms", "points"})};
}

QByteArray TAoiFile::Format(const TAoiSet& set)
{
    // Version is always the current one, whatever version the set was read from.
    QByteArray text = "{\"version\": " + QByteArray::number(Version) + ", \"aois\": [";
    for (int i = 0; i < set.Count(); ++i)
        text += (i ? ",\n" : "\n") + FormatAoi(set.At(i));
    return text + "]" + Extras(set.Extra()) + "}\n";
}

QByteArray TAoiFile::FormatAoi(const TAoi& aoi)
{
    // HexRgb writes the opaque colour as #rrggbb, which ColorPattern accepts on reading back.
    QByteArray text = "  {\"name\": " + Compact(aoi.Name()) + ", \"color\": " +
                      Compact(aoi.Color().name(QColor::HexRgb)) + ", \"shape\": " +
                      Compact(TAoiOutline::ShapeName(aoi.Shape())) + ", \"hold\": " + (aoi.Hold() ? "true" : "false") +
                      ",\n   \"keyframes\": [";
    // Seventeen spaces line each later keyframe up under the first, which starts after the
    // three-space indent and "keyframes": [.
    const QByteArray indent = ",\n" + QByteArray(17, ' ');
    for (size_t k = 0; k < aoi.Keyframes().size(); ++k) {
        const TAoi::TKeyframe& key = aoi.Keyframes()[k];
        text += (k ? indent : QByteArray()) + "{\"time_ms\": " + Number(key.TimeMs) + ", \"points\": [";
        const std::vector<QPointF>& points = key.Outline.Points();
        for (size_t p = 0; p < points.size(); ++p)
            text += (p ? ", [" : "[") + Number(points[p].x()) + ", " + Number(points[p].y()) + "]";
        text += "]" + Extras(key.Extra) + "}";
    }
    return text + "]" + Extras(aoi.Extra()) + "}";
}

void TAoiFile::Save(const TAoiSet& set, const QString& fileName)
{
    // TOutputFile writes the bytes; its behaviour on failure is its own.
    TOutputFile::Write(fileName, Format(set));
}
