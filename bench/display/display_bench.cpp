// Painting the face: one whole frame, and the repaint of what one game tick changed, for the
// windowed face (558 x 370) and full screen (1920 x 1080) over a stretched backdrop; windowed,
// also the repaint that brings the window's see-through shape up to date for what it drew; and
// the default skin at zoom 1, 2 and 4, windowed and full screen on 3840 x 2160.
#include "core/stand_in_device.h"
#include "skin/face_painter.h"
#include "skin/game_menu_picture.h"
#include "skin/qt_picture.h"
#include "skin/skin_folders.h"
#include "skin/skin_loader.h"
#include "skin/zoom.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

namespace mr {
namespace {

// A face in the style of a real skin: a bitmap face whose corners are in the key colour, and
// small keyed bitmaps for every figure, laid out over the face.
void dressFace(LcdModel& lcd, QPoint offset, bool fullscreen, QSize client) {
    auto bitmap = [](int w, int h, QColor color) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color);
        image.setPixelColor(0, h - 1, QColor(255, 0, 255));
        return std::make_shared<const QtPicture>(image, PictureKind::Bitmap);
    };
    auto put = [&](El e, PictureHandle picture, Rect rect) {
        lcd.setPicture(e, std::move(picture));
        lcd.setRect(e,
                    Rect{rect.left + offset.x(), rect.top + offset.y(), rect.width, rect.height});
    };
    // The body is a rounded rectangle; around it the key colour, which the window leaves out.
    QImage face(558, 370, QImage::Format_RGB32);
    face.fill(QColor(255, 0, 255));
    {
        QPainter p(&face);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 110));
        p.drawRoundedRect(QRectF(2, 2, 554, 366), 40, 40);
    }
    put(El::im_background, std::make_shared<const QtPicture>(face, PictureKind::Bitmap),
        {0, 0, 558, 370});
    put(El::im_background_screen_top, bitmap(300, 180, QColor(200, 210, 190)), {129, 80, 300, 180});
    int n = 0;
    for (const El e : SkinElements) {
        if (e == El::im_background || e == El::im_background_screen_top) {
            continue;
        }
        put(e, bitmap(18, 22, QColor(20, 20, 20)),
            {140 + (n % 14) * 20, 90 + (n / 14) * 26, 18, 22});
        ++n;
    }
    if (fullscreen) {
        QImage backdrop(1280, 720, QImage::Format_RGB32);
        backdrop.fill(QColor(10, 20, 60));
        lcd.setPicture(El::im_backdrop,
                       std::make_shared<const QtPicture>(backdrop, PictureKind::Jpeg));
        lcd.setRect(El::im_backdrop, Rect{0, 0, client.width(), client.height()});
        lcd.setFit(El::im_backdrop, PictureFit::Stretch);
        lcd.setVisible(El::im_backdrop, true);
        lcd.setPicture(El::btn_game_menu_background, gameMenuPicture());
        lcd.setVisible(El::btn_game_menu_background, true);
    }
}

// A device in game A on a virtual clock, over the model a rig paints; tick() runs one game tick
// (a new game when one ends), and changed gathers what the model reported since it was cleared.
struct GameRig : StandInDevice {
    GameRig() : StandInDevice(7) {}
    void startGame() {
        device.DeviceMode = 8;
        device.Gam_Set_Mode();
    }
    void tick() {
        device.Timer_GameTimer();
        if (device.DeviceMode != 8 || !device.Timer_Game.enabled()) {
            startGame();
        }
    }

    QRegion changed;
};

