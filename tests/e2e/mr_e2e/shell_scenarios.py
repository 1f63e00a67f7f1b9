"""Scenarios of the program's shell: a close request before and after Play, a start from another
folder and from a read-only install, a held button when the menu opens, the key dialog keeping
the keyboard, and the splash window's keys."""

import os
import re
import time

from .device import DRIVER_LIST, Device, is_power_up
from .scenarios import DEFAULT_KEYS, _menu_command, expect, expect_settings, scenario
from .session import KEYS_TITLE, Failure


# --- closing the main window -----------------------------------------------------------------

def _send_close(s, wid):
    """A close request as a window manager or a task bar sends it: WM_DELETE_WINDOW."""
    helper = os.environ.get("MR_WM_DELETE")
    expect(helper and os.path.exists(helper),
           "MR_WM_DELETE does not name the close helper (the e2e CMakeLists sets it)")
    s._run([helper, wid.decode() if isinstance(wid, bytes) else str(wid)])


@scenario
def close_before_play(s):
    """Before Play the main window is not created on the screen at all (under a window manager
    a window out of sight still has a task bar entry), so the splash window is the only one a
    close request can reach: WM_DELETE_WINDOW sent to it ends the program as the main window's
    close does: exit code 0, and neither the driver nor the splash option is stored."""
    d = Device(s)
    s.launch()
    splash = d.wait_splash()
    d.choose_driver(0)
    expect(s.window("Moon Rambler", visible=False) is None,
           "a main window exists before Play")
    _send_close(s, splash[0])
    code = s.wait_exit(5)
    expect(code == 0, f"exit code {code} after the close request")
    expect_settings(s, DEFAULT_KEYS, absent=("SoundMode", "SplashScreen"))


@scenario
def close_after_play(s):
    """A close request to the running device ends the program with exit code 0."""
    d = Device(s)
    d.start(driver=2)
    _send_close(s, d.window[0])
    code = s.wait_exit(5)
    expect(code == 0, f"exit code {code} after the close request")
    expect_settings(s, dict(DEFAULT_KEYS, SoundMode="2", SplashScreen="1"))


# --- started from another folder -------------------------------------------------------------

@scenario
def from_other_folder(s):
    """Started by its full path from another working directory, the program still finds its
    pictures (windowed and full screen), its manual pages and its sounds beside itself."""
    d = Device(s)
    s.cwd = os.path.join(s.folder, "elsewhere")
    os.makedirs(s.cwd, exist_ok=True)
    d.start(driver=0)
    s.keep(s.last_shot, "power-up-from-elsewhere")
    # The manual's pages too: page 1 with its dark heading band, not a missing-file mark.
    d.press("F4")
    manual = s.wait_window("Manual")
    _, left, top, mw, _ = manual

    def heading(shot):
        dark = sum(1 for x in range(left + 10, left + mw - 40, 4)
                   if max(shot.pixel(x, top + 12)[:3]) < 90)
        return dark > (mw - 50) // 4 // 2
    s.wait_for("the manual's first page", heading, timeout=5)
    s.keep(s.last_shot, "manual-from-elsewhere")
    s.focus(manual[0])
    s.key("Escape")
    d.press("F12")
    d.wait_main(fullscreen=False)
    d.wait_lcd("the power-up pattern in a window", is_power_up)
    d.press("1")
    d.wait_lcd("the clock", lambda l: "time_1" in l.labels)
    d.press("1")
    d.wait_lcd("game A", lambda l: l.labels == {"game_a"})
    d.wait_beep("Start")
    d.press("Escape")
    code = s.wait_exit(5)
    expect(code == 0, f"exit code {code} after Escape")


# --- a read-only program folder --------------------------------------------------------------

