#pragma once

#include <QString>

// What one command-line option is, said once: the word a person types, what it
// takes, its line of help, and for an option of the export the column of the
// batch list that gives the same value. The parser, the batch list and the
// usage texts all work from it; TOption adds how its value is read.
struct TOptionDeclaration
{
    enum TKind {
        Switch, // turns something on; takes no value
        Value,
        File, // a value naming a file; a batch list names it from its own folder
    };

    // "--fps". A name without a leading '-' stands for the words that are no
    // option ("RECORDING.eyd").
    QString Name{};
    QString Alias{}; // another spelling, such as "-h"
    TKind Kind = Value;
    QString ValueName{}; // what the usage calls the value: "N", "WxH"
    // The line of the usage, with further lines after '\n'. Without one the
    // option is not shown.
    QString Help{};
    QString Column{}; // in a batch list; empty: none
    // Options of one group are given once between them ("--video" or "--picture").
    QString Group{};
    // Set for an option that must be given: the message when it is not, or its value is blank.
    QString Missing{};
    // Asks for something else than the command's work (help, the version): shown
    // among the options but not in the command's form.
    bool Informational = false;
    // Left out of the usage: an option of another command, refused here.
    bool Hidden = false;

    bool Positional() const { return !Name.startsWith(QLatin1Char('-')); }
    bool Named(const QString& word) const { return word == Name || (!Alias.isEmpty() && word == Alias); }
};
