#pragma once
// Tells when the window manager announces a window's frame (_NET_FRAME_EXTENTS on X11). Qt takes
// the new frame in without an event of its own, so a window placed by its frame would otherwise
// not hear of a frame that arrives after its last move or expose. Does nothing on other platforms.

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

namespace mr {

class FrameExtentsWatch final : public QAbstractNativeEventFilter {
  public:
    explicit FrameExtentsWatch(std::function<void()> announced);
    ~FrameExtentsWatch() override;
    FrameExtentsWatch(const FrameExtentsWatch&) = delete;
    FrameExtentsWatch& operator=(const FrameExtentsWatch&) = delete;

    // Listens for the frame of the native window `window` (a QWindow's winId()).
    void watch(std::uintptr_t window);
    void stop();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    std::function<void()> m_announced;
    std::uintptr_t m_window = 0;
    std::uint32_t m_atom = 0;  // _NET_FRAME_EXTENTS, once asked for
    bool m_installed = false;
};

}  // namespace mr
