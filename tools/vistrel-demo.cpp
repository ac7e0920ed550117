// vistrel-demo DIR: writes a deterministic demo recording, DIR/demo.eyd (one
// minute at 60 samples per second in a 260 x 240 tracker space), and the scene
// picture it was looked at, DIR/scene.png.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/TEyedatWriter.h"
#include "tools/TDemoGaze.h"
#include "tools/TDemoScene.h"
#include "tools/TTargetPath.h"

namespace {

constexpr int SamplesPerSecond = 60;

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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: vistrel-demo DIR\nWrites DIR/demo.eyd and DIR/scene.png.\n");
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        const TTargetPath path = TTargetPath::Demo();
        WriteRecording(path, (dir / "demo.eyd").string());
        if (!TDemoScene::Background(path, QSize(640, 480)).save(QString::fromStdString((dir / "scene.png").string())))
            throw std::runtime_error("Cannot write " + (dir / "scene.png").string() + ".");
        std::printf("Wrote %s and %s\n", (dir / "demo.eyd").c_str(), (dir / "scene.png").c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Error: %s\n", error.what());
        return 1;
    }
    return 0;
}
