#pragma once
// The calls the sound layer makes into a sound library: choose the output, start mixing, load,
// play, stop, free, close. The program uses SdlSoundLibrary (SDL2); tests may record the calls.

#include <string>

namespace mr::sound {

// Output type 2 is the platform's usual choice of output, type 1 a lower-level one.
enum class OutputType { LowLevel = 1, Default = 2 };

// A loaded sample. An empty handle stands for a file that could not be loaded; every call
// accepts it and does nothing with it.
struct SampleHandle {
    int id = 0;
    bool empty() const { return id == 0; }
    friend bool operator==(const SampleHandle&, const SampleHandle&) = default;
};

class SoundLibrary {
  public:
    virtual ~SoundLibrary() = default;
    // Takes effect at the next start.
    virtual void setOutput(OutputType type) = 0;
    // Starts mixing; a device that cannot be opened leaves the library silent, not broken.
    virtual void init(int mixRate, int maxChannels) = 0;
    // Loads a whole wave file; empty when the file is missing or cannot be decoded.
    virtual SampleHandle loadSample(const std::string& path) = 0;
    // One playback on any free channel; returns at once, never stops another playback.
    virtual void playSound(SampleHandle sample) = 0;
    // Stops every channel.
    virtual void stopAllSounds() = 0;
    virtual void freeSample(SampleHandle sample) = 0;
    // Also accepted when the library was never started.
    virtual void close() = 0;
};

}  // namespace mr::sound
