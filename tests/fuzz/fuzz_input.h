#pragma once
// What the fuzz targets share: the layout of a structured input (a Config.ini, then a marker,
// then a flags byte and the bytes of one picture file), a scratch folder per process that the
// targets write their files into, and the check that stops a run when an invariant breaks.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace mr::fuzz {

// Separates the Config.ini text from the picture part of a structured input.
inline constexpr char kPictureMarker[] = "\n\x01PICTURE\x01\n";

struct SkinInput {
    QByteArray config;
    std::uint8_t flags = 0;
    QByteArray picture;
};

// Without the marker the whole input is the Config.ini and there is no picture file.
SkinInput splitInput(const std::uint8_t* data, std::size_t size);
QByteArray joinInput(const SkinInput& input);

// The extensions the picture may be written with; the flags byte picks one.
const char* pictureExtension(std::uint8_t flags);

// A folder of its own under the system's temporary folder, made once, emptied by clear().
QString scratchFolder();
void writeFile(const QString& path, QByteArrayView bytes);
void clearScratchFolder();
// Empties the scratch folder and writes a skin into it: the input's Config.ini, and its picture
// (when it has one) as p.EXT in each of the folders named, relative to the scratch folder
// ("/Graphics/Skin/", "/"). Returns the scratch folder.
QString writeSkinFolder(const SkinInput& input, std::initializer_list<const char*> pictureFolders);

// Starts the GUI application once (offscreen, no sound); the targets call it at their start.
void ensureApplication(bool widgets);

// Stops the run with a message: libFuzzer keeps the input as a crash.
[[noreturn]] void invariantBroken(const char* what);
inline void check(bool condition, const char* what) {
    if (!condition) {
        invariantBroken(what);
    }
}

}  // namespace mr::fuzz
