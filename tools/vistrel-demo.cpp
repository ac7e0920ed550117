// vistrel-demo DIR: writes a deterministic demo recording, DIR/demo.eyd (one
// minute at 60 samples per second in a 260 x 240 tracker space), the scene
// picture it was looked at, DIR/scene.png, the scene video, DIR/scene.avi,
// and areas of interest over them, DIR/demo.aois.json.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/TAoiFile.h"
#include "core/TCommandLineError.h"
#include "core/TOptionParser.h"
#include "eyedata/ErrorLine.h"
#include "tests/support/TEyedatWriter.h"
#include "tools/TDemoAois.h"
#include "tools/TDemoGaze.h"
#include "tools/TDemoScene.h"
#include "tools/TTargetPath.h"
#include "video/TAviWriter.h"

namespace {

constexpr int SamplesPerSecond = 60;
constexpr int VideoFramesPerSecond = 25;
constexpr int VideoSeconds = 60;
const QSize SceneSize(640, 480);

void WriteRecording(const TTargetPath& path, const std::string& fileName)
{
    TEyedatWriter writer = TEyedatWriter::ThreeItems(SamplesPerSecond);
    writer.Time = "10:00:00.0";
    std::vector<std::array<uint32_t, 3>> samples;
    for (const TDemoGaze::TSample& s : TDemoGaze::Generate(path, SamplesPerSecond))
        samples.push_back({uint32_t(s.horz), uint32_t(s.vert), uint32_t(s.pupil)});
    // The record that ends a recording is not played; it repeats the last sample.
    samples.push_back(samples.back());
    writer.AddSegment(samples);
    writer.Save(fileName);
}

// MPEG-4 keeps the minute of video small; fall back to what this machine has.
void ChooseCompressor(TAviWriter& writer)
{
    for (const char* code : {"FMP4", "MJPG"}) {
        try {
            writer.SetCompression(code, SceneSize.width(), SceneSize.height());
            return;
        } catch (const std::exception&) {
        }
    }
    writer.SetCompression({}, SceneSize.width(), SceneSize.height());
}

void WriteSceneVideo(const TTargetPath& path, const std::string& fileName)
{
    TAviWriter writer;
    ChooseCompressor(writer);
    writer.StartStream(QString::fromStdString(fileName), 1, VideoFramesPerSecond, 8000, SceneSize.width(),
                       SceneSize.height());
    const QImage background = TDemoScene::Background(path, SceneSize);
    for (int frame = 0; frame < VideoSeconds * VideoFramesPerSecond; ++frame) {
        QImage picture = background.copy();
        TDemoScene::DrawTarget(picture, path, double(frame) / VideoFramesPerSecond);
        writer.AddBmpToStream(picture, frame);
    }
    writer.Close();
}

struct TRequest
{
    bool Help = false;
    std::filesystem::path Dir;
};

const std::vector<TOption<TRequest>>& Options()
{
    static const std::vector<TOption<TRequest>> options{
        {{.Name = QStringLiteral("DIR"), .Group = QStringLiteral("DIR"), .Missing = QStringLiteral("Name the folder.")},
         [](TRequest& request, const QString&, const QString& dir) {
             // A folder named like an option is far more likely a mistyped option.
             if (dir.startsWith(QLatin1Char('-')))
                 throw TCommandLineError("A folder named like an option.");
             // Latin-1 keeps every byte of the name as given.
             request.Dir = dir.toLatin1().toStdString();
         }},
        {{.Name = QStringLiteral("--help"),
          .Alias = QStringLiteral("-h"),
          .Kind = TOptionDeclaration::Switch,
          .Informational = true},
         [](TRequest& request, const QString&, const QString&) { request.Help = true; }},
    };
    return options;
}

std::string Usage()
{
    return TOptionParser::Synopsis(QStringLiteral("Usage: vistrel-demo"), TOptionParser::Declarations(Options()))
               .toStdString() +
           "\nWrites DIR/demo.eyd, DIR/scene.png, DIR/scene.avi and DIR/demo.aois.json.\n";
}

void WriteDemo(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    const TTargetPath path = TTargetPath::Demo();
    WriteRecording(path, (dir / "demo.eyd").string());
    if (!TDemoScene::Background(path, SceneSize).save(QString::fromStdString((dir / "scene.png").string())))
        throw std::runtime_error("Cannot write " + (dir / "scene.png").string() + ".");
    WriteSceneVideo(path, (dir / "scene.avi").string());
    std::printf("Wrote %s, %s and %s\n", (dir / "demo.eyd").c_str(), (dir / "scene.png").c_str(),
                (dir / "scene.avi").c_str());
    // Beside the recording, where the window finds them on opening it.
    const std::filesystem::path aois = dir / "demo.aois.json";
    TAoiFile::Save(TDemoAois::Make(path, SceneSize), QString::fromStdString(aois.string()));
    std::printf("Wrote %s\n", aois.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLatin1(argv[i]);
    TRequest request;
    bool wellFormed = true;
    try {
        TOptionParser::Parse(arguments, Options(), request);
    } catch (const TCommandLineError&) {
        wellFormed = false;
    }
    if (request.Help || !wellFormed) {
        // Help is asked for alone.
        const bool help = request.Help && arguments.size() == 1;
        std::fputs(Usage().c_str(), help ? stdout : stderr);
        return help ? 0 : 2;
    }
    try {
        WriteDemo(request.Dir);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", ErrorLine(error.what()).c_str());
        return 1;
    }
    return 0;
}
