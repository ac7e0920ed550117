#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A made-up gaze for tests and benchmarks: fixations at known places, jumps
// and blinks between them, appended in order, then saved as an EYEDAT recording.
class TGazeScript
{
public:
    using TSample = std::array<uint32_t, 3>; // horizontal, vertical, pupil

    // `count` samples on the corners of the box from (x, y) to (x + width,
    // y + height), in turn, so that any four in a row span the whole box.
    TGazeScript& Fixate(int x, int y, int count, int width = 6, int height = 4);
    // `count` samples far from each other and from anything below 1000 units.
    TGazeScript& Jump(int count);
    // `count` samples with a pupil of 0.
    TGazeScript& Blink(int count);
    // `count` samples at (x + step, y), (x + 2 step, y)...
    TGazeScript& Drift(int x, int y, int step, int count);
    // One sample.
    TGazeScript& Look(int x, int y, int pupil = 40);

    int Size() const { return int(FSamples.size()); }
    const std::vector<TSample>& Samples() const { return FSamples; }
    // Three items at `samplesPerSecond`; every sample given is kept by a reader.
    void Save(const std::string& path, int samplesPerSecond) const;

private:
    std::vector<TSample> FSamples;
};
