// Writes the handheld's six beeps into the folder given on the command line:
//   make_sounds <folder>
// Ticks are a few tens of milliseconds so they keep up with the fastest game; the tunes fit
// into the pauses the device leaves for them (about 0.5 s after a miss, 1.75 s elsewhere).

#include "beeps.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

using mr::beeps::Note;

struct Recording {
    const char* file;
    std::vector<Note> notes;
};

const std::vector<Recording>& recordings() {
    static const std::vector<Recording> all = {
        // Falling semitones, the last one held: the game is lost.
        {"Gameover.wav",
         {{1319, 200}, {0, 40}, {1245, 200}, {0, 40}, {1175, 200}, {0, 40}, {1109, 520}}},
        // A bright upward chirp for a caught item.
        {"Got.wav", {{2637, 30}, {3520, 50}}},
        // Three falling notes.
        {"Miss.wav", {{1760, 100}, {0, 30}, {1397, 100}, {0, 30}, {1175, 200}}},
        // A rising arpeggio while the game gets ready.
        {"Start.wav", {{1047, 90}, {0, 20}, {1319, 90}, {0, 20}, {1568, 90}, {0, 20}, {2093, 240}}},
        // The two move ticks: high for the first row, low for the second.
        {"Moveup.wav", {{3136, 22}}},
        {"Movedown.wav", {{2349, 22}}},
    };
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_sounds: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    for (const Recording& recording : recordings()) {
        const std::filesystem::path path = folder / recording.file;
        if (!mr::beeps::writeWaveFile(path.string(), mr::beeps::renderTune(recording.notes))) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
