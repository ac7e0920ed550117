// vistrel-eyd: looks into an EYEDAT recording without the player.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/TCommandLineError.h"
#include "core/TOptionParser.h"
#include "eyedata/EConvertError.h"
#include "eyedata/ErrorLine.h"
#include "eyedata/EyedatReader.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TEventCsvWriter.h"
#include "eyedata/TFixationCsvWriter.h"
#include "eyedata/TFixationDetector.h"
#include "eyedata/TQualityCsvWriter.h"
#include "eyedata/TRecordingAnalysis.h"
#include "eyedata/TSampleCsvWriter.h"

namespace {

// What a command names: its files (one but for quality) and, for the
// commands that find fixations, the limits.
struct TRequest
{
    // Set only by the help switch, and Run parses that switch only when the one argument given is
    // not a command word.
    bool Help = false;
    // Each file argument in the order given, as bytes. info, csv, fixations and events read only
    // the front one; quality writes a row for every one.
    std::vector<std::string> Files;
    // Both limits start at the detector's defaults and change only when their option is given.
    // CheckLimits sees them before any file is opened.
    int Dispersion = TFixationDetector::DefaultDispersion;
    int MinDuration = TFixationDetector::DefaultMinDuration;
};

// Arguments are taken as Latin-1, which keeps every byte of a file name as given.
std::string Bytes(const QString& text)
{
    // toLatin1 turns each character below 256 back into one byte. main builds the arguments with
    // QString::fromLatin1, so this gives back the bytes of argv unchanged.
    return text.toLatin1().toStdString();
}

// Builds an option whose value is stored through the pointer to member `limit`. This lets one
// function serve both --dispersion (TRequest::Dispersion) and --min-duration
// (TRequest::MinDuration).
TOption<TRequest> Limit(const QString& name, const QString& valueName, int TRequest::*limit)
{
    return {{.Name = name, .ValueName = valueName}, [limit](TRequest& request, const QString&, const QString& text) {
                // The text is converted by StrToInt, and the result replaces the default held in
                // that member.
                request.*limit = StrToInt(Bytes(text));
            }};
}

// The help switch alone. Run hands it to the parser only when the arguments are a single word that
// names no command.
const std::vector<TOption<TRequest>>& HelpOptions()
{
    // Function-local statics are built once, on the first call, so the references that OptionsOf
    // and Usage hand out stay valid for the whole run.
    static const std::vector<TOption<TRequest>> options{
        {{.Name = QStringLiteral("--help"),
          .Alias = QStringLiteral("-h"),
          .Kind = TOptionDeclaration::Switch,
          .Informational = true},
         [](TRequest& request, const QString&, const QString&) { request.Help = true; }}};
    return options;
}

// Each value the parser takes for this option is appended to Files. The Missing text goes with the
// declaration for the case where the file is left out.
TOption<TRequest> Files(const QString& name, const QString& group)
{
    return {{.Name = name, .Group = group, .Missing = QStringLiteral("Name the file.")},
            [](TRequest& request, const QString&, const QString& file) { request.Files.push_back(Bytes(file)); }};
}

const std::vector<TOption<TRequest>>& FileOptions()
{
    // The single FILE option taken by info and csv; WithLimits reuses it for fixations and events.
    static const std::vector<TOption<TRequest>> options{Files(QStringLiteral("FILE"), QStringLiteral("FILE"))};
    return options;
}

// The fixation limits after the files.
std::vector<TOption<TRequest>> WithLimits(const TOption<TRequest>& files)
{
    // The files option comes first, followed by the two limits, and both limit options write into
    // the same TRequest. Usage prints the synopses of fixations, events and quality from these
    // lists.
    return {files, Limit(QStringLiteral("--dispersion"), QStringLiteral("D"), &TRequest::Dispersion),
            Limit(QStringLiteral("--min-duration"), QStringLiteral("MS"), &TRequest::MinDuration)};
}

const std::vector<TOption<TRequest>>& FixationOptions()
{
    // Copies FileOptions' own declaration, so fixations and events name their file exactly as info
    // and csv do.
    static const std::vector<TOption<TRequest>> options = WithLimits(FileOptions().front());
    return options;
}

// Any number of files, each a line of the table.
const std::vector<TOption<TRequest>>& QualityOptions()
{
    // Declared as FILE... with an empty group. It otherwise uses the same append action as
    // FileOptions.
    static const std::vector<TOption<TRequest>> options = WithLimits(Files(QStringLiteral("FILE..."), {}));
    return options;
}

// The options each command takes; none for a word that is no command.
const std::vector<TOption<TRequest>>* OptionsOf(const QString& command)
{
    // The same option list can serve two commands. Run tells them apart afterwards by the command
    // word. A null return sends Run to the help check.
    if (command == QLatin1String("info") || command == QLatin1String("csv"))
        return &FileOptions();
    if (command == QLatin1String("fixations") || command == QLatin1String("events"))
        return &FixationOptions();
    if (command == QLatin1String("quality"))
        return &QualityOptions();
    return nullptr;
}

// Formats a range for the usage text; for example, Limits(1, 9, 5) gives "1..9, default 5".
std::string Limits(int min, int max, int byDefault)
{
    return std::to_string(min) + ".." + std::to_string(max) + ", default " + std::to_string(byDefault);
}

std::string Usage()
{
    // Each synopsis comes from the same option lists the parser is given, so the options shown are
    // the ones accepted. The last line adds the help switch's name.
    const QString forms =
        TOptionParser::Synopsis(QStringLiteral("Usage: vistrel-eyd info"), TOptionParser::Declarations(FileOptions())) +
        QLatin1Char('\n') +
        TOptionParser::Synopsis(QStringLiteral("       vistrel-eyd csv"), TOptionParser::Declarations(FileOptions())) +
        QLatin1Char('\n') +
        TOptionParser::Synopsis(QStringLiteral("       vistrel-eyd fixations"),
                                TOptionParser::Declarations(FixationOptions())) +
        QLatin1Char('\n') +
        TOptionParser::Synopsis(QStringLiteral("       vistrel-eyd quality"),
                                TOptionParser::Declarations(QualityOptions())) +
        QLatin1Char('\n') +
        TOptionParser::Synopsis(QStringLiteral("       vistrel-eyd events"),
                                TOptionParser::Declarations(FixationOptions())) +
        QStringLiteral("\n       vistrel-eyd ") + HelpOptions().front().Name;
    // Converted back to bytes so the text can be joined to std::string pieces. The ranges and
    // blink limits are read from the detector's and TInvalidRuns' constants, not written out as
    // numbers.
    return Bytes(forms) +
           "\n"
           "\n"
           "info  prints the recording's header (version, date, time, system word, sample\n"
           "      rate, declared items with their widths, segment counts and directory) and\n"
           "      what the player reads from it: the number of samples, the sample rate,\n"
           "      the sample period, the duration and the largest pupil diameter.\n"
           "csv   writes the samples as read to standard output, one line each, under the\n"
           "      header line index,time_ms,horz,vert,pupil (time_ms = index x period).\n"
           "fixations\n"
           "      writes the fixations to standard output, one line each, under the header\n"
           "      line number,start_ms,end_ms,duration_ms,x,y,samples. A fixation is a run\n"
           "      of samples with a pupil other than 0 whose box (width + height) stays within\n"
           "      D units of the eye data (" +
           Limits(TFixationDetector::MinDispersion, TFixationDetector::MaxDispersion,
                  TFixationDetector::DefaultDispersion) +
           ") for at least MS\n"
           "      milliseconds (" +
           Limits(TFixationDetector::MinMinDuration, TFixationDetector::MaxMinDuration,
                  TFixationDetector::DefaultMinDuration) +
           "). A sample covers its period, so\n"
           "      start_ms = first x period, end_ms = (last + 1) x period and\n"
           "      duration_ms = end_ms - start_ms: 50 samples at 500 Hz last 100 ms. x and\n"
           "      y are the mean position in the eye data's units; samples is the count.\n"
           "quality\n"
           "      writes the data quality of each recording to standard output, one line\n"
           "      each, under the header line\n"
           "      " + std::string(TQualityCsvWriter::Header) +
           "      A sample is valid when its pupil is not 0. A blink is a run of invalid\n"
           "      samples lasting " + std::to_string(TInvalidRuns::MinBlinkMs) + " to " +
           std::to_string(TInvalidRuns::MaxBlinkMs) +
           " ms with a valid sample on either side; longest_gap_ms\n"
           "      is the longest run of invalid samples, blink or not; precision_rms is the\n"
           "      root mean square of the steps between consecutive samples of the same\n"
           "      fixation, in eye data units. Fixations are found as for fixations. A\n"
           "      recording that cannot be read is reported and the others still listed.\n"
           "events\n"
           "      writes the fixations, saccades and blinks in time order, one line each,\n"
           "      under the header line\n"
           "      " + std::string(TEventCsvWriter::Header) +
           "      A saccade is the movement between two fixations over valid samples only:\n"
           "      x,y where it leaves, end_x,end_y where it lands, amplitude their distance\n"
           "      and peak_velocity the longest step between them in units per second.\n"
           "The help (Help > Contents, \"A whole study\") defines every column.\n"
           "\n"
           "On failure the message goes to standard error and the exit status is 1.\n";
}

// Reads the header with the low-level reader rather than TEyedatContainer, so the raw fields can
// be shown. The fields are printed from the TEyedatFile that EyedatOpen filled.
void PrintHeader(const std::string& fileName)
{
    TEyedatFile file;
    const int code = EyedatOpen(fileName, file);
    // The file is closed before RaiseEyedatError is called; the call gets the name, the code and
    // the reader's open_failure detail.
    if (code != EYEDAT_OK) {
        EyedatClose(file);
        RaiseEyedatError(fileName, code, file.open_failure);
    }
    EyedatClose(file);

    std::printf("File:        %s\n", fileName.c_str());
    std::printf("Version:     %s\n", file.version);
    // A zero first byte in date_word means no date word, and then the day and year are not shown.
    if (file.date_word[0])
        std::printf("Date:        %s %d, %d\n", file.date_word, file.date_day, file.date_year);
    else
        std::printf("Date:        (none)\n");
    // The fraction is kept as a number, so its leading zeros are gone: shown apart.
    std::printf("Time:        %02d:%02d:%02d, fraction %d\n", file.time_hours, file.time_minutes, file.time_seconds,
                file.time_fraction);
    std::printf("System:      %s\n", file.system_word);
    std::printf("Sample rate: %d Hz\n", file.sample_rate);
    std::printf("Items:       %d declared\n", file.item_count);
    // Only slots holding something other than EyedatEmptySlot are listed. They are numbered from
    // 1, so gaps show which slots are empty.
    for (int slot = 0; slot < EyedatSlotCount; ++slot) {
        const TEyedatSlot& s = file.slots[size_t(slot)];
        if (s.code != EyedatEmptySlot)
            std::printf("  slot %2d:   %s %s (%d bits)\n", slot + 1, EyedatItemName(s.code).c_str(),
                        EyedatTypeName(s.width).c_str(), s.width);
    }
    std::printf("Segments:    %d user, %d pseudo, %d minute\n", file.user_segments, file.pseudo_segments,
                file.minute_segments);
    std::printf("Directory:\n");
    // The walk stops at the first entry that is neither segment kind. That entry is printed, and
    // marked when it is EYEDAT_KIND_END. If every entry is a segment, all EyedatDirectorySize
    // entries are printed.
    for (int index = 0; index < EyedatDirectorySize; ++index) {
        const TEyedatSegment& entry = file.directory[size_t(index)];
        if (entry.kind != EYEDAT_KIND_SEGMENT && entry.kind != EYEDAT_KIND_SEGMENT_EXTRA) {
            std::printf("  entry %3d: kind %d%s\n", index, entry.kind,
                        entry.kind == EYEDAT_KIND_END ? ", end of the recording" : "");
            break;
        }
        std::printf("  entry %3d: kind %d, data offset %u, start sample %d", index, entry.kind, entry.data_offset,
                    entry.start_sample);
        // Only the extra segment kind has its extra field shown.
        if (entry.kind == EYEDAT_KIND_SEGMENT_EXTRA)
            std::printf(", extra %u", entry.extra);
        std::printf("\n");
    }
}

// Each label carries the container member it comes from, so what the player reads can be matched
// to the header above it.
void PrintFigures(const TEyedatContainer& container)
{
    std::printf("Samples (Count):          %d\n", container.Count());
    std::printf("Rate (FPS):               %d samples/s\n", container.FPS());
    std::printf("Period (FrameRate):       %.3f ms\n", container.FrameRate());
    std::printf("Duration:                 %d ms\n", container.Duration());
    std::printf("Largest pupil (MaxPupil): %d\n", container.MaxPupil());
}

// The file is opened twice, first raw and then by the container. If PrintHeader throws, none of
// the container's figures are printed.
void Info(const std::string& fileName)
{
    PrintHeader(fileName);
    TEyedatContainer container;
    container.Open(fileName);
    PrintFigures(container);
}

void Csv(const std::string& fileName)
{
    TEyedatContainer container;
    container.Open(fileName);
    // Writes to stdout; main flushes it at the end and checks it for errors.
    TSampleCsvWriter(stdout).Write(container);
}

void Fixations(const TRequest& request)
{
    // Called before the recording is opened, so limits out of range stop the command before any
    // file is read.
    TFixationDetector::CheckLimits(request.Dispersion, request.MinDuration);
    TEyedatContainer container;
    container.Open(request.Files.front());
    TFixationCsvWriter(stdout).Write(TFixationDetector::Detect(container, request.Dispersion, request.MinDuration));
}

void Events(const TRequest& request)
{
    TFixationDetector::CheckLimits(request.Dispersion, request.MinDuration);
    TEyedatContainer container;
    container.Open(request.Files.front());
    // TRecordingAnalysis gets the same limits as fixations, so the fixations among the events
    // match what the fixations command gives.
    TEventCsvWriter(stdout).Write(
        TRecordingAnalysis(container, request.Dispersion, request.MinDuration).Events());
}

// A recording that cannot be read is told of and left out, so one bad file in
// a study does not hide the others; the exit status says that one failed.
bool Quality(const TRequest& request)
{
    // Checked once for the whole study, before the header. This is outside the try, so bad limits
    // end the command through main rather than being reported per file.
    TFixationDetector::CheckLimits(request.Dispersion, request.MinDuration);
    TQualityCsvWriter writer(stdout);
    // The header is written even when every file fails, so the output always starts with the
    // column line.
    writer.WriteHeader();
    bool allRead = true;
    for (const std::string& file : request.Files) {
        try {
            // A fresh container for each file, inside the try, so a failure drops only that file's
            // row and the next file starts clean.
            TEyedatContainer container;
            container.Open(file);
            writer.Write(file, TRecordingAnalysis(container, request.Dispersion, request.MinDuration).Quality());
        } catch (const std::exception& error) {
            // Rows already buffered are flushed first, so where both streams go to one terminal
            // the error appears after the rows before it.
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", ErrorLine(error.what()).c_str());
            allRead = false;
        }
    }
    return allRead;
}

// Runs what the arguments ask for; false when a file of several failed.
// Throws TCommandLineError when they are of no command's form.
bool Run(const QStringList& arguments)
{
    // value(0) gives an empty string when there are no arguments, and OptionsOf then returns null.
    const QString command = arguments.value(0);
    const std::vector<TOption<TRequest>>* options = OptionsOf(command);
    TRequest request;
    // For example, "--help" alone sets Help and prints the usage to stdout with status 0. No
    // arguments at all, or "--help" followed by anything, throws TCommandLineError, which prints
    // the usage to stderr.
    if (!options) {
        // Help is asked for alone.
        if (arguments.size() == 1)
            TOptionParser::Parse(arguments, HelpOptions(), request);
        if (!request.Help)
            throw TCommandLineError("No command.");
        std::fputs(Usage().c_str(), stdout);
        return true;
    }
    // mid(1) drops the command word, so the parser sees only that command's options and files.
    TOptionParser::Parse(arguments.mid(1), *options, request);
    // quality is the only command whose result can be false. The others either finish or throw.
    if (command == QLatin1String("quality"))
        return Quality(request);
    if (command == QLatin1String("fixations"))
        Fixations(request);
    else if (command == QLatin1String("events"))
        Events(request);
    else if (command == QLatin1String("info"))
        Info(request.Files.front());
    else
        Csv(request.Files.front());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // fromLatin1 maps each byte to one character, which Bytes reverses, so file names that are not
    // valid text still reach the reader.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLatin1(argv[i]);
    bool allRead = true;
    try {
        allRead = Run(arguments);
    } catch (const TCommandLineError&) {
        std::fputs(Usage().c_str(), stderr);
        return 2;
    } catch (const std::exception& error) {
        // Output already written is flushed before the message, as in Quality.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", ErrorLine(error.what()).c_str());
        return 1;
    }
    // Flushing here reports write errors that buffering would otherwise hide. A failed write gives
    // status 1 even when every file was read.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "Error: Cannot write to standard output.\n");
        return 1;
    }
    return allRead ? 0 : 1;
}
