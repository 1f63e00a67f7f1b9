/*
 * Turns notes into sound by adding up sine waves, then packs the samples into a wave file in
 * memory before anything reaches the disk. Samples pass from renderTune to writeWaveFile, which
 * has waveFile build the bytes. No state is kept between calls, so the caller must give the same
 * sample rate to rendering and writing, or pitch and length shift.
 */
#include "beeps.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace mr::beeps {

namespace {

// Long enough to round off the edges, short enough that a tick still sounds like a tick.
constexpr double kEdgeMs = 1.5;

// Shifting, not copying memory, fixes the byte order whatever the machine: 1006 in 4 bytes gives
// EE 03 00 00.
void appendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
    }
}

// The array type admits just four-character literals at compile time; the closing null is not
// written.
void appendTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

}  // namespace

std::vector<std::int16_t> renderTune(const std::vector<Note>& notes, double loudness,
                                     int sampleRate) {
    std::vector<std::int16_t> out;
    const double nyquist = sampleRate / 2.0;
    // 33 samples at 22050 Hz; the minimum of 1 keeps the ramp's division valid at very low rates.
    const int edge = std::max(1, static_cast<int>(kEdgeMs * sampleRate / 1000.0));
    for (const Note& note : notes) {
        // Rounds down: 22 ms at 22050 Hz gives 485 samples. A length of zero adds nothing.
        const int count = note.ms * sampleRate / 1000;
        for (int i = 0; i < count; ++i) {
            double value = 0;
            if (note.hz > 0) {
                // Odd harmonics up to the Nyquist limit: a square wave without aliasing whistle.
                const double t = static_cast<double>(i) / sampleRate;
                // A 3136 Hz note gets k = 1 and 3 (9408 Hz); k = 5 would pass 11025 Hz.
                for (int k = 1; k * note.hz < nyquist; k += 2) {
                    value += std::sin(2 * std::numbers::pi * k * note.hz * t) / k;
                }
                // Brings the flat parts of the summed wave to about 1.
                value *= 4 / std::numbers::pi;
                // The smaller ramp wins, so the first and last samples are 0 even in notes too
                // short to reach full level.
                const double ramp = std::min({1.0, static_cast<double>(i) / edge,
                                              static_cast<double>(count - 1 - i) / edge});
                value *= ramp;
            }
            // The partial sum overshoots 1, so a high loudness needs the clamp to stay within 16
            // bits.
            const double scaled = std::clamp(value * loudness, -1.0, 1.0) * 32767.0;
            out.push_back(static_cast<std::int16_t>(std::lround(scaled)));
        }
    }
    return out;
}

std::vector<std::uint8_t> waveFile(const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    appendTag(out, "RIFF");
    // Counts everything after this field: the 44-byte header less 8, plus the samples.
    appendLittleEndian(out, 36 + dataBytes, 4);
    appendTag(out, "WAVE");
    appendTag(out, "fmt ");
    appendLittleEndian(out, 16, 4);  // size of the format block
    appendLittleEndian(out, 1, 2);   // PCM
    appendLittleEndian(out, 1, 2);   // mono
    appendLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    appendLittleEndian(out, static_cast<std::uint32_t>(sampleRate * 2), 4);  // bytes per second
    appendLittleEndian(out, 2, 2);                                           // bytes per frame
    appendLittleEndian(out, 16, 2);                                          // bits per sample
    appendTag(out, "data");
    appendLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : samples) {
        appendLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

bool writeWaveFile(const std::string& path, const std::vector<std::int16_t>& samples,
                   int sampleRate) {
    const std::vector<std::uint8_t> bytes = waveFile(samples, sampleRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace mr::beeps
