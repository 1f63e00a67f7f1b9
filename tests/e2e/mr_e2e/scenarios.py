"""The scenarios: each starts the real program on its own X server and checks what a user sees,
hears and finds in the settings file afterwards."""

import time

from .device import Device, clock_text, date_text, is_power_up, score_text
from .session import KEYS_TITLE, SPLASH_TITLE, Failure

SCENARIOS = {}

DEFAULT_KEYS = {"Key1": "2", "Key2": "3", "Key3": "4", "Key4": "27", "Key5": "26", "Key6": "11",
                "Key7": "22"}
TICK_SOUNDS = ("Moveup", "Movedown", "Got")
# The Motif hints a title bar asks for its buttons with: the functions allowed (window managers
# that honour the hints show them as buttons) and the decorations, a border and a title alone.
MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 1, 2
MWM_FUNCTIONS = {"resize": 1 << 1, "move": 1 << 2, "minimise": 1 << 3, "maximise": 1 << 4,
                 "close": 1 << 5}
MWM_BORDER_AND_TITLE = (1 << 1) | (1 << 3)
# One audio buffer of the program (512 frames, 23 ms) plus a few milliseconds of timer jitter:
# how far the rhythm of a game (the middle gap of each kind) may stray.
AUDIO_SLACK_MS = 30
# How far a single gap may stray. A loaded machine may hold back the program's main thread, so
# that one tick sounds late, or SDL's disk writer, which paces itself by sleeping a buffer's time
# after each write and so loses from its file whatever time it was held: one gap grows or shrinks
# by that much while the rhythm stays. Seen under a parallel build beside the whole suite: 57 ms.
LOAD_SLACK_MS = 100
# SDL's disk file runs slow on a busy machine (audio.FileClock measures by how much over a game);
# as the load comes and goes its pace within the game strays from that by up to this part.
AUDIO_DRIFT = 0.02


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


def expect_title_buttons(s, wid, what, *allowed):
    """The window asks for a title bar whose only buttons are the functions allowed beside
    moving: none, or "close"."""
    hints = s.motif_hints(wid)
    expect(hints is not None, f"{what} has no Motif hints")
    flags, functions, decorations = hints
    want = MWM_FUNCTIONS["move"] | sum(MWM_FUNCTIONS[name] for name in allowed)
    got = [name for name, bit in MWM_FUNCTIONS.items() if functions & bit]
    expect(flags & MWM_HINTS_FUNCTIONS and flags & MWM_HINTS_DECORATIONS,
           f"{what}: its Motif hints {hints} leave the functions or decorations to the window "
           "manager")
    expect(functions & sum(MWM_FUNCTIONS.values()) == want,
           f"{what} allows {got}, not move and {list(allowed) or 'nothing else'}")
    expect(decorations == MWM_BORDER_AND_TITLE,
           f"{what} asks for the decorations {decorations:#x}, not a border and a title alone")


def expect(condition, message):
    if not condition:
        raise Failure(message)


def expect_settings(session, wanted, absent=()):
    values = session.settings()
    for key, value in wanted.items():
        expect(values.get(key) == value,
               f"settings value {key} is {values.get(key)!r}, expected {value!r} "
               f"(file: {values})")
    for key in absent:
        if key in values:
            raise Failure(f"settings value {key} is stored ({values[key]!r}) but should not be")


def near(value, wanted, slack=AUDIO_SLACK_MS, rate=1.0):
    """Whether a gap read off the disk file is the wanted gap of the wall clock, for a file
    running at that rate."""
    return abs(value - wanted * rate) <= slack + AUDIO_DRIFT * wanted


# --- start-up --------------------------------------------------------------------------------