// The repaint of what each game tick changed, with the pixels it repainted counted.
template <typename Paint>
void runTickRepaints(benchmark::State& state, GameRig& rig, Paint paint) {
    std::int64_t pixels = 0;
    for (auto _ : state) {
        rig.changed = QRegion();
        rig.tick();
        const QRegion region = rig.changed;
        paint(region);
        for (const QRect& r : region) {
            pixels += std::int64_t{r.width()} * r.height();
        }
    }
    state.counters["px/tick"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}

struct Rig : GameRig {
    explicit Rig(bool fullscreen)
        : client(fullscreen ? QSize(1920, 1080) : QSize(558, 370)),
          frame(client, QImage::Format_RGB32) {
        const QPoint offset = fullscreen ? centredTopLeft(client, {558, 370}) : QPoint(0, 0);
        dressFace(lcd, offset, fullscreen, client);
        startGame();
        lcd.setObserver(
            [this](El, const Rect& r) { changed += QRect(r.left, r.top, r.width, r.height); });
    }
    // What a paint event would do: the changed region as the system clip, its bounds as the area.
    void repaint(const QRegion& region) {
        QPainter painter(&frame);
        painter.setClipRegion(region);
        paintFace(painter, lcd, QColor(255, 0, 255), region.boundingRect());
    }
    // The windowed paint with the colour key on: each rectangle drawn off screen, then the shape.
    void repaintMasked(const QRegion& region) {
        QPainter painter(&frame);
        painter.setClipRegion(region);
        paintFaceMasked(painter, lcd, QColor(255, 0, 255), region, mask);
    }

    QSize client;
    QImage frame;
    WindowMask mask;
};

void BM_FullPaint(benchmark::State& state) {
    Rig rig(state.range(0) != 0);
    const QRegion all(QRect(QPoint(0, 0), rig.client));
    for (auto _ : state) {
        rig.repaint(all);
        benchmark::DoNotOptimize(rig.frame.constBits());
    }
    state.SetLabel(state.range(0) ? "1920x1080" : "558x370");
}
BENCHMARK(BM_FullPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TickRepaint(benchmark::State& state) {
    Rig rig(state.range(0) != 0);
    runTickRepaints(state, rig, [&rig](const QRegion& region) {
        rig.repaint(region);
        benchmark::DoNotOptimize(rig.frame.constBits());
    });
    state.SetLabel(state.range(0) ? "1920x1080" : "558x370");
}
BENCHMARK(BM_TickRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TickRepaintWithMask(benchmark::State& state) {
    Rig rig(false);
    rig.mask.reset(renderFace(rig.lcd, rig.client, QColor(255, 0, 255)), qRgb(255, 0, 255));
    runTickRepaints(state, rig, [&rig](const QRegion& region) {
        rig.repaintMasked(region);
        benchmark::DoNotOptimize(rig.mask.shown());
    });
    state.counters["mask rects"] = static_cast<double>(rig.mask.shown().rectCount());
    state.SetLabel("558x370");
}
BENCHMARK(BM_TickRepaintWithMask)->Unit(benchmark::kMicrosecond);

// The default skin from the program folder at a zoom, with its variants, painted as the face
// view paints it: windowed through the masked paint (the shape kept up to date), full screen on
// a 3840 x 2160 screen directly.
struct ZoomRig : GameRig {
    ZoomRig(int zoom, bool fullscreen) : fullscreen(fullscreen) {
        SkinPlaces places;
        places.programFolder = QStringLiteral(MR_DIST_DIR);
        places.workingFolder = places.programFolder;
        SkinRequest request{places.programFolder + QStringLiteral("/Config.ini"), fullscreen,
                            QSize(3840, 2160), SkinFolders(places)};
        request.zoom = zoom;
        const SkinOutcome out = Gfx_Load_Skin(lcd, request);
        loaded = out.configFound && !out.abandoned;
        const ZoomPlace place = fullscreen ? ZoomPlace{out.zoom, out.gameOffset, out.clientSize}
                                           : windowedPlace(zoom, out.faceSize, QSize(3840, 2160));
        scale = FaceScale(place.zoom, place.faceOrigin);
        client = place.clientSize;
        key = out.windowColor;
        preparePictures(lcd, scale);
        frame = QImage(client, QImage::Format_ARGB32_Premultiplied);
        mask.reset(renderFace(lcd, scale, client, key, true), key.rgb());
        startGame();
        lcd.setObserver([this](El e, const Rect& r) { changed += scale.toWindow(e, r); });
    }
    void paint(const QRegion& region) {
        QPainter painter(&frame);
        painter.setClipRegion(region);
        if (fullscreen) {
            paintFace(painter, lcd, scale, key, region.boundingRect());
        } else {
            paintFaceMasked(painter, lcd, scale, key, region, mask);
        }
    }
    std::string label() const {
        return (fullscreen ? "fullscreen 3840x2160 zoom " : "windowed zoom ") +
               std::to_string(scale.zoom());
    }

    bool fullscreen;
    bool loaded = false;
    FaceScale scale;
    QSize client;
    QColor key;
    QImage frame;
    WindowMask mask;
};

void BM_ZoomFullPaint(benchmark::State& state) {
    ZoomRig rig(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!rig.loaded) {
        state.SkipWithError("the default skin is not in the program folder (build dist)");
        return;
    }
    const QRegion all(QRect(QPoint(0, 0), rig.client));
    for (auto _ : state) {
        rig.paint(all);
        benchmark::DoNotOptimize(rig.frame.constBits());
    }
    state.SetLabel(rig.label());
}
BENCHMARK(BM_ZoomFullPaint)->ArgsProduct({{1, 2, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_ZoomTickRepaint(benchmark::State& state) {
    ZoomRig rig(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!rig.loaded) {
        state.SkipWithError("the default skin is not in the program folder (build dist)");
        return;
    }
    runTickRepaints(state, rig, [&rig](const QRegion& region) {
        rig.paint(region);
        benchmark::DoNotOptimize(rig.frame.constBits());
    });
    state.SetLabel(rig.label());
}
BENCHMARK(BM_ZoomTickRepaint)->ArgsProduct({{1, 2, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Start-up's part of the skin: reading Config.ini and decoding the default skin's pictures,
// windowed at zoom 1, as the program does before its first frame (which lights every figure).
void BM_LoadDefaultSkin(benchmark::State& state) {
    SkinPlaces places;
    places.programFolder = QStringLiteral(MR_DIST_DIR);
    places.workingFolder = places.programFolder;
    const SkinRequest request{places.programFolder + QStringLiteral("/Config.ini"), false,
                              QSize(1920, 1080), SkinFolders(places)};
    for (auto _ : state) {
        LcdModel lcd;
        const SkinOutcome out = Gfx_Load_Skin(lcd, request);
        if (!out.configFound || out.abandoned) {
            state.SkipWithError("the default skin is not in the program folder (build dist)");
            return;
        }
        benchmark::DoNotOptimize(lcd);
    }
}
BENCHMARK(BM_LoadDefaultSkin)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mr

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
