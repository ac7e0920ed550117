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
#include "eyedata/TFixationDetector.h"
#include "eyedata/TSampleCsvWriter.h"

namespace {

// What a command names: its file and, for fixations, the limits.
struct TRequest
{
    bool Help = false;
    std::string File;
    int Dispersion = TFixationDetector::DefaultDispersion;
    int MinDuration = TFixationDetector::DefaultMinDuration;
};

// Arguments are taken as Latin-1, which keeps every byte of a file name as given.
std::string Bytes(const QString& text)
{
    return text.toLatin1().toStdString();
}

TOption<TRequest> Limit(const QString& name, const QString& valueName, int TRequest::*limit)
{
    return {{.Name = name, .ValueName = valueName}, [limit](TRequest& request, const QString&, const QString& text) {
                request.*limit = StrToInt(Bytes(text));
            }};
}

const std::vector<TOption<TRequest>>& HelpOptions()
{
    static const std::vector<TOption<TRequest>> options{
        {{.Name = QStringLiteral("--help"),
          .Alias = QStringLiteral("-h"),
          .Kind = TOptionDeclaration::Switch,
          .Informational = true},
         [](TRequest& request, const QString&, const QString&) { request.Help = true; }}};
    return options;
}

const std::vector<TOption<TRequest>>& FileOptions()
{
    static const std::vector<TOption<TRequest>> options{
        {{.Name = QStringLiteral("FILE"), .Group = QStringLiteral("FILE"), .Missing = QStringLiteral("Name the file.")},
         [](TRequest& request, const QString&, const QString& file) { request.File = Bytes(file); }}};
    return options;
}

const std::vector<TOption<TRequest>>& FixationOptions()
{
    static const std::vector<TOption<TRequest>> options{
        FileOptions().front(), Limit(QStringLiteral("--dispersion"), QStringLiteral("D"), &TRequest::Dispersion),
        Limit(QStringLiteral("--min-duration"), QStringLiteral("MS"), &TRequest::MinDuration)};
    return options;
}

// The options each command takes; none for a word that is no command.
const std::vector<TOption<TRequest>>* OptionsOf(const QString& command)
{
    if (command == QLatin1String("info") || command == QLatin1String("csv"))
        return &FileOptions();
    if (command == QLatin1String("fixations"))
        return &FixationOptions();
    return nullptr;
}

std::string Limits(int min, int max, int byDefault)
{
    return std::to_string(min) + ".." + std::to_string(max) + ", default " + std::to_string(byDefault);
}

std::string Usage()
{
    const QString forms =
        TOptionParser::Synopsis(QStringLiteral("Usage: vistrel-eyd info"), TOptionParser::Declarations(FileOptions())) +
        QLatin1Char('\n') +
        TOptionParser::Synopsis(QStringLiteral("       vistrel-eyd csv"), TOptionParser::Declarations(FileOptions())) +
        QLatin1Char('\n') +
        TOptionParser::Synopsis(QStringLiteral("       vistrel-eyd fixations"),
                                TOptionParser::Declarations(FixationOptions())) +
        QStringLiteral("\n       vistrel-eyd ") + HelpOptions().front().Name;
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
           "\n"
           "On failure the message goes to standard error and the exit status is 1.\n";
}

void PrintHeader(const std::string& fileName)
{
    TEyedatFile file;
    const int code = EyedatOpen(fileName, file);
    if (code != EYEDAT_OK) {
        EyedatClose(file);
        RaiseEyedatError(fileName, code, file.open_failure);
    }
    EyedatClose(file);

    std::printf("File:        %s\n", fileName.c_str());
    std::printf("Version:     %s\n", file.version);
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
    for (int slot = 0; slot < EyedatSlotCount; ++slot) {
        const TEyedatSlot& s = file.slots[size_t(slot)];
        if (s.code != EyedatEmptySlot)
            std::printf("  slot %2d:   %s %s (%d bits)\n", slot + 1, EyedatItemName(s.code).c_str(),
                        EyedatTypeName(s.width).c_str(), s.width);
    }
    std::printf("Segments:    %d user, %d pseudo, %d minute\n", file.user_segments, file.pseudo_segments,
                file.minute_segments);
    std::printf("Directory:\n");
    for (int index = 0; index < EyedatDirectorySize; ++index) {
        const TEyedatSegment& entry = file.directory[size_t(index)];
        if (entry.kind != EYEDAT_KIND_SEGMENT && entry.kind != EYEDAT_KIND_SEGMENT_EXTRA) {
            std::printf("  entry %3d: kind %d%s\n", index, entry.kind,
                        entry.kind == EYEDAT_KIND_END ? ", end of the recording" : "");
            break;
        }
        std::printf("  entry %3d: kind %d, data offset %u, start sample %d", index, entry.kind, entry.data_offset,
                    entry.start_sample);
        if (entry.kind == EYEDAT_KIND_SEGMENT_EXTRA)
            std::printf(", extra %u", entry.extra);
        std::printf("\n");
    }
}

void PrintFigures(const TEyedatContainer& container)
{
    std::printf("Samples (Count):          %d\n", container.Count());
    std::printf("Rate (FPS):               %d samples/s\n", container.FPS());
    std::printf("Period (FrameRate):       %.3f ms\n", container.FrameRate());
    std::printf("Duration:                 %d ms\n", container.Duration());
    std::printf("Largest pupil (MaxPupil): %d\n", container.MaxPupil());
}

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
    TSampleCsvWriter(stdout).Write(container);
}

void Fixations(const TRequest& request)
{
    TFixationDetector::CheckLimits(request.Dispersion, request.MinDuration);
    TEyedatContainer container;
    container.Open(request.File);
    std::printf("number,start_ms,end_ms,duration_ms,x,y,samples\n");
    for (const TFixation& f : TFixationDetector::Detect(container, request.Dispersion, request.MinDuration))
        std::printf("%d,%.3f,%.3f,%.3f,%.2f,%.2f,%d\n", f.Number, f.StartMs, f.EndMs, f.DurationMs, f.X, f.Y,
                    f.Samples);
}

// Runs what the arguments ask for. Throws TCommandLineError when they are of no command's form.
void Run(const QStringList& arguments)
{
    const QString command = arguments.value(0);
    const std::vector<TOption<TRequest>>* options = OptionsOf(command);
    TRequest request;
    if (!options) {
        // Help is asked for alone.
        if (arguments.size() == 1)
            TOptionParser::Parse(arguments, HelpOptions(), request);
        if (!request.Help)
            throw TCommandLineError("No command.");
        std::fputs(Usage().c_str(), stdout);
        return;
    }
    TOptionParser::Parse(arguments.mid(1), *options, request);
    if (command == QLatin1String("fixations"))
        Fixations(request);
    else if (command == QLatin1String("info"))
        Info(request.File);
    else
        Csv(request.File);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLatin1(argv[i]);
    try {
        Run(arguments);
    } catch (const TCommandLineError&) {
        std::fputs(Usage().c_str(), stderr);
        return 2;
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", ErrorLine(error.what()).c_str());
        return 1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "Error: Cannot write to standard output.\n");
        return 1;
    }
    return 0;
}