@scenario
def first_start(s):
    """An empty settings folder: the splash window, centred, no driver, Play grey; the device
    stays out of sight; the seven key bindings are written; Escape ends without storing more."""
    d = Device(s)
    s.launch()
    splash = d.wait_splash()
    width, height = s.screen
    expect(splash[1:] == ((width - 460) // 2, (height - 420) // 2, 460, 420),
           f"splash window at {splash[1:]}, expected centred 460 x 420")
    shot = s.shot(keep="splash")
    r, g, b = d.play_button_colour(shot)
    expect(max(r, g, b) - min(r, g, b) < 24, f"Play is not grey before a driver is chosen "
                                             f"(colour {r, g, b})")
    main = s.window("Moon Rambler", visible=False)
    expect(main is None or main[1] + main[3] <= 0 or main[2] + main[4] <= 0,
           f"the main window is on the screen before Play: {main}")
    expect_settings(s, DEFAULT_KEYS, absent=("SoundMode", "SplashScreen", "HiScore1"))
    # Enter and 1 do nothing while no driver is chosen.
    s.focus(splash[0])
    s.key("Return", "1")
    time.sleep(0.3)  # give a wrong start the chance to show; not a measure of speed
    expect(s.running() and s.window(SPLASH_TITLE) is not None,
           "Enter or 1 without a driver left the splash window")
    s.key("Escape")
    code = s.wait_exit()
    expect(code == 0, f"exit code {code} after Escape")
    expect_settings(s, DEFAULT_KEYS, absent=("SoundMode", "SplashScreen"))


@scenario
def play_powerup(s):
    """A driver chosen turns Play blue; Play hides the splash window, stores the choice, starts
    the sound output and shows every LCD figure, full screen on a first start."""
    d = Device(s)
    s.launch()
    d.wait_splash()
    d.choose_driver(1)  # "Windows MultiMedia"
    shot = s.wait_for("Play to turn blue",
                      lambda sh: sh if _blue(d.play_button_colour(sh)) else None)
    s.keep(shot, "driver-chosen")
    d.press_play()
    d.wait_main(fullscreen=True)
    lcd = d.wait_lcd("the power-up pattern", is_power_up)
    s.keep(s.last_shot, "power-up")
    expect(not lcd.pressed, f"pressed buttons shown at power-up: {lcd.pressed}")
    expect(s.window(SPLASH_TITLE) is None, "the splash window is still shown after Play")
    expect_settings(s, dict(DEFAULT_KEYS, SoundMode="1", SplashScreen="1"))
    # Power-up is silent; the sound device opens only for the first beep.
    expect(d.beeps() == [], f"beeps at power-up: {d.beeps()}")
    # Any front button leaves the power-up pattern for the clock.
    d.press("2")
    d.wait_lcd("the clock after Game B in power-up", lambda l: "time_1" in l.labels)


def _blue(colour):
    r, g, b = colour
    return b > r + 40


@scenario
def auto_start(s):
    """A stored driver with the splash option off: the splash window is never on the screen, the
    device starts by itself with the power-up pattern, and a game's first beep is heard."""
    d = Device(s)
    s.write_settings({"SoundMode": 1, "SplashScreen": 0})
    s.launch()
    width, height = s.screen
    deadline = time.monotonic() + 15
    while True:
        splash = s.window(SPLASH_TITLE)
        expect(splash is None or splash[1] + splash[3] <= 0 or splash[2] + splash[4] <= 0
               or splash[1] >= width or splash[2] >= height,
               f"the splash window is on the screen: {splash}")
        main = s.window("Moon Rambler")
        if main and main[1:] == (0, 0, width, height):
            break
        expect(time.monotonic() < deadline, "the device did not start by itself")
        time.sleep(0.05)
    d.wait_main(fullscreen=True)
    d.wait_lcd("the power-up pattern", is_power_up)
    s.keep(s.last_shot, "auto-started")
    expect_settings(s, dict(DEFAULT_KEYS, SoundMode="1", SplashScreen="0"))
    # Sound was started too: the first beep of a game reaches the output.
    d.press("1")  # power-up -> the clock
    d.wait_lcd("the clock after Game A in power-up", lambda l: "time_1" in l.labels)
    d.press("1")  # the clock -> game A, with its Start beep
    d.wait_beep("Start", timeout=10)


# --- the watch -------------------------------------------------------------------------------

@scenario
def time_modes(s):
    """Time walks through the clock (twice), alarm, chrono and date and back to the clock; the
    clock and date show the real local time and date."""
    d = Device(s)
    d.start()

    def clock_ok(label):
        def check(lcd):
            if label not in lcd.labels or (lcd.labels - {label, "am", "pm", "colon"}):
                return False
            # The minute may turn between the two readings of the local time.
            for t in (time.localtime(time.time() - 1), time.localtime()):
                digits, half = clock_text(t)
                if lcd.digits == digits and half in lcd.labels and (
                        {"am", "pm"} - {half}).isdisjoint(lcd.labels):
                    return True
            return False
        return check

    d.press("3")
    d.wait_lcd("mode 1: the time of day with TIME 1", clock_ok("time_1"))
    s.keep(s.last_shot, "mode1-clock")
    _expect_blinking_colon(d, "mode 1")
    d.press("3")
    d.wait_lcd("mode 2: the time of day with TIME 2", clock_ok("time_2"))
    s.keep(s.last_shot, "mode2-clock")
    d.press("3")
    lcd = d.wait_lcd("mode 3: the alarm at 12:00 AM",
                     lambda l: l.labels - {"colon"} == {"alarm", "am"} and l.digits == "1200")
    s.keep(s.last_shot, "mode3-alarm")
    _expect_blinking_colon(d, "mode 3")
    d.press("3")
    d.wait_lcd("mode 4: the chronograph at 00:00",
               lambda l: l.labels == {"chrono", "colon"} and l.digits == "0000")
    s.keep(s.last_shot, "mode4-chrono")
    # The chronograph stands still: the colon stays lit over more than one blink.
    start = time.monotonic()
    while time.monotonic() - start < 1.3:
        lcd = d.lcd()
        expect(lcd.labels == {"chrono", "colon"} and lcd.digits == "0000",
               f"mode 4 changed by itself: {lcd.describe()}")
    d.press("3")

    def date_ok(lcd):
        if lcd.labels - {"colon"} != {"date"}:
            return False
        return lcd.digits in (date_text(time.localtime(time.time() - 1)),
                              date_text(time.localtime()))
    d.wait_lcd("mode 5: the date", date_ok)
    s.keep(s.last_shot, "mode5-date")
    _expect_blinking_colon(d, "mode 5")
    d.press("3")
    d.wait_lcd("mode 1 again after the date", clock_ok("time_1"))


def _expect_blinking_colon(d, mode):
    seen = set()
    deadline = time.monotonic() + 3
    while seen != {True, False}:
        expect(time.monotonic() < deadline, f"the colon does not blink in {mode}")
        seen.add("colon" in d.lcd().labels)


# --- the shell -------------------------------------------------------------------------------

@scenario
def fullscreen_f12(s):
    """F12 switches to a centred window of the face's size and back to full screen, storing the
    choice each time; the device goes on showing the clock throughout."""
    d = Device(s)
    d.start()
    d.press("3")
    d.wait_lcd("the clock", lambda l: "time_1" in l.labels)
    d.press("F12")
    d.wait_main(fullscreen=False)
    d.wait_lcd("the clock in the window", lambda l: "time_1" in l.labels)
    s.keep(s.last_shot, "windowed")
    expect_settings(s, {"FullscreenMode": "0"})
    shot = s.shot()
    expect(shot.pixel(20, 20)[:3] == (0, 0, 0), "something drawn outside the window")
    d.press("F12")
    d.wait_main(fullscreen=True)
    d.wait_lcd("the clock in full screen", lambda l: "time_1" in l.labels)
    s.keep(s.last_shot, "fullscreen-again")
    expect_settings(s, {"FullscreenMode": "1"})


@scenario
def key_dialog(s):
    """Right click -> "Key settings" opens the dialog; G chosen for Game A and accepted is
    stored as Key1 17, 1 no longer starts a game and G does."""
    d = Device(s)
    d.start()
    d.press("3")
    d.wait_lcd("the clock", lambda l: "time_1" in l.labels)
    _, left, top, width, height = d.window
    x, y = left + width // 2, top + height // 2
    before = s.shot()
    s.click(x, y, button=3)
    s.wait_changed("the context menu", before, (x, y, 120, 120))
    s.keep(s.last_shot, "context-menu")
    # About, Readme, Whatsnew, Manual, (line), Edit configuration file, Key settings.
    s.key(*(["Down"] * 6), "Return")
    dialog = s.wait_window(KEYS_TITLE)
    s.keep(s.shot(), "key-dialog")
    s.focus(dialog[0])
    s.key("g", "Return")  # the first list, Game A's, has the focus
    deadline = time.monotonic() + 5
    while s.window(KEYS_TITLE) is not None:
        expect(time.monotonic() < deadline, "the key dialog did not close on Enter")
        time.sleep(0.05)
    expect_settings(s, dict(DEFAULT_KEYS, Key1="17"))
    d.press("1")
    time.sleep(0.5)  # give the old key the chance to act; not a measure of speed
    lcd = d.lcd()
    expect("time_1" in lcd.labels and "game_a" not in lcd.labels,
           f"the old Game A key still acts: {lcd.describe()}")
    d.press("g")
    d.wait_lcd("game A chosen by G", lambda l: l.labels == {"game_a"} and l.heroes == [1])
    d.wait_beep("Start", timeout=5)
    s.keep(s.last_shot, "game-a-by-g")


@scenario
def exit_escape(s):
    """Escape ends the program at once; every setting of the run is there at the next start:
    the driver, the splash option (so the next start skips the splash window), the window
    presentation and a high score from an earlier game."""
    d = Device(s)
    s.write_settings({"HiScore1": 7})
    s.launch()
    d.wait_splash()
    d.choose_driver(1)
    s.click(*d.splash_point((12, 391, 17, 17)))  # untick "Display this splash screen..."
    d.press_play()
    d.wait_main(fullscreen=True)
    d.wait_lcd("the power-up pattern", is_power_up)
    d.press("F12")
    d.wait_main(fullscreen=False)
    d.wait_lcd("the power-up pattern in a window", is_power_up)
    before = s.settings()
    d.press("Escape")
    code = s.wait_exit(5)
    expect(code == 0, f"exit code {code} after Escape")
    wanted = dict(DEFAULT_KEYS, SoundMode="1", SplashScreen="0", FullscreenMode="0",
                  HiScore1="7")
    expect_settings(s, wanted)
    expect(s.settings() == before, f"Escape changed the settings: {before} -> {s.settings()}")

    s.launch()
    d.wait_main(fullscreen=False)
    expect(s.window(SPLASH_TITLE) is None or s.window(SPLASH_TITLE)[1] < 0,
           "the splash window is shown although it was switched off")
    d.wait_lcd("the power-up pattern at the next start", is_power_up)
    s.keep(s.last_shot, "next-start")
    d.press("1")
    d.wait_lcd("the clock", lambda l: "time_1" in l.labels)
    d.press("1")
    d.wait_lcd("game A with the kept high score 7",
               lambda l: l.labels == {"game_a"} and l.digits == score_text(7))
    expect_settings(s, wanted)


@scenario
def installed(s):
    """The installed launcher, started from elsewhere, finds its folder: the splash window, a
    driver, Play, the power-up pattern read with the installed skin, Escape."""
    d = Device(s)
    d.start(driver=0)
    s.keep(s.last_shot, "installed-power-up")
    expect_settings(s, dict(DEFAULT_KEYS, SoundMode="0", SplashScreen="1"))
    d.press("Escape")
    code = s.wait_exit(5)
    expect(code == 0, f"exit code {code} after Escape")


# --- the context menu, by keys ---------------------------------------------------------------

def _menu_command(s, d, downs):
    """Right click on the face, then the menu's item number `downs` (About... is 1), counting
    no separators."""
    _, left, top, width, height = d.window
    x, y = left + width // 2, top + height // 2
    # xdotool's synchronous move waits for a motion, which a pointer already there never makes.
    s.move_mouse(x - 30, y - 30)
    before = s.shot()
    s.click(x, y, button=3)
    s.wait_changed("the context menu", before, (x, y, 120, 120))
    s.key(*(["Down"] * downs), "Return")



# --- the key dialog's place under a window manager -------------------------------------------

@scenario
def key_dialog_frame(s):
    """With a window manager that gives the key dialog a title bar, the dialog is centred on the
    screen by its frame, at its first opening and again at the next, and asks for a title bar
    without buttons."""
    s.start_openbox()
    d = Device(s)
    d.start(driver=2)
    width, height = s.screen
    for opening in (1, 2):
        _menu_command(s, d, 6)  # Key settings
        dialog = s.wait_window(KEYS_TITLE)

        def centred(_shot):
            left, top, w, h = s.frame(dialog[0])
            return (abs(left - (width - w) // 2) <= 1 and abs(top - (height - h) // 2) <= 1
                    and h > dialog[4])
        s.wait_for(f"the key dialog's frame centred (opening {opening}, frame "
                   f"{s.frame(dialog[0])}, client {dialog[1:]})", centred, timeout=5)
        s.keep(s.last_shot, f"key-dialog-{opening}")
        expect_title_buttons(s, dialog[0], "the key dialog")
        s.focus(dialog[0])
        s.key("Escape")
        deadline = time.monotonic() + 5
        while s.window(KEYS_TITLE) is not None:
            expect(time.monotonic() < deadline, "the key dialog did not close on Escape")
            time.sleep(0.05)


# The games, the shell's other scenarios and the desktops users run (window managers, monitors,
# Wayland) register their scenarios here too.
from . import desktops  # noqa: E402,F401
from . import game_scenarios  # noqa: E402,F401
from . import growth  # noqa: E402,F401
from . import placement  # noqa: E402,F401
from . import shell_scenarios  # noqa: E402,F401
from . import zoom  # noqa: E402,F401
