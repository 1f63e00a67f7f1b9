// Writes the pictures of the hostile skins that scripts/skin-bounds measures the program on:
//   hostile_pictures png SIDE COUNT DIR        DIR/p1.png .. DIR/pCOUNT.png, SIDE x SIDE each
//   hostile_pictures jpeg SCANS WxH FILE       a progressive JPEG of SCANS scans
// Every picture is drawn here; none comes from elsewhere.

#include "picture_fixtures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <cstdio>

namespace {

bool save(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

int usage() {
    std::fprintf(stderr,
                 "usage: hostile_pictures png SIDE COUNT DIR\n"
                 "       hostile_pictures jpeg SCANS WxH FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[0] == u"png") {
        const int side = args[1].toInt();
        const int count = args[2].toInt();
        // Grey pixels keep the file small; the program decodes it to four bytes a pixel anyway.
        const QImage picture =
            mr::test::solidImage(side, side, QColor(90, 90, 90), QImage::Format_Grayscale8);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(picture);
        QDir().mkpath(args[3]);
        for (int n = 1; n <= count; ++n) {
            if (!save(QStringLiteral("%1/p%2.png").arg(args[3]).arg(n), png)) {
                return 1;
            }
        }
        return 0;
    }
    if (args.size() == 4 && args[0] == u"jpeg") {
        const QSize size(args[2].section(u'x', 0, 0).toInt(), args[2].section(u'x', 1).toInt());
        return save(args[3], mr::test::progressiveJpeg(size, args[1].toInt())) ? 0 : 1;
    }
    return usage();
}
