#include "core/TSettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <charconv>
#include <stdexcept>

namespace {
const QString EnvironmentHeader = QStringLiteral("[ENVIRONMENT]");
const QString MrudHeader = QStringLiteral("[MRUD]");
const QString FixationsHeader = QStringLiteral("[FIXATIONS]");
const char* const LineEnd = "\r\n";

// Lines as a text reader sees them: LF, CR LF or a lone CR end a line.
QStringList SplitLines(const QString& text)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class LineReader
{
public:
    explicit LineReader(QStringList lines) : FLines(std::move(lines)) {}
    bool AtEnd() const { return FNext >= FLines.size(); }
    QString Peek() const { return AtEnd() ? QString() : FLines[FNext]; }
    // Past the end a reader gets empty lines.
    QString Next() { return AtEnd() ? QString() : FLines[FNext++]; }

private:
    QStringList FLines;
    qsizetype FNext = 0;
};

QString FlagText(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

using TField = TEnvironmentSettings::TField;

void ReadFields(LineReader& reader, TEnvironmentSettings& settings, TField::TSection section)
{
    // Each value takes effect before the next line is read, so a failure keeps
    // those before it.
    for (const TField& field : TEnvironmentSettings::Fields()) {
        if (field.Section != section)
            continue;
        // The fixations' section has grown lines since it was first written;
        // one a file does not have keeps its default.
        if (section == TField::Fixations && (reader.AtEnd() || reader.Peek().startsWith(QLatin1Char('['))))
            return;
        const QString line = reader.Next();
        field.Set(settings, field.Kind == TField::Flag ? line == FlagText(true) : TSettingsFile::ToInteger(line));
    }
}

// The directories run to the end of the file, or to the fixations' section
// that a later version writes after them.
void ReadMruds(LineReader& reader, TMrudList& mruds)
{
    while (!reader.AtEnd() && reader.Peek() != FixationsHeader)
        mruds.Append(reader.Next());
}

void AppendFields(QStringList& lines, const TEnvironmentSettings& settings, TField::TSection section)
{
    for (const TField& field : TEnvironmentSettings::Fields()) {
        if (field.Section == section)
            lines << (field.Kind == TField::Flag ? FlagText(field.Get(settings))
                                                 : QString::number(field.Get(settings)));
    }
}

bool FixationLimitsChanged(const TEnvironmentSettings& settings)
{
    const TEnvironmentSettings defaults;
    for (const TField& field : TEnvironmentSettings::Fields())
        if (field.Section == TField::Fixations && field.Get(settings) != field.Get(defaults))
            return true;
    return false;
}
} // namespace

TSettingsFile::TSettingsFile(QString path) : FPath(std::move(path)) {}

QString TSettingsFile::DefaultPath()
{
    return PathIn(QCoreApplication::applicationDirPath());
}

QString TSettingsFile::PathIn(const QString& directory)
{
    return QDir(directory).filePath(QStringLiteral("Vistrel.ini"));
}

int32_t TSettingsFile::ToInteger(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (last - first > 1 && first[0] == '+' && first[1] != '-')
        ++first;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        throw std::runtime_error(QStringLiteral("''%1'' is not a valid integer value").arg(text).toStdString());
    return value;
}

void TSettingsFile::Read(TEnvironmentSettings& settings, TMrudList& mruds) const
{
    QFile file(FPath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(FPath, file.errorString()).toStdString());
    LineReader reader(SplitLines(QString::fromUtf8(file.readAll())));
    while (!reader.AtEnd()) {
        const QString line = reader.Next();
        if (line == EnvironmentHeader)
            ReadFields(reader, settings, TField::Environment);
        if (line == MrudHeader)
            ReadMruds(reader, mruds);
        if (line == FixationsHeader)
            ReadFields(reader, settings, TField::Fixations);
    }
}

void TSettingsFile::Write(const TEnvironmentSettings& settings, const TMrudList& mruds) const
{
    QStringList lines{EnvironmentHeader};
    AppendFields(lines, settings, TField::Environment);
    lines << QString() << MrudHeader;
    lines << mruds.Directories();
    // Left out at the defaults, so such a file stays byte for byte what it was.
    if (FixationLimitsChanged(settings)) {
        lines << QString() << FixationsHeader;
        AppendFields(lines, settings, TField::Fixations);
    }

    QFile file(FPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FPath, file.errorString()).toStdString());
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + LineEnd;
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error(
            QStringLiteral("Cannot write file \"%1\". %2").arg(FPath, file.errorString()).toStdString());
}
