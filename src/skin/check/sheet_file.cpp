#include "skin/check/sheet_file.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

namespace mr {

namespace {

// The file a path leads to, links followed; false when there is none.
bool identify(const QString& path, dev_t& device, ino_t& inode) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return false;
    }
    device = status.st_dev;
    inode = status.st_ino;
    return true;
}

}  // namespace

QString sameFileAs(const QString& target, const QStringList& filesRead) {
    dev_t device = 0;
    ino_t inode = 0;
    if (!identify(target, device, inode)) {
        return {};  // nothing there yet: no file of the skin
    }
    for (const QString& file : filesRead) {
        dev_t d = 0;
        ino_t i = 0;
        if (identify(file, d, i) && d == device && i == inode) {
            return file;
        }
    }
    return {};
}

QString writeSheetFile(const QImage& sheet, const QString& target) {
    // Encoded first, so that a failing write is the file's own and says the system's reason
    // (a short write is tried again until the system says why it stops).
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(sheet)) {
        return writer.errorString();
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    for (qint64 done = 0; done < png.size();) {
        const qint64 written = file.write(png.constData() + done, png.size() - done);
        if (written <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        done += written;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

}  // namespace mr
