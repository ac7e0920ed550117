#pragma once
#include <optional>
#include <vector>

class TCsvLine;
struct TFixation;
struct TGazeEvent;

// What a study's summary tells of a recording's fixations and saccades beyond
// their count and mean: the time spent fixating, the median fixation (robust
// to a few very long ones) and the saccades between them. A figure that has
// nothing to be taken from is left empty.
struct TFixationMeasures
{
    // The columns, in order: "fixation_ms,median_fixation_ms,saccades,mean_saccade_amplitude".
    static const char* const Columns;

    double FixationMs = 0.0; // the fixations' time together
    std::optional<double> MedianFixationMs;
    int Saccades = 0;
    std::optional<double> MeanSaccadeAmplitude; // in the eye data's units

    // `events` are those of the same recording as `fixations`.
    static TFixationMeasures Measure(const std::vector<TFixation>& fixations, const std::vector<TGazeEvent>& events);
    // Appends the cells of `Columns` to a line.
    void AddCells(TCsvLine& line) const;
};
