// Draws the eight manual pages into a folder as 1.bmp .. 8.bmp (Windows bitmaps).
// Usage: mr_manual_pages <folder> [--png]; --png also writes PNG copies for looking at.

#include "page_canvas.h"
#include "pages.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: mr_manual_pages <folder> [--png]\n");
        return 2;
    }
    const QString folder = args.at(1);
    const bool png = args.contains(QStringLiteral("--png"));
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }
    for (int n = 1; n <= mr::manual::kPageCount; ++n) {
        const QImage page = mr::manual::drawManualPage(n).convertToFormat(QImage::Format_RGB888);
        const QString base = folder + QLatin1Char('/') + QString::number(n);
        if (!page.save(base + QStringLiteral(".bmp"), "BMP") ||
            (png && !page.save(base + QStringLiteral(".png"), "PNG"))) {
            std::fprintf(stderr, "cannot write page %d into %s\n", n, qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
