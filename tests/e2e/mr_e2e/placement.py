"""Where the program's windows stand on real desktops: the splash, about and manual windows
centred by their frames under a window manager that gives them a title bar, and the splash
window in the middle of weston's output through XWayland."""

from .desktops import ROOT_HEX, WESTON_OUTPUT, _find_splash, _start_weston, wait_until
from .device import SPLASH_SIZE, Device, is_power_up
from .session import SPLASH_TITLE, Failure
from .scenarios import expect, expect_title_buttons, scenario

ABOUT_TITLE = "About the author..."
MANUAL_TITLE = "Manual"
TITLE_BAR = 32  # the most any of these desktops' title bars is high


def _frame_centred(s, wid, screen):
    """Whether the window manager's frame around the window is centred on the screen, and the
    frame as seen (left, top, width, height)."""
    frame = s.frame(wid)
    left, top, width, height = frame
    return (abs(left - (screen[0] - width) // 2) <= 1
            and abs(top - (screen[1] - height) // 2) <= 1), frame


def _wait_frame_centred(s, what, title, titled=True):
    window = s.wait_window(title)
    seen = {}

    def centred(_shot):
        found = s.window(title)
        if not found:
            return False
        ok, seen["frame"] = _frame_centred(s, found[0], s.screen)
        # A frame with a title bar is taller than its client; a frameless window is its own.
        framed = seen["frame"][3] > found[4] if titled else seen["frame"][2:] == found[3:]
        seen["client"] = found[1:]
        return ok and framed
    try:
        s.wait_for(f"{what} centred by its frame", centred, timeout=5)
    except Failure:
        raise Failure(f"{what}: frame {seen.get('frame')}, client {seen.get('client')} on a "
                      f"{s.screen[0]} x {s.screen[1]} screen, not centred by its frame")
    s.keep(s.last_shot, what.replace(" ", "-"))
    return window


@scenario
def side_windows_frame(s):
    """Under a window manager that gives them a title bar, the splash window and the about
    window open centred on the screen by their frames, as the key settings dialog does, the
    about window asking for the close box alone; the frameless manual window is centred as it
    stands."""
    s._run(["xsetroot", "-solid", ROOT_HEX])
    s.start_openbox()
    s.write_settings({"FullscreenMode": "0", "SplashScreen": "1", "SoundMode": "2"})
    d = Device(s)
    s.launch()
    splash = _wait_frame_centred(s, "the splash window", SPLASH_TITLE)
    expect_title_buttons(s, splash[0], "the splash window", "close")
    s.focus(splash[0])
    s.key("Return")  # the stored driver is preselected
    d.wait_main(fullscreen=False)
    d.wait_lcd("the power-up pattern", is_power_up)
    d.press("F1")
    about = _wait_frame_centred(s, "the about window", ABOUT_TITLE)
    expect_title_buttons(s, about[0], "the about window", "close")
    s.focus(about[0])
    s.key("Escape")
    wait_until("the about window to close", lambda: s.window(ABOUT_TITLE) is None, timeout=5)
    d.press("F4")
    manual = _wait_frame_centred(s, "the manual window", MANUAL_TITLE, titled=False)
    # Dragged by its page it follows the pointer: the program knows where it was put.
    x, y = manual[1] + manual[3] // 2, manual[2] + manual[4] // 2
    # xdotool's synchronous move waits for a motion, which a pointer already there never makes.
    s.move_mouse(x - 30, y - 30)
    s.mouse_down(x, y)
    for step in range(1, 6):
        s.move_mouse(x - 20 * step, y + 10 * step)
    s.mouse_up()
    moved = (manual[1] - 100, manual[2] + 50)
    try:
        s.wait_window(MANUAL_TITLE, timeout=5, where=lambda g: tuple(g[:2]) == moved)
    except Failure:
        raise Failure(f"the manual window dragged from {manual[1:3]} by (-100, 50) stands at "
                      f"{s.window(MANUAL_TITLE)[1:3]}")


# --- weston through XWayland ----------------------------------------------------------------

@scenario
def weston_xwayland_splash(s):
    """weston through XWayland: the splash window opens in the middle of the output. weston
    announces no frame and leaves a mapped window where it first put it, with its frame at the
    place the program asked for, so the client area stands within a title bar of the middle."""
    env = _start_weston(s, xwayland=True)
    s.launch(extra_env=env)
    left, top = s.wait_for("the splash window", _find_splash, timeout=20)
    s.keep(s.last_shot, "weston-xwayland-splash")
    centre = (left + SPLASH_SIZE[0] // 2, top + SPLASH_SIZE[1] // 2)
    middle = (WESTON_OUTPUT[0] // 2, WESTON_OUTPUT[1] // 2)
    expect(all(abs(c - m) <= TITLE_BAR for c, m in zip(centre, middle)),
           f"the splash window's client area stands at {left}, {top}: its middle {centre} is "
           f"more than a title bar ({TITLE_BAR} px) from the output's middle {middle}")
    s.key("Escape")
    expect(s.wait_exit() == 0, "Escape did not end the program")


weston_xwayland_splash.screen = (WESTON_OUTPUT[0], WESTON_OUTPUT[1] + 40)
