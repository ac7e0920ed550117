/*
 * Parses export option values from text. Each reader returns the value or throws
 * std::runtime_error with a message that starts with subject and quotes the text. Range and Size
 * match a whole-string pattern before converting, and Size serves both size readers, each with its
 * own upper bound.
 */
#include "core/TExportOptionParser.h"

#include <QRegularExpression>

#include <array>
#include <stdexcept>

namespace {
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}
} // namespace

int TExportOptionParser::FrameRate(const QString& subject, const QString& text)
{
    bool ok = false;
    // toInt fails on empty or non-numeric text, so "" and "30fps" are refused, as are 0 and 61.
    const int fps = text.toInt(&ok);
    if (!ok || fps < 1 || fps > 60)
        Fail(QStringLiteral("%1 expects a whole number of frames per second from 1 to 60, not '%2'.")
                 .arg(subject, text));
    return fps;
}

std::pair<int, int> TExportOptionParser::Range(const QString& subject, const QString& text)
{
    // No sign is allowed and each side has at most nine digits, so toInt cannot overflow. For
    // example, "500-1500" gives {500, 1500}, while "1500-1500" is refused.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})-(\\d{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const int start = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int end = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (!match.hasMatch() || start >= end)
        Fail(
            QStringLiteral("%1 expects START-END in milliseconds with START before END, not '%2'.").arg(subject, text));
    return {start, end};
}

QString TExportOptionParser::Codec(const QString& subject, const QString& text)
{
    // Only the length is checked: any one to four characters, such as "MJPG" or "X".
    if (text.isEmpty() || text.size() > 4)
        Fail(QStringLiteral("%1 expects a four-character code such as MJPG, not '%2'.").arg(subject, text));
    return text;
}

int TExportOptionParser::Quality(const QString& subject, const QString& text)
{
    const std::optional<int> quality = QualityOf(text);
    if (!quality)
        Fail(QStringLiteral("%1 expects Highest, \"Very High\", High, Medium or Low, not '%2'.").arg(subject, text));
    return *quality;
}

QSize TExportOptionParser::EyedatSize(const QString& subject, const QString& text)
{
    return Size(subject, text, 5000);
}

QSize TExportOptionParser::PlayerSize(const QString& subject, const QString& text)
{
    return Size(subject, text, 2000);
}

std::optional<int> TExportOptionParser::QualityOf(const QString& name)
{
    static const std::array<std::pair<const char*, int>, 5> qualities = {
        {{"Highest", 10000}, {"Very High", 9000}, {"High", 8000}, {"Medium", 5000}, {"Low", 2000}}};
    for (const auto& [text, quality] : qualities) {
        // The whole name must match, in any case: "very high" gives 9000, while "VeryHigh" gives
        // nothing.
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return quality;
    }
    return std::nullopt;
}

QSize TExportOptionParser::Size(const QString& subject, const QString& text, int maxSide)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})[xX](\\d{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    // A failed match leaves 0, which the lower bound then refuses, so one check covers both cases.
    // With maxSide 2000, "640x480" passes and "2400X100" is refused.
    const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (width < 1 || height < 1 || width > maxSide || height > maxSide)
        Fail(QStringLiteral("%1 expects WIDTHxHEIGHT with whole numbers from 1 to %2, not '%3'.")
                 .arg(subject)
                 .arg(maxSide)
                 .arg(text));
    return QSize(width, height);
}
