#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <span>
#include <utility>

// The kinds of values options take as text, read the same way whether they
// come from the command line or from a cell of a batch list. `subject` starts
// the message of a refusal ("--fps", or where in the list the cell is); each
// reader throws std::runtime_error with that message.
class TOptionValue
{
public:
    // A whole number of `unit` from `min` to `max`.
    static int Count(const QString& subject, const QString& text, const QString& unit, int min, int max);
    // Digits alone: a whole number not below 0.
    static int WholeNumber(const QString& subject, const QString& text);
    // A number of `unit` from `min` to `max`.
    static double Number(const QString& subject, const QString& text, const QString& unit, double min, double max);
    // One of `values`.
    static double OneOf(const QString& subject, const QString& text, std::span<const double> values);
    // START-END in milliseconds, START before END.
    static std::pair<int, int> Range(const QString& subject, const QString& text);
    // WIDTHxHEIGHT, each side from 1 to `maxSide`.
    static QSize Size(const QString& subject, const QString& text, int maxSide);
    // "yes" or "no", in any case.
    static bool YesOrNo(const QString& subject, const QString& text);

    // "a, b or c" for `last` "or".
    static QString Listed(const QStringList& items, const QString& last);
    // "0.25, 0.5, 1, 2 or 4".
    static QString Listed(std::span<const double> values);
    // "640x480".
    static QString SizeText(const QSize& size);
};
