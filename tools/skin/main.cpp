// The default skin's generator. Run by the build:
//     mr_draw_skin <dist-dir>
// writes <dist-dir>/Config.ini, the face and every figure into Graphics/Skin/, and the backdrop
// and logo into Graphics/Backdrops/, each also at 2x, 3x and 4x (NAME@2x.png ...). For checking the
// result by eye:
//     mr_draw_skin --preview all|game|fullscreen <out.png> <dist-dir>

#include "backdrop.h"
#include "face.h"
#include "lcd_figures.h"
#include "preview.h"
#include "skin/picture_variants.h"
#include "skin_geometry.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace mr::skin {
namespace {

constexpr char kSkinDir[] = "Graphics/Skin";
constexpr char kBackdropDir[] = "Graphics/Backdrops";
constexpr char kBackdropFile[] = "moon_night.png";
constexpr char kLogoFile[] = "moon_rambler_logo.png";
constexpr int kLargestScale = 4;

// What one record of Config.ini says: its picture file ("nil" for none) and its place.
struct Entry {
    QString filename;
    QRect rect;
};

void save(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG")) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// The smallest rectangle holding every pixel that is not fully clear.
QRect inkBounds(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width(), top = argb.height(), right = -1, bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QString pictureName(const SkinRecord& r) {
    return QString::fromLatin1(elementName(r.element).data(),
                               static_cast<qsizetype>(elementName(r.element).size())) +
           QStringLiteral(".png");
}

QRect scaled(const QRect& r, int scale) { return QRect(r.topLeft() * scale, r.size() * scale); }

// Draws the picture of one record at a scale into the skin folder and says where it goes. At
// scale 1 the record's place is found (a figure's, from its ink); at the larger scales entry is
// that place, and the picture is cut at exactly that multiple of it.
Entry makeRecord(const SkinRecord& r, const QImage& face, const QImage& pressedFace,
                 const QDir& skinDir, int scale, const Entry& entry) {
    const QString name = pictureName(r);
    const QString file = skinDir.filePath(variantPath(name, scale));
    switch (r.figure) {
        case Figure::Face:
            save(face, file);
            return {name, r.box};
        case Figure::Cover:
            save(drawScreenCover(scale), file);
            return {name, r.box};
        case Figure::PressedButton:
            save(pressedFace.copy(scaled(r.box, scale)), file);
            return {name, r.box};
        case Figure::ButtonArea:
        case Figure::DigitSlot:
            // Clickable areas lie over the pressed pictures and carry none of their own; a slot
            // takes a number picture when a digit is shown.
            return {QStringLiteral("nil"), r.box};
        case Figure::NumberGlyph:
            // All ten share the slots' size, so a copied digit lines up in every slot.
            save(renderFigure(r, kInk, scale).copy(scaled(r.box, scale)), file);
            return {name, r.box};
        default: {
            const QImage full = renderFigure(r, kInk, scale);
            const QRect ink = scale == 1 ? inkBounds(full) : entry.rect;
            if (ink.isEmpty()) {
                throw std::logic_error("figure without ink: " + name.toStdString());
            }
            save(full.copy(scaled(ink, scale)), file);
            return {name, ink};
        }
    }
}

void writeConfig(const QString& path, const std::vector<SkinRecord>& records,
                 const std::vector<Entry>& entries) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    QTextStream out(&file);
    out << "; Moon Rambler - the default skin: the handheld's face and every LCD figure.\n"
           "; Written by the build (tools/skin); your edits last until the next rebuild of it.\n"
           "; Image1 .. Image84 place one element each on the 558 x 370 face: its picture in\n"
           "; SkinDir (nil: none) and its Left, Top, Width and Height in pixels.\n"
           "; Colours are $00BBGGRR.\n\n";
    out << "[Common]\n"
           "SkinDir=Graphics\\Skin\\\n"
        << "GameWidth=" << kFaceWidth << "\n"
        << "GameHeight=" << kFaceHeight << "\n\n";
    out << "[Fullscreen]\n"
           "BackdropDir=Graphics\\Backdrops\\\n"
        << "BackdropFile=" << kBackdropFile << "\n"
        << "BackdropStretch=1\n"
           "BgColor=$00160806\n"
           "GameOffsetX=Center\n"
           "GameOffsetY=Center\n"
        << "LogoFile=" << kLogoFile << "\n"
        << "; 0 top left, 1 top right, 2 bottom left, 3 bottom right\n"
           "LogoPosition=2\n\n";
    out << "[VideoMode]\n"
           "; Seen through in a window: the corners around the handheld.\n"
           "TranspColor=$00FF00FF\n\n";
    out << "[Manual]\n"
           "ManualDir=Graphics\\Manual\\\n"
           "ManualWidth=480\n"
           "ManualHeight=360\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SkinRecord& r = records[i];
        const Entry& e = entries[i];
        out << "\n[Image" << r.number << "]\n"
            << "; "
            << QString::fromLatin1(elementName(r.element).data(),
                                   static_cast<qsizetype>(elementName(r.element).size()))
            << "\n"
            << "Filename=" << e.filename << "\n"
            << "Left=" << e.rect.left() << "\n"
            << "Top=" << e.rect.top() << "\n"
            << "Width=" << e.rect.width() << "\n"
            << "Height=" << e.rect.height() << "\n";
    }
    out.flush();
    if (out.status() != QTextStream::Ok) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

void generate(const QString& distDir) {
    const QDir dist(distDir);
    if (!dist.mkpath(kSkinDir) || !dist.mkpath(kBackdropDir)) {
        throw std::runtime_error("cannot create the picture folders in " + distDir.toStdString());
    }
    const QDir skinDir(dist.filePath(kSkinDir));
    const QDir backdropDir(dist.filePath(kBackdropDir));

    const std::vector<SkinRecord> records = skinRecords();
    std::vector<Entry> entries(records.size());
    // Every picture at 1x, then at 2x, 3x and 4x from the same drawing, for zoomed and HiDPI
    // screens.
    for (int scale = 1; scale <= kLargestScale; ++scale) {
        const QImage face = drawFace(records, false, scale);
        const QImage pressedFace = drawFace(records, true, scale);
        for (std::size_t i = 0; i < records.size(); ++i) {
            entries[i] = makeRecord(records[i], face, pressedFace, skinDir, scale, entries[i]);
        }
        save(drawBackdrop(scale), backdropDir.filePath(variantPath(kBackdropFile, scale)));
        save(drawLogo(scale), backdropDir.filePath(variantPath(kLogoFile, scale)));
    }
    writeConfig(dist.filePath("Config.ini"), records, entries);
}

int usage() {
    std::fputs(
        "usage: mr_draw_skin <dist-dir>\n"
        "       mr_draw_skin --preview all|game|fullscreen <out.png> <dist-dir>\n",
        stderr);
    return 2;
}

int run(const QStringList& args) {
    if (args.size() == 2 && !args[1].startsWith('-')) {
        generate(args[1]);
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("--preview")) {
        const QString kind = args[2];
        PreviewKind k;
        if (kind == QLatin1String("all")) {
            k = PreviewKind::AllLit;
        } else if (kind == QLatin1String("game")) {
            k = PreviewKind::Game;
        } else if (kind == QLatin1String("fullscreen")) {
            k = PreviewKind::Fullscreen;
        } else {
            return usage();
        }
        save(composePreview(args[4], k), args[3]);
        return 0;
    }
    return usage();
}

}  // namespace
}  // namespace mr::skin

int main(int argc, char** argv) {
    // Drawing needs fonts but no screen: the build may run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    try {
        return mr::skin::run(app.arguments());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mr_draw_skin: %s\n", e.what());
        return 1;
    }
}
