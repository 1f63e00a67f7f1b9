#pragma once
// What the splash window needs from the rest of the program: its Play step, Escape, a close
// request, and the monitor to stand on.
// The main window implements it; the splash window knows nothing else about it.

#include <QRect>
#include <string_view>

namespace mr {

class SplashHost {
  public:
    virtual ~SplashHost() = default;
    // Starts sound with the chosen driver entry (Snd_Start). False means the sound folder is
    // broken: the message was shown and the program is ending, so the Play step stops.
    virtual bool startSound(std::string_view driverEntry) = 0;
    // The check mark of the main window's "Display splash screen at startup" menu command.
    virtual void setSplashMenuChecked(bool checked) = 0;
    // Centres the main window and applies mode 0: the device's power-up picture.
    virtual void startDevice() = 0;
    // The splash window started the device by itself; the main window's first activation must
    // not bring it forward.
    virtual void clearSplashPending() = 0;
    // The program ends at once, without the main window's close steps.
    virtual void endApplication() = 0;
    // A close request from the window system before Play: until then the splash window is the
    // program's only window on the desktop, so the request closes the main window, whose close
    // steps run and end the program.
    virtual void closeMainWindow() = 0;
    // The monitor of the main window, with its position on the desktop; before Play the one it
    // will first stand on, where the splash window is centred.
    virtual QRect monitor() const = 0;
};

}  // namespace mr
