/*
 * Gathers frame times and boils them down to one report line. Add flushes before storing the new
 * frame, so a report never mixes scenes.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

std::string FrameStats::Add(int scene, double frameMs, double nowSeconds) {
    std::string report;
    // Flush leaves m_since alone; the emptied samples make the next lines restart it.
    if (scene != m_scene || (m_since >= 0 && nowSeconds - m_since >= m_period)) report = Flush();
    if (m_samples.empty()) {
        m_scene = scene;
        m_since = nowSeconds;
    }
    m_samples.push_back(frameMs);
    return report;
}

std::string FrameStats::Flush() {
    if (m_samples.empty()) return "";
    std::vector<double> sorted = m_samples;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    // With 50 samples the index is 47; min keeps it in range.
    const double p95 = sorted[std::min(sorted.size() - 1, static_cast<size_t>(sorted.size() * 0.95))];
    char line[160];
    std::snprintf(line, sizeof line, "bench: frames scene=%d count=%zu mean_ms=%.2f p95_ms=%.2f max_ms=%.2f", m_scene,
                  sorted.size(), mean, p95, sorted.back());
    m_samples.clear();
    return line;
}
