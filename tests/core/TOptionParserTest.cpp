/*
 * Tests TOptionParser, which reads a command line against TOptionDeclaration entries. For each
 * value it calls a reader with an index, the option's name (or the positional name WORD) and the
 * value's text, and it throws TCommandLineError for a line of the wrong form. Read turns either
 * result into a string list, so every case is a plain comparison. Further tests check Given, which
 * looks for an option, and the usage text that Synopsis and Lines build from the same
 * declarations.
 */
#include "core/TOptionParser.h"
#include "core/TCommandLineError.h"

#include <gtest/gtest.h>

namespace {

using TDeclarations = TOptionParser::TDeclarations;

// A command with an option of each kind; the reader writes down what it is given.
const std::vector<TOptionDeclaration> Command{
    {.Name = "WORD", .Help = "a word"},
    {.Name = "--size", .ValueName = "N", .Help = "a size"},
    {.Name = "-j", .ValueName = "N", .Help = "jobs"},
    {.Name = "--on", .Kind = TOptionDeclaration::Switch, .Help = "turns it on"},
    {.Name = "--video", .Kind = TOptionDeclaration::File, .ValueName = "FILE", .Help = "a video", .Group = "bg"},
    {.Name = "--picture", .Kind = TOptionDeclaration::File, .ValueName = "FILE", .Help = "a picture", .Group = "bg"},
    {.Name = "--help", .Alias = "-h", .Kind = TOptionDeclaration::Switch, .Help = "help", .Informational = true},
};

// The pointers refer into the caller's vector, so that vector must outlive the parse that uses
// them.
TDeclarations Pointers(const std::vector<TOptionDeclaration>& options)
{
    TDeclarations pointers;
    for (const TOptionDeclaration& option : options)
        pointers.push_back(&option);
    return pointers;
}

// "subject:text" for each value read, or the message of the refusal.
QStringList Read(const std::vector<TOptionDeclaration>& options, const QStringList& arguments)
{
    QStringList read;
    try {
        TOptionParser::Parse(
            arguments, Pointers(options),
            [&read](size_t, const QString& subject, const QString& text) { read << subject + ":" + text; });
    } catch (const TCommandLineError& e) {
        // Only TCommandLineError is turned into its message here; any other exception leaves Read.
        return {QString::fromUtf8(e.what())};
    }
    return read;
}

TEST(OptionParserTest, ReadsEachFormOfOptionAndTheWordsBetween)
{
    struct Case
    {
        QStringList Arguments;
        QStringList Read;
    };
    // From these cases: the value splits at the first '=', so "a=b" stays whole, and "--size="
    // gives an empty value. A short option may join its value, as in "-j4", but "-hx" is not split
    // into -h and -x. A switch is read with empty text, and the alias -h is reported as --help.
    // After "--" every word is a WORD, including a second "--". The "bg" group allows one value
    // among --video and --picture together.
    const Case cases[] = {
        {{"--size", "3"}, {"--size:3"}},
        {{"--size=3"}, {"--size:3"}},
        {{"--size="}, {"--size:"}},
        {{"--size=a=b"}, {"--size:a=b"}},
        // A value is the next word, whatever it looks like.
        {{"--size", "--on"}, {"--size:--on"}},
        {{"-j4"}, {"-j:4"}},
        {{"-j", "4"}, {"-j:4"}},
        {{"--on", "a", "-h"}, {"--on:", "WORD:a", "--help:"}},
        {{"a", "--", "-b", "--on", "--"}, {"WORD:a", "WORD:-b", "WORD:--on", "WORD:--"}},
        {{"-"}, {"WORD:-"}},
        {{"--video", "v.avi", "--size", "1", "--size", "2"}, {"--video:v.avi", "--size:1", "--size:2"}},
        {{"--size"}, {"--size needs a value."}},
        {{"a", "-j"}, {"-j needs a value."}},
        {{"--on=yes"}, {"--on takes no value."}},
        {{"--help=yes"}, {"--help takes no value."}},
        {{"--bogus=1"}, {"Unknown option '--bogus'."}},
        {{"-x"}, {"Unknown option '-x'."}},
        {{"-hx"}, {"Unknown option '-hx'."}},
        {{"--video", "v.avi", "--picture", "p.png"}, {"Give either --video or --picture, once."}},
        {{"--video", "a.avi", "--video", "b.avi"}, {"Give either --video or --picture, once."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(Command, c.Arguments), c.Read) << c.Arguments.join(' ').toStdString();
}

TEST(OptionParserTest, WhatMustBeGivenAndWhatCannotBe)
{
    // A group named after its only option, together with Missing, makes --out required exactly
    // once. A value of only spaces counts as not given, and a word is unexpected because no WORD
    // is declared.
    const std::vector<TOptionDeclaration> command{
        {.Name = "--out", .ValueName = "FILE", .Group = "--out", .Missing = "Name the output."},
        {.Name = "--size", .ValueName = "N"},
    };
    struct Case
    {
        QStringList Arguments;
        QStringList Read;
    };
    const Case cases[] = {
        {{"--out", "o"}, {"--out:o"}},
        {{}, {"Name the output."}},
        {{"--size", "2"}, {"Name the output."}},
        {{"--out", " "}, {"Name the output."}},
        {{"--out", "a", "--out", "b"}, {"Give --out once."}},
        {{"--out", "o", "word"}, {"Unexpected argument 'word'."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(command, c.Arguments), c.Read) << c.Arguments.join(' ').toStdString();
}

TEST(OptionParserTest, AValueRefusedByItsReaderKeepsItsMessage)
{
    const std::vector<TOptionDeclaration> command{{.Name = "--size", .ValueName = "N"}};
    try {
        TOptionParser::Parse({"--size=big"}, Pointers(command),
                             [](size_t, const QString& subject, const QString& text) {
                                 throw std::runtime_error((subject + " cannot be " + text + ".").toStdString());
                             });
        ADD_FAILURE() << "accepted";
    } catch (const TCommandLineError&) {
        ADD_FAILURE() << "taken for a command line of the wrong form";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "--size cannot be big.");
    }
}

TEST(OptionParserTest, GivenLooksOnlyBeforeTheWords)
{
    // Given matches whole names, in either the spaced or the '=' form, with words allowed before
    // them.
    EXPECT_TRUE(TOptionParser::Given({"a", "--export", "x"}, "--export"));
    EXPECT_TRUE(TOptionParser::Given({"--export=x"}, "--export"));
    EXPECT_FALSE(TOptionParser::Given({"--exports"}, "--export"));
    EXPECT_FALSE(TOptionParser::Given({"--", "--export"}, "--export"));
}

// The form wraps at 80 columns under the first option, those that must be
// given first; a group is one choice. The list aligns the help and leaves out
// what another usage describes.
TEST(OptionParserTest, UsageIsMadeFromTheDeclarations)
{
    std::vector<TOptionDeclaration> command = Command;
    command.push_back({.Name = "--output-of-a-long-name",
                       .ValueName = "FILE",
                       .Help = "first line\nsecond line",
                       .Missing = "Name it."});
    command.push_back({.Name = "--refused", .Help = "not shown", .Hidden = true});
    // The Hidden --refused appears in neither text. The Informational --help is left out of the
    // synopsis but listed below, and the required long option comes first.
    EXPECT_EQ(TOptionParser::Synopsis("Usage: program", Pointers(command)),
              "Usage: program --output-of-a-long-name FILE [WORD] [--size N] [-j N] [--on]\n"
              "               [--video FILE | --picture FILE]");
    // Names in the second argument are left out. The help starts at column 23, a name too long for
    // it is followed by a single space, and each further help line is indented to that column.
    EXPECT_EQ(TOptionParser::Lines(Pointers(command), {"WORD", "--size"}), "  -j N                 jobs\n"
                                                                           "  --on                 turns it on\n"
                                                                           "  --video FILE         a video\n"
                                                                           "  --picture FILE       a picture\n"
                                                                           "  --help               help\n"
                                                                           "  --output-of-a-long-name FILE first line\n"
                                                                           "                       second line\n");
}

} // namespace
