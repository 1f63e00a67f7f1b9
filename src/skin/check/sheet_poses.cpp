#include "skin/check/sheet_poses.h"

#include "core/stand_in_device.h"
#include "skin/check/skin_checker.h"
#include "skin/face_painter.h"
#include "skin/skin_loader.h"

namespace mr {

namespace {

// The draws of a game are the same on every sheet.
constexpr unsigned kSheetSeed = 20240621;

// A handheld of its own with the skin loaded as the program loads it.
class SheetDevice {
  public:
    SheetDevice(const SkinFolders& folders, bool fullscreen, const IniFile* config) {
        SkinRequest request(folders.configPath(), fullscreen, kCheckScreen, folders);
        request.config = config;
        m_outcome = Gfx_Load_Skin(m_posed.lcd, request);
    }

    Device& device() { return m_posed.device; }
    VirtualClock& clock() { return m_posed.clock; }
    const LcdModel& lcd() const { return m_posed.lcd; }
    const SkinOutcome& outcome() const { return m_outcome; }

    // The frame as the window would show it; windowed, the see-through pixels as a chequer.
    QImage frame() const {
        QImage image = renderFace(m_posed.lcd, m_outcome.clientSize, m_outcome.windowColor);
        if (m_outcome.colorKeyOn) {
            showSeeThrough(image, m_outcome.colorKey);
        }
        return image;
    }

  private:
    static void showSeeThrough(QImage& image, const QColor& key) {
        const QRgb keyRgb = key.rgb() & RGB_MASK;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((line[x] & RGB_MASK) == keyRgb) {
                    line[x] = ((x / 8 + y / 8) % 2) ? qRgb(204, 204, 204) : qRgb(240, 240, 240);
                }
            }
        }
    }

    StandInDevice m_posed{kSheetSeed, LocalDateTime{2024, 6, 21, kSheetHour, kSheetMinute, 0}};
    SkinOutcome m_outcome;
};

// The frames of a windowed device: power-up, the clock, then a game with the hero at each post.
std::vector<SheetPose> deviceFrames(SheetDevice& sheet) {
    Device& d = sheet.device();
    std::vector<SheetPose> frames;
    d.DeviceMode = 0;
    d.Gam_Set_Mode();
    frames.push_back({sheet.frame(), QStringLiteral("Mode 0: every figure lit")});

    d.Inp_time_down();
    d.Inp_time_up();
    sheet.clock().advance(1);
    frames.push_back({sheet.frame(), QStringLiteral("Clock at %1:%2 AM")
                                         .arg(kSheetHour)
                                         .arg(kSheetMinute, 2, 10, QLatin1Char('0'))});

    // Game A: the wait before play, then two and a half seconds of play, an item well short of
    // the first post, so no miss comes while the hero visits the four posts.
    d.Inp_game_a_down();
    d.Inp_game_a_up();
    sheet.clock().advance(1750);
    sheet.clock().advance(2500);
    struct Move {
        void (Device::*down)();
        void (Device::*up)();
        const char* post;
    };
    const Move moves[] = {{nullptr, nullptr, "1 (NW)"},
                          {&Device::Inp_2_ne_down, &Device::Inp_2_ne_up, "2 (NE)"},
                          {&Device::Inp_3_sw_down, &Device::Inp_3_sw_up, "3 (SW)"},
                          {&Device::Inp_4_se_down, &Device::Inp_4_se_up, "4 (SE)"}};
    for (const Move& move : moves) {
        if (move.down) {
            (d.*move.down)();
            (d.*move.up)();
            // Past the move's pose, back to the resting one.
            sheet.clock().advance(100);
        }
        frames.push_back(
            {sheet.frame(),
             QStringLiteral("Game A, hero at post %1").arg(QLatin1StringView(move.post))});
    }
    return frames;
}

}  // namespace

SheetPoses poseSkin(const SkinFolders& folders, const IniFile* config) {
    SheetPoses poses;
    // One device at a time: each holds the skin's decoded pictures.
    {
        SheetDevice windowed(folders, false, config);
        poses.face = windowed.outcome().clientSize;
        poses.asLoaded = windowed.frame();
        for (const El e : SkinElements) {
            poses.records.push_back(windowed.lcd()[e].rect);
        }
        poses.frames = deviceFrames(windowed);
    }
    SheetDevice fullscreen(folders, true, config);
    fullscreen.device().Inp_time_down();
    fullscreen.device().Inp_time_up();
    fullscreen.clock().advance(1);
    poses.fullScreen = fullscreen.frame();
    return poses;
}

}  // namespace mr
