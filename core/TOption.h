#pragma once

#include "core/TOptionDeclaration.h"

#include <functional>
#include <stdexcept>
#include <vector>

// A command-line option declared once, with how its text is read into the
// value it fills, `TTarget`. A switch is read with an empty text. `subject`
// starts the message of a refusal: the option's name on the command line, the
// line and column in a batch list. Refusals are std::runtime_error.
template <typename TTarget> struct TOption : TOptionDeclaration
{
    using TRead = std::function<void(TTarget& target, const QString& subject, const QString& text)>;
    TRead Read;

    // Options that fill a part of a larger value, as options of the whole.
    template <typename TPart, typename TProject>
    static std::vector<TOption> Within(const std::vector<TOption<TPart>>& options, TProject part)
    {
        std::vector<TOption> whole;
        for (const TOption<TPart>& option : options)
            whole.push_back(
                {option, [read = option.Read, part](TTarget& target, const QString& subject, const QString& text) {
                     read(part(target), subject, text);
                 }});
        return whole;
    }

    // An option of another command, refused here with `message` and not shown.
    static TOption Refused(const TOptionDeclaration& declaration, const QString& message)
    {
        TOption refused{declaration, [message](TTarget&, const QString&, const QString&) {
                            throw std::runtime_error(message.toStdString());
                        }};
        refused.Column.clear();
        refused.Hidden = true;
        return refused;
    }
};
