// Frame-time figures for --bench: the wall time each frame's work takes (input,
// simulation, UI and drawing; pacing sleeps excluded), reported as one log line
// per period and per scene.
#pragma once

#include <string>
#include <vector>

class FrameStats {
public:
    explicit FrameStats(double periodSeconds = 5) : m_period(periodSeconds) {}

    // Adds one frame; returns the report line when a period (or the scene) ends, else "".
    std::string Add(int scene, double frameMs, double nowSeconds);
    // The report of what has been gathered since the last one ("" when nothing).
    std::string Flush();

private:
    double m_period;
    int m_scene = -1;
    double m_since = -1;
    std::vector<double> m_samples;
};
