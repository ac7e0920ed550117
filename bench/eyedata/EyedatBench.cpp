// Usage: bench_eyedata [DIR]        writes the two files (into DIR, kept) and measures
//        bench_eyedata --open FILE  opens FILE once and prints the load's figures
//                                   (run fresh by the measurements, and for valgrind --tool=callgrind)
//        bench_eyedata --bytes FILE reads FILE's bytes once and prints the same figures
//
// One hour at 500 samples per second (1,800,000 records), for three items
// (EVMWORD, EVMWORD, BYTE) and for all 18 items as WORD or LONGWRD:
// - in this process: the reader and the container's load against reading the
//   file's bytes into memory, best of several runs;
// - in a fresh process each time: the container's load against reading the
//   file's bytes into fresh memory, records per second and the peak RSS;
// - under callgrind (when valgrind is there): instructions per record of a
//   whole process that opens the file;
// - `vistrel-eyd csv FILE > /dev/null` against bench_eyedata_csv_baseline, which
//   writes the same lines with std::to_chars, both as whole processes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "eyedata/EyedatReader.h"
#include "eyedata/TEyedatContainer.h"
#include "tests/support/TEyedatWriter.h"

namespace {

constexpr int Rate = 500;
constexpr uint32_t Records = 3600 * Rate;
constexpr int Runs = 7;

constexpr double LoadTarget = 80.0;         // million records per second, at least
constexpr double InstructionsTarget = 80.0; // per record, at most
constexpr double CsvTarget = 1.3;           // times the baseline's processor time, at most

// Processor time of this process (user and system), so that other work on a
// busy machine disturbs the figures less than wall-clock time would.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double BestSeconds(const std::function<void()>& work)
{
    double best = 1e9;
    for (int run = 0; run < Runs; ++run) {
        const double start = CpuSeconds();
        work();
        best = std::min(best, CpuSeconds() - start);
    }
    return best;
}

TEyedatWriter::TRecord Record(uint32_t index)
{
    TEyedatWriter::TRecord record;
    record.status = uint8_t((index == 0 ? 0x80 : 0) | (index + 1 == Records ? 0x20 : 0));
    uint32_t value = index * 2654435761u;
    for (uint32_t& item : record.values)
        item = value = value * 1103515245u + 12345u;
    return record;
}

void WriteThreeItems(const std::string& fileName)
{
    TEyedatWriter writer = TEyedatWriter::ThreeItems(Rate);
    writer.Directory.push_back({});
    for (uint32_t i = 0; i < Records; ++i)
        writer.Records.push_back(Record(i));
    writer.Save(fileName);
}

void WriteAllItems(const std::string& fileName)
{
    TEyedatWriter writer;
    writer.SetRate(Rate);
    const char* names[] = {"SCENE_NUMBER",    "POG_MAGNITUDE",   "HORZ_EYE_POS",   "VERT_EYE_POS",   "PUPIL_DIAMETER",
                           "EXTERNAL_DATA",   "MARK_FLAGS",      "MHT_STATUS",     "MHT_X_POSITION", "MHT_Y_POSITION",
                           "MHT_Z_POSITION",  "MHT_AZIMUTH",     "MHT_ELEVATION",  "MHT_ROLL",       "LPUPIL_DIAMETER",
                           "RPUPIL_DIAMETER", "HEYE_POS_WRT_HD", "VEYE_POS_WRT_HD"};
    for (int code = 0; code < TEyedatWriter::ItemCount; ++code)
        writer.Declare(names[code], code % 3 == 0 ? "LONGWRD" : "WORD");
    writer.Directory.push_back({});
    for (uint32_t i = 0; i < Records; ++i)
        writer.Records.push_back(Record(i));
    writer.Save(fileName);
}

// The baseline: the file's bytes read whole into `bytes`.
size_t ReadBytes(const std::string& fileName, std::vector<char>& bytes)
{
    const int fd = open(fileName.c_str(), O_RDONLY);
    size_t done = 0;
    for (ssize_t got; done < bytes.size() && (got = read(fd, bytes.data() + done, bytes.size() - done)) > 0;)
        done += size_t(got);
    close(fd);
    return done;
}

void ReadRecords(const std::string& fileName)
{
    TEyedatFile file;
    if (EyedatOpen(fileName, file) != EYEDAT_OK)
        throw std::runtime_error("cannot open " + fileName);
    TEyedatRecord record;
    uint32_t count = 0;
    while (EyedatReadRecord(file, record) == EYEDAT_OK)
        ++count;
    EyedatClose(file);
    if (count + 1 != Records)
        throw std::runtime_error("wrong record count");
}

// In this process, with memory already mapped: the figures of the code alone.
void MeasureInProcess(const char* name, const std::string& fileName)
{
    const double fileMiB = double(std::filesystem::file_size(fileName)) / (1 << 20);
    size_t sink = 0;
    std::vector<char> buffer(std::filesystem::file_size(fileName));
    const double bytes = BestSeconds([&] { sink += ReadBytes(fileName, buffer); });
    const double reader = BestSeconds([&] { ReadRecords(fileName); });
    TEyedatContainer container;
    const double open = BestSeconds([&] { container.Open(fileName); });
    const double scale = BestSeconds([&] { container.ScaleEyedata(260, 240, 640, 480); });
    std::printf("%-12s %7.1f %9.2f %9.2f %9.2f %9.2f %12.1f %12.1f %9.1fx\n", name, fileMiB, bytes * 1e3, reader * 1e3,
                open * 1e3, scale * 1e3, Records / reader / 1e6, Records / open / 1e6, open / bytes);
    if (sink == 0 || container.Count() + 1 != int(Records))
        throw std::runtime_error("nothing was read");
}

// What one fresh process measured of its own work; over several processes,
// the best times, the median processor time and the largest peak.
struct TProcessFigures
{
    double wall = 0;
    double cpu = 0;
    long maxRssKiB = 0;
    double medianCpu = 0;
};

// The peak resident size of this process's memory. Not getrusage's ru_maxrss:
// exec carries the parent's peak over into it, and the parent here is large.
long PeakRssKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void PrintFigures(long items, double wallStart, double cpuStart)
{
    std::printf("%ld %.9f %.9f %ld\n", items, WallSeconds() - wallStart, CpuSeconds() - cpuStart, PeakRssKiB());
}

// One Open of an existing file in this fresh process.
int OpenOnce(const std::string& fileName)
{
    const double wall = WallSeconds(), cpu = CpuSeconds();
    TEyedatContainer container;
    container.Open(fileName);
    PrintFigures(container.Count(), wall, cpu);
    return 0;
}

// The file's bytes into fresh memory, as the load's baseline.
int ReadBytesOnce(const std::string& fileName)
{
    const double wall = WallSeconds(), cpu = CpuSeconds();
    std::vector<char> bytes(std::filesystem::file_size(fileName));
    const size_t got = ReadBytes(fileName, bytes);
    PrintFigures(long(got), wall, cpu);
    return 0;
}

// How a whole process went, seen from its parent.
struct TRun
{
    int status = -1;
    double wall = 0;
    double cpu = 0; // user and system
};

// Runs `arguments` with standard output into `output`.
TRun RunProcess(const std::vector<std::string>& arguments, const std::string& output)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    TRun run;
    const double start = WallSeconds();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wall = WallSeconds() - start;
    run.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ReadText(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Self()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Several fresh processes running `mode` on the file.
TProcessFigures FreshRuns(const std::string& mode, const std::string& fileName, const std::string& dir, long expected)
{
    TProcessFigures best{1e9, 1e9, 0};
    std::vector<double> cpu;
    const std::string output = dir + "/figures.txt";
    for (int run = 0; run < Runs; ++run) {
        if (RunProcess({Self(), mode, fileName}, output).status != 0)
            throw std::runtime_error(mode + " failed on " + fileName);
        long items = 0;
        TProcessFigures figures;
        if (std::sscanf(ReadText(output).c_str(), "%ld %lf %lf %ld", &items, &figures.wall, &figures.cpu,
                        &figures.maxRssKiB) != 4 ||
            items != expected)
            throw std::runtime_error(mode + " gave no figures for " + fileName);
        best.wall = std::min(best.wall, figures.wall);
        best.cpu = std::min(best.cpu, figures.cpu);
        best.maxRssKiB = std::max(best.maxRssKiB, figures.maxRssKiB);
        cpu.push_back(figures.cpu);
    }
    std::sort(cpu.begin(), cpu.end());
    best.medianCpu = cpu[cpu.size() / 2];
    return best;
}

// The target and the ratio to it, or dashes where the layout has no target.
std::string TargetAndRatio(double figure, double target)
{
    char text[40];
    if (target > 0)
        std::snprintf(text, sizeof text, "%9.1f %7.2f", target, figure / target);
    else
        std::snprintf(text, sizeof text, "%9s %7s", "-", "-");
    return text;
}

void MeasureFreshLoad(const char* name, const std::string& fileName, const std::string& dir, double target)
{
    const TProcessFigures bytes = FreshRuns("--bytes", fileName, dir, long(std::filesystem::file_size(fileName)));
    const TProcessFigures load = FreshRuns("--open", fileName, dir, long(Records - 1));
    const double rate = Records / load.cpu / 1e6;
    std::printf("%-12s %9.2f %9.2f %9.2f %9.2f %9.1fx %9.1f %9.1f %9.1f %9.1f %s\n", name, bytes.cpu * 1e3,
                load.cpu * 1e3, load.medianCpu * 1e3, load.wall * 1e3, load.cpu / bytes.cpu, rate,
                Records / load.medianCpu / 1e6, double(bytes.maxRssKiB) / 1024, double(load.maxRssKiB) / 1024,
                TargetAndRatio(rate, target).c_str());
}

// Instructions of a whole process that opens the file, from callgrind's summary line.
void MeasureInstructions(const char* name, const std::string& fileName, const std::string& dir, double target)
{
    const std::string out = dir + "/callgrind.out";
    const TRun run = RunProcess(
        {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, Self(), "--open", fileName}, "/dev/null");
    const std::string text = run.status == 0 ? ReadText(out) : "";
    const size_t summary = text.find("\nsummary: ");
    if (summary == std::string::npos) {
        std::printf("%-12s callgrind did not run (is valgrind installed?)\n", name);
        return;
    }
    const double instructions = std::stod(text.substr(summary + 10));
    const double perRecord = instructions / Records;
    std::printf("%-12s %14.0f %12.1f %s\n", name, instructions, perRecord, TargetAndRatio(perRecord, target).c_str());
}

void MeasureCsv(const std::string& fileName, const std::string& dir)
{
    // Beside this program, so that a copied build compares its own programs.
    const std::filesystem::path bin = std::filesystem::path(Self()).parent_path();
    const std::vector<std::vector<std::string>> programs = {{bin / "vistrel-eyd", "csv", fileName},
                                                            {bin / "bench_eyedata_csv_baseline", fileName}};
    // Both write the same bytes, or the comparison means nothing.
    std::string outputs[2];
    for (size_t i = 0; i < 2; ++i) {
        if (RunProcess(programs[i], dir + "/out.csv").status != 0)
            throw std::runtime_error(programs[i][0] + " failed");
        outputs[i] = ReadText(dir + "/out.csv");
    }
    std::filesystem::remove(dir + "/out.csv");
    TRun best[2] = {{0, 1e9, 1e9}, {0, 1e9, 1e9}};
    for (int run = 0; run < Runs; ++run)
        for (size_t i = 0; i < 2; ++i) {
            const TRun one = RunProcess(programs[i], "/dev/null");
            best[i].wall = std::min(best[i].wall, one.wall);
            best[i].cpu = std::min(best[i].cpu, one.cpu);
        }
    const double ratio = best[0].cpu / best[1].cpu;
    std::printf("%-12s %9.2f %9.2f %11.2f %11.2f %9.2fx %9.2fx %7.1fx %7.2f   %s (%.1f MiB)\n", "3 items",
                best[0].cpu * 1e3, best[0].wall * 1e3, best[1].cpu * 1e3, best[1].wall * 1e3, ratio,
                best[0].wall / best[1].wall, CsvTarget, ratio / CsvTarget,
                outputs[0] == outputs[1] ? "same bytes" : "OUTPUTS DIFFER", double(outputs[0].size()) / (1 << 20));
    if (outputs[0] != outputs[1])
        throw std::runtime_error("vistrel-eyd csv and the baseline wrote different bytes");
}

void MeasureAll(const std::string& three, const std::string& all, const std::string& dir)
{
    std::printf("%u records at %d samples/s\n", Records, Rate);

    std::printf("\nIn this process, best of %d runs; ms = processor milliseconds per load\n", Runs);
    std::printf("%-12s %7s %9s %9s %9s %9s %12s %12s %10s\n", "file", "MiB", "bytes ms", "reader ms", "Open ms",
                "scale ms", "reader Mrec/s", "Open Mrec/s", "Open/bytes");
    MeasureInProcess("3 items", three);
    MeasureInProcess("18 items", all);

    std::printf("\nLoad in a fresh process, best and median of %d processes (processor time of the load alone; "
                "target >= %.0f Mrec/s for 3 items; peak RSS in MiB)\n",
                Runs, LoadTarget);
    std::printf("%-12s %9s %9s %9s %9s %10s %9s %9s %9s %9s %9s %7s\n", "file", "bytes ms", "load ms", "median ms",
                "load wall", "load/bytes", "Mrec/s", "median", "bytes RSS", "load RSS", "target", "ratio");
    MeasureFreshLoad("3 items", three, dir, LoadTarget);
    MeasureFreshLoad("18 items", all, dir, 0);

    std::printf("\nInstructions of a whole process opening the file (callgrind; target <= %.0f per record "
                "for 3 items)\n",
                InstructionsTarget);
    std::printf("%-12s %14s %12s %9s %7s\n", "file", "instructions", "per record", "target", "ratio");
    MeasureInstructions("3 items", three, dir, InstructionsTarget);
    MeasureInstructions("18 items", all, dir, 0);

    std::printf("\nvistrel-eyd csv FILE > /dev/null against the std::to_chars baseline, whole processes, best of %d "
                "(ratio of processor times; target <= %.1fx)\n",
                Runs, CsvTarget);
    std::printf("%-12s %9s %9s %11s %11s %10s %10s %8s %7s\n", "file", "eyd ms", "eyd wall", "baseline ms", "base wall",
                "ratio", "wall ratio", "target", "ratio");
    MeasureCsv(three, dir);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--open")
        return OpenOnce(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--bytes")
        return ReadBytesOnce(argv[2]);
    const std::filesystem::path dir =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path() / "vistrel-eyedata-bench";
    std::filesystem::create_directories(dir);
    const std::string three = (dir / "three-items.eyd").string();
    const std::string all = (dir / "all-items.eyd").string();
    WriteThreeItems(three);
    WriteAllItems(all);
    MeasureAll(three, all, dir.string());
    if (argc <= 1)
        std::filesystem::remove_all(dir);
    return 0;
}
