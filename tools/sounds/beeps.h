#pragma once
// Piezo-like beeps: square-wave notes strung into short tunes, written as 16-bit mono PCM wave
// files. The build makes the handheld's six recordings with it; tests use it for their own files.

#include <cstdint>
#include <string>
#include <vector>

namespace mr::beeps {

inline constexpr int kSampleRate = 22050;

// One note of a tune; a frequency of 0 is a rest.
struct Note {
    double hz = 0;
    int ms = 0;
};

// Renders notes one after another, each a band-limited square wave with short edges so that it
// starts and stops without a click.
std::vector<std::int16_t> renderTune(const std::vector<Note>& notes, double loudness = 0.35,
                                     int sampleRate = kSampleRate);

// The bytes of a RIFF/WAVE file holding 16-bit mono PCM.
std::vector<std::uint8_t> waveFile(const std::vector<std::int16_t>& samples,
                                   int sampleRate = kSampleRate);

// Writes the wave file; false when the file cannot be written.
bool writeWaveFile(const std::string& path, const std::vector<std::int16_t>& samples,
                   int sampleRate = kSampleRate);

}  // namespace mr::beeps
