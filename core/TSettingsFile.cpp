#include "core/TSettingsFile.h"

#include "core/TOutputPolicy.h"
#include "video/TInputFile.h"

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

// The lines with their numbers, counted from 1.
class LineReader
{
public:
    explicit LineReader(QStringList lines) : FLines(std::move(lines)) {}
    bool AtEnd() const { return FNext >= FLines.size(); }
    QString Peek() const { return AtEnd() ? QString() : FLines[FNext]; }
    // Whether only blank lines stand before the next section's header or the end.
    template <typename IsHeader> bool AtSectionEnd(IsHeader isHeader) const
    {
        qsizetype at = FNext;
        while (at < FLines.size() && FLines[at].isEmpty())
            ++at;
        return at >= FLines.size() || isHeader(FLines[at]);
    }
    QString Next() { return AtEnd() ? QString() : FLines[FNext++]; }
    // The number of the line Next gave last; past the end, the line that would come.
    int LineNumber() const { return int(FNext); }

private:
    QStringList FLines;
    qsizetype FNext = 0;
};

QString FlagText(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

using TField = TEnvironmentSettings::TField;

QString Caption(const TField& field)
{
    return QString::fromUtf8(field.Label);
}

QString ValueText(const TField& field, const TEnvironmentSettings& settings)
{
    return field.Kind == TField::Flag ? FlagText(field.Get(settings)) : QString::number(field.Get(settings));
}

bool IsHeader(const QString& line)
{
    return line == EnvironmentHeader || line == MrudHeader || line == FixationsHeader;
}

// Each value takes effect as its line is read. A damaged line is reported with
// its number and leaves its setting as it was; the lines after it are read on,
// so one slip costs one setting. A section cut short by the file's end or by
// the next section's header keeps the rest as they were.
void ReadFields(LineReader& reader, TEnvironmentSettings& settings, TField::TSection section, const QString& path,
                QStringList& problems)
{
    for (const TField& field : TEnvironmentSettings::Fields()) {
        if (field.Section != section)
            continue;
        if (reader.AtSectionEnd(IsHeader)) {
            // The scan path's colour was added to the fixations' section
            // later; a file written before it keeps its default.
            if (field.Value == &TEnvironmentSettings::ScanPathColor)
                return;
            problems << QStringLiteral("%1 line %2: the section ends before the line of %3; it and the settings "
                                       "after it keep their values.")
                            .arg(path)
                            .arg(reader.LineNumber() + 1)
                            .arg(Caption(field));
            return;
        }
        const QString line = reader.Next();
        if (field.Kind == TField::Flag) {
            field.Set(settings, line == FlagText(true));
            continue;
        }
        try {
            field.Set(settings, TSettingsFile::ToInteger(line));
        } catch (const std::runtime_error& e) {
            problems << QStringLiteral("%1 line %2: %3; %4 stays %5.")
                            .arg(path)
                            .arg(reader.LineNumber())
                            .arg(QString::fromUtf8(e.what()), Caption(field), ValueText(field, settings));
        }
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
            lines << ValueText(field, settings);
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
    const QString problem = TInputFile::Problem(FPath);
    QByteArray bytes;
    if (problem.isEmpty() && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!problem.isEmpty() || !file.isOpen() || file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Cannot read the settings file %1: %2. The settings keep their "
                                                "defaults, and the file is not written over.")
                                     .arg(FPath, problem.isEmpty() ? file.errorString() : problem)
                                     .toStdString());
    LineReader reader(SplitLines(QString::fromUtf8(bytes)));
    QStringList problems;
    while (!reader.AtEnd()) {
        const QString line = reader.Next();
        if (line == EnvironmentHeader)
            ReadFields(reader, settings, TField::Environment, FPath, problems);
        if (line == MrudHeader)
            ReadMruds(reader, mruds);
        if (line == FixationsHeader)
            ReadFields(reader, settings, TField::Fixations, FPath, problems);
    }
    if (!problems.isEmpty())
        throw std::runtime_error(problems.join(QLatin1Char('\n')).toStdString());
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
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + LineEnd;
    RefuseUnread();
    TOutputPolicy::Write(FPath, TOutputPolicy::TKind::Settings, {}, bytes);
}

// A file that is there but could not be read holds settings and directories
// that writing would lose; the person was told when it was read.
void TSettingsFile::RefuseUnread() const
{
    if (!QFileInfo(FPath).isFile())
        return;
    const QString problem = TInputFile::Problem(FPath);
    if (!problem.isEmpty())
        throw std::runtime_error(QStringLiteral("Cannot write %1: it cannot be read (%2), and writing it would lose "
                                                "what it holds.")
                                     .arg(FPath, problem)
                                     .toStdString());
}
