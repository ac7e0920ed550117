// A 640 x 480 heat map of an hour of gaze at 500 samples per second, of its
// fixations and of its 1.8 M samples, beside its floor: drawing the background
// alone plus one separable Gaussian blur of a picture of the same size with the
// same sigma.
// Usage: heatmap_bench
#include "bench/support/BenchTools.h"
#include "bench/support/HourOfGaze.h"
#include "core/TFrameComposer.h"
#include "core/THeatMap.h"
#include "core/THeatMapJob.h"
#include "core/TRecordingSession.h"
#include "eyedata/TEyedatContainer.h"
#include "eyedata/TFixationDetector.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr double Target = 1.5;

// The floor: a separable blur of the whole picture, rows then columns, each
// pass adding whole rows of weighted neighbours so the compiler can vectorise it.
void Blur(std::vector<float>& picture, std::vector<float>& scratch, int width, int height, double sigma)
{
    const int radius = int(std::ceil(4.0 * sigma));
    std::vector<float> kernel(size_t(2 * radius + 1));
    for (int i = -radius; i <= radius; ++i)
        kernel[size_t(i + radius)] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
    std::fill(scratch.begin(), scratch.end(), 0.0f);
    for (int y = 0; y < height; ++y) {
        const float* in = &picture[size_t(y * width)];
        float* out = &scratch[size_t(y * width)];
        for (int i = -radius; i <= radius; ++i) {
            const float k = kernel[size_t(i + radius)];
            for (int x = std::max(0, -i); x < std::min(width, width - i); ++x)
                out[x] += k * in[x + i];
        }
    }
    std::fill(picture.begin(), picture.end(), 0.0f);
    for (int y = 0; y < height; ++y) {
        float* out = &picture[size_t(y * width)];
        for (int i = std::max(-radius, -y); i <= std::min(radius, height - 1 - y); ++i) {
            const float k = kernel[size_t(i + radius)];
            const float* in = &scratch[size_t((y + i) * width)];
            for (int x = 0; x < width; ++x)
                out[x] += k * in[x];
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir dir;
    TRecordingParameters recording;
    recording.EyedatFilename = HourOfGaze::Write(dir.filePath("hour.eyd"));
    TRecordingSession session;
    session.SetParameters(recording);
    session.OpenEyedata();
    const TEnvironmentSettings settings;
    const QSize size = recording.PlayerSize;
    const double sigma = THeatMap::DefaultSigma(size.width());

    // The floor first, so both heat map rows are read against it as they are printed.
    const TCompositionInput input = session.CompositionInput(settings);
    std::vector<float> density(size_t(size.width() * size.height())), scratch(density.size());
    QImage background(size, QImage::Format_RGB32);
    const double floorMs = BenchTools::BestMilliseconds(5, [&] {
        TFrameComposer().DrawBackground(background, -1, input);
        density[density.size() / 2] = 1.0f;
        Blur(density, scratch, size.width(), size.height(), sigma);
    });
    std::printf("background alone + one Gaussian blur, %dx%d, sigma %.1f px: %8.1f ms\n", size.width(), size.height(),
                sigma, floorMs);

    // The fixations are found once per recording and limits, as the window keeps them.
    std::printf("fixations of the hour: %zu\n", session.Fixations(settings).size());
    for (const bool samples : {false, true}) {
        THeatMapJob::TRequest request;
        request.Samples = samples;
        THeatMapJob::TResult result;
        const double ms =
            BenchTools::BestMilliseconds(5, [&] { result = THeatMapJob::Compose(session, settings, request); });
        std::printf("heat map of %7d %-9s %8.1f ms   ratio %.2f x (target <= %.1f x)\n", result.Points,
                    samples ? "samples" : "fixations", ms, ms / floorMs, Target);
    }
    return 0;
}
