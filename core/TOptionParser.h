#pragma once

#include "core/TOption.h"

#include <QStringList>

#include <functional>
#include <vector>

// One command-line parser for every program: "--name value" and
// "--name=value", a one-letter option's value right after it ("-j4"),
// switches, and the words that are no option, every word after "--" among
// them. The usage texts are made from the same declarations.
class TOptionParser
{
public:
    using TDeclarations = std::vector<const TOptionDeclaration*>;
    // Reads the text given for the option at `index` of the declarations.
    using TReader = std::function<void(size_t index, const QString& subject, const QString& text)>;

    // Throws TCommandLineError for a command line of the wrong form, and what
    // `read` throws for a value that is wrong. Returns the names of the
    // options given, in their order.
    static QStringList Parse(const QStringList& arguments, const TDeclarations& options, const TReader& read);

    template <typename TTarget>
    static QStringList Parse(const QStringList& arguments, const std::vector<TOption<TTarget>>& options,
                             TTarget& target)
    {
        return Parse(arguments, Declarations(options), [&](size_t index, const QString& subject, const QString& text) {
            options[index].Read(target, subject, text);
        });
    }

    template <typename TTarget> static TDeclarations Declarations(const std::vector<TOption<TTarget>>& options)
    {
        TDeclarations declarations;
        for (const TOption<TTarget>& option : options)
            declarations.push_back(&option);
        return declarations;
    }

    // Whether the option `name` is given before any "--".
    static bool Given(const QStringList& arguments, const QString& name);
    // The option of that name or alias; null when there is none.
    static const TOptionDeclaration* Find(const TDeclarations& options, const QString& name);

    // The command's form, `lead` followed by its options, those that must be
    // given first, wrapped at 80 columns under the first option.
    static QString Synopsis(const QString& lead, const TDeclarations& options);
    // The options with help, one line or more each, but those whose name is in `described`.
    static QString Lines(const TDeclarations& options, const QStringList& described = {});
    // `first`, then the items separated by blanks, a line not longer than
    // `width` unless one item is; further lines start with `indent` blanks.
    static QString Wrapped(const QString& first, const QStringList& items, qsizetype indent, qsizetype width);
};
