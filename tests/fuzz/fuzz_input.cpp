/*
 * Turns one fuzzer input into files in a folder that belongs to the process, and prepares the Qt
 * application the targets need. splitInput cuts the bytes into a Config.ini text, a flags byte and
 * a picture, and writeSkinFolder empties the scratch folder before it writes those parts. The
 * folder's path stays the same from call to call, so files of an earlier input last only until the
 * next clearing.
 */
#include "fuzz_input.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace mr::fuzz {

SkinInput splitInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView all(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArrayView marker(kPictureMarker);
    SkinInput input;
    // The first marker counts; a later one is part of the picture's bytes.
    const qsizetype at = all.indexOf(marker);
    if (at < 0) {
        input.config = all.toByteArray();
        return input;
    }
    input.config = all.first(at).toByteArray();
    QByteArrayView rest = all.sliced(at + marker.size());
    // With nothing after the marker the flags stay 0 and the picture null. A flags byte alone
    // gives an empty picture that is not null, so a file of no bytes is still written.
    if (!rest.isEmpty()) {
        input.flags = static_cast<std::uint8_t>(rest.front());
        input.picture = rest.sliced(1).toByteArray();
    }
    return input;
}

// splitInput gives the same parts back as long as the marker's first occurrence is the one added
// here.
QByteArray joinInput(const SkinInput& input) {
    QByteArray bytes = input.config;
    bytes += kPictureMarker;
    bytes += static_cast<char>(input.flags);
    bytes += input.picture;
    return bytes;
}

const char* pictureExtension(std::uint8_t flags) {
    static const char* const kExtensions[8] = {"png", "bmp",  "jpg", "ico",
                                               "BMP", "jpeg", "gif", "wmf"};
    // Bit 0 is shifted out and the mask keeps the index within the eight entries: flags 0x05 gives
    // 2, "jpg".
    return kExtensions[(flags >> 1) & 7];
}

namespace {

// Removed with everything in it when the process ends.
struct Scratch {
    // The process id keeps fuzzers running side by side out of each other's files.
    Scratch() : path(QDir::tempPath() + QStringLiteral("/mr-fuzz-%1").arg(getpid())) {
        QDir().mkpath(path);
    }
    ~Scratch() { QDir(path).removeRecursively(); }
    QString path;
};

}  // namespace

QString scratchFolder() {
    static const Scratch scratch;
    return scratch.path;
}

void writeFile(const QString& path, QByteArrayView bytes) {
    // Drops the file name, so "/a/b/p.png" makes "/a/b".
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes.data(), bytes.size());
    }
}

void clearScratchFolder() {
    QDir folder(scratchFolder());
    folder.removeRecursively();
    // removeRecursively takes the folder itself too, so it is made again.
    QDir().mkpath(scratchFolder());
}

QString writeSkinFolder(const SkinInput& input, std::initializer_list<const char*> pictureFolders) {
    const QString folder = scratchFolder();
    clearScratchFolder();
    writeFile(folder + "/Config.ini", input.config);
    if (!input.picture.isNull()) {
        const QString ext = QString::fromLatin1(pictureExtension(input.flags));
        for (const char* dir : pictureFolders) {
            writeFile(folder + dir + "p." + ext, input.picture);
        }
    }
    return folder;
}

void ensureApplication(bool widgets) {
    // The first call decides the kind of application; a later call's argument has no effect.
    if (QCoreApplication::instance()) {
        return;
    }
    // The platform is chosen while the application is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    // Qt's own warnings about undecodable pictures would flood the fuzzer's output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Qt keeps references to argc and argv, which must therefore outlive this call.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: among the static destructors it would reach Qt's globals after they are
    // gone. It stays reachable, so the leak checker does not count it.
    [[maybe_unused]] static QCoreApplication* app = nullptr;
    if (widgets) {
        app = std::make_unique<QApplication>(argc, argv).release();
    } else {
        app = std::make_unique<QGuiApplication>(argc, argv).release();
    }
}

void invariantBroken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace mr::fuzz
