// Reads RIFF WAVE sound: PCM 8/16-bit and float32, mono or stereo, any rate
// (resampled linearly to the mixer rate). A refused file logs why and gives nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class WavLoader {
public:
    static std::optional<AudioClip> FromBytes(const std::string& name, std::span<const std::uint8_t> bytes);
    // The clip is named after the file's stem unless a name is given.
    static std::optional<AudioClip> FromFile(const std::filesystem::path& path, const std::string& name = {});

    // Linear interpolation of interleaved frames from one rate to another.
    static std::vector<float> Resample(const std::vector<float>& samples, int channels, int fromRate, int toRate);
};

} // namespace engine