def _opener(s):
    """An xdg-open stand-in on PATH that notes what it was asked to open."""
    folder = os.path.join(s.folder, "bin")
    os.makedirs(folder, exist_ok=True)
    log = os.path.join(s.folder, "opened.txt")
    with open(os.path.join(folder, "xdg-open"), "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{log}"\n')
    os.chmod(os.path.join(folder, "xdg-open"), 0o755)
    return {"PATH": folder + os.pathsep + s.env.get("PATH", "/usr/bin:/bin")}, log


def _opened(log, count, timeout=5):
    """The paths opened so far, once there are `count` of them."""
    from urllib.parse import unquote, urlparse
    deadline = time.monotonic() + timeout
    while True:
        lines = open(log).read().split() if os.path.exists(log) else []
        if len(lines) >= count:
            return [unquote(urlparse(line).path) if line.startswith("file:") else line
                    for line in lines]
        expect(time.monotonic() < deadline, f"the opener was called {len(lines)} times, "
                                            f"expected {count}: {lines}")
        time.sleep(0.05)


@scenario
def read_only_config(s):
    """An installed program whose folder the user may not write: "Edit configuration file"
    copies Config.ini into the user's data folder and opens the copy; an edit of the copy shows
    after F12 twice, and the installed file stays as it was. Readme.txt opens from the program
    folder."""
    program_config = os.path.join(s.dist, "Config.ini")
    expect(not os.access(s.dist, os.W_OK),
           f"the program folder {s.dist} is writable; run this under read_only_install.sh")
    installed = open(program_config).read()
    data_home = os.path.join(s.folder, "data")
    copy = os.path.join(data_home, "moonrambler", "Config.ini")
    env, log = _opener(s)
    env["XDG_DATA_HOME"] = data_home
    d = Device(s)
    s.launch(extra_env=env)
    d.wait_splash()
    d.choose_driver(2)
    d.press_play()
    d.wait_main(fullscreen=True)
    d.wait_lcd("the power-up pattern", is_power_up)

    _menu_command(s, d, 5)  # Edit configuration file
    opened = _opened(log, 1)
    expect(os.path.realpath(opened[0]) == os.path.realpath(copy),
           f"opened {opened[0]!r}, expected the user's copy {copy!r}")
    expect(open(copy).read() == installed, "the user's copy differs from the installed file")

    # The user's edit: no backdrop picture, a red ground instead.
    edited = re.sub(r"(?m)^BackdropFile=.*$", "BackdropFile=nil", installed)
    edited = re.sub(r"(?m)^BgColor=.*$", "BgColor=$000000FF", edited)
    expect(edited != installed, "the edit changed nothing")
    with open(copy, "w") as f:
        f.write(edited)
    width, height = s.screen
    probe = (width // 2, 40)  # above the face, clear of the menu symbol and the logo
    expect(s.shot().pixel(*probe)[:3] != (255, 0, 0), "the ground is red before the edit")
    d.press("F12")
    d.wait_main(fullscreen=False)
    d.press("F12")
    d.wait_main(fullscreen=True)
    s.wait_for("the edited red ground", lambda shot: shot.pixel(*probe)[:3] == (255, 0, 0))
    d.wait_lcd("the power-up pattern on the edited skin", is_power_up)
    s.keep(s.last_shot, "edited-copy")
    expect(open(program_config).read() == installed, "the installed Config.ini changed")

    # A second edit command opens the same copy, keeping the user's edit.
    _menu_command(s, d, 5)
    opened = _opened(log, 2)
    expect(os.path.realpath(opened[1]) == os.path.realpath(copy), f"then opened {opened[1]!r}")
    expect(open(copy).read() == edited, "the second command replaced the user's edit")
    _menu_command(s, d, 2)  # View 'Readme.txt'
    opened = _opened(log, 3)
    expect(os.path.realpath(opened[2]) == os.path.realpath(os.path.join(s.dist, "Readme.txt")),
           f"Readme opened as {opened[2]!r}")
    d.press("Escape")
    code = s.wait_exit(5)
    expect(code == 0, f"exit code {code} after Escape")


# --- a press and the menu --------------------------------------------------------------------

@scenario
def held_button_menu(s):
    """Game A held with the left button, then a right click: the menu takes the mouse, yet the
    held button gets its release, its pressed picture goes and its game starts after the wait."""
    d = Device(s)
    d.start(driver=2, fullscreen=True)
    d.press("3")
    d.wait_lcd("the clock", lambda l: "time_1" in l.labels)
    left, top, width, height = d.skin.records["btn_game_a_top"][1]
    x = d.face.origin[0] + left + width // 2
    y = d.face.origin[1] + top + height // 2
    s.mouse_down(x, y)
    d.wait_lcd("game A chosen and held", lambda l: l.labels == {"game_a"}
               and "btn_game_a_down" in l.pressed)
    before = s.shot()
    s.click(x - 150, y + 60, button=3)
    s.wait_changed("the context menu", before, (x - 150, y + 60, 120, 120))
    s.keep(s.last_shot, "menu-over-held-button")
    s.mouse_up()
    s.key("Escape")  # closes the menu
    # Play brings items onto the board; the choice of mode 6 shows none.
    d.wait_lcd("game A under way after its wait",
               lambda l: l.labels == {"game_a"} and "btn_game_a_down" not in l.pressed
               and l.items, timeout=10)


# --- the key dialog keeps the keyboard ------------------------------------------------------

# The first list of the key dialog (Game A's), in the dialog's client area.
KEYS_FIRST_LIST = (8, 29, 120, 21)


def _focused(s):
    out = s._run(["xdotool", "getwindowfocus"], check=False).stdout.split()
    return int(out[0]) if out else None


def _wait_dialog_gone(s, what, timeout=5):
    deadline = time.monotonic() + timeout
    while s.window(KEYS_TITLE) is not None:
        if time.monotonic() > deadline:
            s.shot(keep="dialog-still-open")
            raise Failure(f"the key dialog did not close on {what}")
        time.sleep(0.05)


def _open_key_dialog(s, d):
    _menu_command(s, d, 6)  # Key settings
    dialog = s.wait_window(KEYS_TITLE)
    deadline = time.monotonic() + 5
    while _focused(s) != int(dialog[0]):
        if time.monotonic() > deadline:
            raise Failure(f"the opened key dialog has not the keyboard focus "
                          f"(focus {_focused(s)}, dialog {int(dialog[0])})")
        time.sleep(0.05)
    return dialog


def _key_dialog_keeps_its_keys(s):
    d = Device(s)
    s.write_settings({"FullscreenMode": 0})
    d.start(driver=2, fullscreen=False)
    d.press("3")
    d.wait_lcd("the clock", lambda l: "time_1" in l.labels)

    # A list dropped down, another key highlighted in it, then Escape: the dialog closes and
    # nothing is stored.
    dialog = _open_key_dialog(s, d)
    left, top, width, height = KEYS_FIRST_LIST
    x, y = dialog[1] + left + width // 2, dialog[2] + top + height // 2
    before = s.shot()
    s.click(x, y)
    s.wait_changed("the dropped-down list", before, (dialog[1] + left, dialog[2] + top + height,
                                                    width, 60))
    s.key("Down", "Down")
    s.keep(s.shot(), "key-dialog-list-dropped")
    s.key("Escape")
    _wait_dialog_gone(s, "Escape with a list dropped down")
    expect_settings(s, DEFAULT_KEYS)

    # A click on the main window beside the dialog leaves the keyboard with the dialog, and
    # the next Escape closes it.
    dialog = _open_key_dialog(s, d)
    frame = s.frame(dialog[0])
    _, mleft, mtop, mwidth, mheight = d.window
    spot = None
    for name, (_, (eleft, etop, ewidth, eheight)) in d.skin.records.items():
        if not name.startswith("btn_") or not name.endswith("_top") or ewidth <= 0:
            continue
        cx, cy = mleft + eleft + ewidth // 2, mtop + etop + eheight // 2
        inside = (frame[0] - 10 <= cx < frame[0] + frame[2] + 10
                  and frame[1] - 10 <= cy < frame[1] + frame[3] + 10)
        if not inside:
            spot = (cx, cy)
            break
    expect(spot is not None, f"no button of the face lies beside the dialog {frame}")
    s.click(*spot)
    time.sleep(0.5)  # give a wrong focus change the time to happen; not a measure of speed
    s.keep(s.shot(), "key-dialog-after-a-click-on-the-main-window")
    expect(s.window(KEYS_TITLE) is not None, "a click on the main window closed the key dialog")
    expect(_focused(s) == int(dialog[0]),
           f"a click on the main window took the keyboard focus ({_focused(s)}) from the key "
           f"dialog ({int(dialog[0])})")
    s.key("Escape")
    _wait_dialog_gone(s, "Escape after a click on the main window")
    expect(s.running(), "Escape reached the main window and ended the program")
    expect_settings(s, DEFAULT_KEYS)
    # The click pressed nothing, and the main window takes keys again.
    expect("time_1" in d.lcd().labels, f"the click on the disabled main window acted: "
                                       f"{d.lcd().describe()}")
    d.press("3")
    d.wait_lcd("mode 2 after Time", lambda l: "time_2" in l.labels, timeout=5)


@scenario
def key_dialog_keeps_keys(s):
    """On a bare X server: Escape closes the key dialog with one of its lists dropped down, and a
    click on the main window while the dialog is open leaves it the keyboard."""
    _key_dialog_keeps_its_keys(s)


@scenario
def key_dialog_keeps_keys_wm(s):
    """The same under a window manager that frames and focuses windows."""
    s.start_openbox()
    _key_dialog_keeps_its_keys(s)


# --- the splash window's keys ----------------------------------------------------------------

@scenario
def splash_keys(s):
    """Enter runs Play while the driver list's drop-down is open, and Shift+1 (the digit-row key
    1, whatever it types) runs Play like 1."""
    d = Device(s)
    s.write_settings({"SoundMode": 2})
    s.launch()
    d.wait_splash()
    s.focus(d.splash[0])
    before = s.shot()
    width, height = DRIVER_LIST[2:]
    x, y = d.splash_point(DRIVER_LIST)
    s.click(x, y)
    # The list opens with its chosen entry over the closed list, the others above it.
    s.wait_changed("the open drop-down list", before,
                   (x - width // 2, y - height // 2 - 40, width, 40))
    s.keep(s.last_shot, "drop-down-open")
    s.key("Return")
    d.wait_main(fullscreen=True)
    d.wait_lcd("the power-up pattern after Enter on the open list", is_power_up)
    d.press("Escape")
    expect(s.wait_exit(5) == 0, "Escape did not end the program")

    s.write_settings({"SoundMode": -1})
    s.launch()
    d.wait_splash()
    d.choose_driver(2)
    s.key("shift+1")
    d.wait_main(fullscreen=True)
    d.wait_lcd("the power-up pattern after Shift+1", is_power_up)
    expect_settings(s, {"SoundMode": "2", "SplashScreen": "1"})
