"""The scenarios: each starts the real program on its own X server and checks what a user sees,
hears and finds in the settings file afterwards."""

import os
import re
import statistics
import time

from . import audio
from .device import (APPROACH, DRIVER_LIST, POST_KEYS, Device, clock_text, date_text,
                     is_power_up, score_text)
from .session import KEYS_TITLE, SPLASH_TITLE, Failure

SCENARIOS = {}

DEFAULT_KEYS = {"Key1": "2", "Key2": "3", "Key3": "4", "Key4": "27", "Key5": "26", "Key6": "11",
                "Key7": "22"}
TICK_SOUNDS = ("Moveup", "Movedown", "Got")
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


# --- games -----------------------------------------------------------------------------------

def _choose_game_a(d):
    """From the power-up pattern: Game A to the clock, Game A again to game A's choice."""
    d.press("1")
    d.wait_lcd("the clock", lambda l: "time_1" in l.labels)
    d.press("1")
    return d.wait_lcd("game A chosen: label, high score, hero at post 1",
                      lambda l: l.labels == {"game_a"} and l.heroes == [1]
                      and l.obstacles == [2, 3, 4])


class GameWatch:
    """Follows a game on the screen: the misses as their figures and marks appear, and the
    score. A player may act on every new picture."""

    def __init__(self, d, player=None, target=None):
        self.d = d
        self.player = player
        self.target = target
        self.misses = []  # (post, time seen)
        self.score = 0
        self.last = None
        self.file_clock = audio.FileClock()

    def run(self, timeout=120):
        d = self.d
        deadline = time.monotonic() + timeout
        while len(self.misses) < 5:
            expect(time.monotonic() < deadline, f"game not over after {timeout} s; misses "
                                                f"seen {self.misses}")
            shot = d.session.shot()
            self.file_clock.sample(d.session.audio_path)
            lcd = d.lcd(shot)
            self._check(lcd, shot)
            if self.player is not None:
                self.player(lcd)
            else:
                # Misses come 1.4 s apart at the least: a look now and then sees each, and
                # spares the machine the program's timers and sound run on.
                time.sleep(0.15)
            self.last = lcd
        return self

    def _check(self, lcd, shot):
        marks = lcd.miss_marks
        expect(marks == list(range(1, len(marks) + 1)) and len(marks) <= 5,
               f"miss marks {marks} during play")
        expect(lcd.labels == {"game_a"}, f"labels {lcd.labels} during game A")
        expect(len(lcd.heroes) == 1, f"heroes {lcd.heroes} during play")
        figures = lcd.miss_figures
        if len(marks) > len(self.misses):
            expect(len(marks) == len(self.misses) + 1,
                   f"{len(marks)} miss marks after {len(self.misses)} misses seen")
            expect(len(figures) == 1, f"miss {len(marks)} shows the miss figures {figures}")
            self.misses.append((figures[0], time.monotonic()))
            self.d.session.keep(shot, f"miss-{len(marks)}-post-{figures[0]}")
        digits = lcd.digits.strip()
        expect(digits.isdigit(), f"score '{lcd.digits}' during play")
        value = int(digits)
        expect(value >= self.score, f"score fell from {self.score} to {value}")
        self.score = value


def _check_game_sounds(beeps, interval, misses, rate=1.0):
    """The beeps of one game: Start, the first tick 1750 + interval ms later, a tick every
    interval, Moveup and Movedown by turns (Got in either turn), five misses each resuming play
    900 ms + interval after its beep, Gameover 120 ms after the fifth. Each gap is checked with
    room for a loaded machine; the middle gap of each repeated kind holds the rhythm closely.
    The file ran at `rate` (audio.FileClock)."""
    names = [b.name for b in beeps]
    expect("?" not in names, f"unknown sound in the output: {beeps}")
    expect(names and names[0] == "Start", f"game does not begin with Start: {beeps}")
    expect(names.count("Miss") == misses and names.count("Gameover") == 1
           and names[-1] == "Gameover", f"expected {misses} x Miss, then Gameover: {beeps}")
    gaps = {"tick": [], "play resumed": []}
    phase = 1
    for prev, cur in zip(beeps, beeps[1:]):
        gap = cur.ms - prev.ms
        if prev.name == "Start":
            wanted, kind = 1750 + interval, "first tick"
            expect(cur.name in TICK_SOUNDS, f"{cur} after Start: out of order in {beeps}")
        elif prev.name in TICK_SOUNDS and cur.name in TICK_SOUNDS + ("Miss",):
            wanted, kind = interval, "tick"  # a miss sounds in the tick that finds it
        elif prev.name == "Miss" and cur.name in TICK_SOUNDS:
            wanted, kind = 900 + interval, "play resumed"
        elif prev.name == "Miss" and cur.name == "Gameover":
            wanted, kind = 120, "Gameover"
        else:
            raise Failure(f"{cur} after {prev}: out of order in {beeps}")
        expect(near(gap, wanted, LOAD_SLACK_MS, rate),
               f"{kind}: {cur} {gap:.0f} ms after {prev}, expected {wanted} "
               f"({wanted * rate:.0f} in a file running at {rate:.3f})")
        if kind in gaps:
            gaps[kind].append(gap)
        if cur.name in TICK_SOUNDS:
            expected_name = "Moveup" if phase == 1 else "Movedown"
            expect(cur.name in (expected_name, "Got"), f"{cur} in a phase-{phase} tick ({beeps})")
            phase = 3 - phase
    for kind, wanted in (("tick", interval), ("play resumed", 900 + interval)):
        middle = statistics.median(gaps[kind])
        expect(near(middle, wanted, rate=rate),
               f"{kind}: the middle gap is {middle:.0f} ms, expected {wanted} "
               f"({wanted * rate:.0f} in a file running at {rate:.3f}; gaps "
               f"{[round(g) for g in gaps[kind]]})")


@scenario
def game_a_alone(s):
    """Game A with nobody playing: Start, a tick every 500 ms, five misses with their figures,
    Gameover, the final picture held in mode 10 and the clock 30 s later. The hero stands at
    post 1 all game, so the items of row 1 are caught there: the score the LCD shows is the one
    stored as the high score (none when it is 0)."""
    d = Device(s)
    d.start(driver=0)
    _choose_game_a(d)
    s.keep(s.last_shot, "game-a-chosen")
    watch = GameWatch(d).run()
    for post, _ in watch.misses:
        expect(post != 1, f"a miss at post 1, where the hero stands: {watch.misses}")
    fifth_seen = watch.misses[-1][1]
    final = watch.last
    beeps = d.wait_beep("Gameover", timeout=5)
    _check_game_sounds(beeps, 500, 5, watch.file_clock.rate())
    # The final picture stays: game label, score, five marks, the fifth miss's figure.
    stored = {}
    while time.monotonic() - fifth_seen < 25:
        lcd = d.lcd()
        expect(lcd.labels == {"game_a"} and lcd.miss_marks == [1, 2, 3, 4, 5]
               and lcd.miss_figures == [watch.misses[-1][0]] and lcd.heroes == [1],
               f"the final picture changed {time.monotonic() - fifth_seen:.1f} s after the "
               f"fifth miss: {lcd.describe()}")
        stored = s.settings()
        time.sleep(0.5)
    s.keep(s.last_shot, "final-picture")
    score = int(final.digits.strip())
    if score > 0:
        expect(stored.get("HiScore1") == str(score),
               f"final score {score}, stored HiScore1 {stored.get('HiScore1')!r}")
    else:
        expect("HiScore1" not in stored, f"HiScore1 {stored.get('HiScore1')!r} stored for 0 "
                                         f"points")
    # 120 ms + 1750 ms + 30000 ms after the fifth miss the clock returns.
    d.wait_lcd("the clock after game over", lambda l: "time_1" in l.labels, timeout=10)
    back = time.monotonic() - fifth_seen
    expect(31.0 <= back <= 33.5, f"the clock returned {back:.1f} s after the fifth miss, "
                                 f"expected 31.9")
    s.keep(s.last_shot, "clock-after-game")


class Player:
    """Moves the hero by the post keys from what the LCD shows. As a catcher it goes to the post
    an item is about to reach or stands at uncaught; as a dodger it keeps away from them."""

    def __init__(self, d, dodge=False, stop_at=None):
        self.d = d
        self.dodge = dodge
        self.stop_at = stop_at
        self.caught = set()  # posts whose item the hero has reached
        self.moves = 0

    def __call__(self, lcd):
        heroes = lcd.heroes
        if len(heroes) != 1 or lcd.miss_figures:
            return
        hero = heroes[0]
        items = lcd.items
        from .skin import POSTS
        at_post = {p for p, cell in POSTS.items() if cell in items}
        self.caught &= at_post
        if hero in at_post:
            self.caught.add(hero)
        pending = at_post - self.caught
        coming = {p for p, cell in APPROACH.items() if cell in items}
        target = None
        if self.dodge:
            danger = at_post | coming
            if hero in danger:
                safe = [p for p in (1, 2, 3, 4) if p not in danger]
                target = safe[0] if safe else None
        else:
            if self.stop_at is not None and self.d_score(lcd) >= self.stop_at:
                return
            if pending:
                target = min(pending)
            elif coming and hero not in coming:
                target = min(coming)
        if target is not None and target != hero:
            self.d.press(POST_KEYS[target])
            self.moves += 1

    @staticmethod
    def d_score(lcd):
        digits = (lcd.digits or "").strip()
        return int(digits) if digits.isdigit() else 0


@scenario
def scripted_player(s):
    """A dodging player ends game A with 0 points and no high score stored; a catching player
    then scores, stops at 5 points, and after its game over the score is stored and shown by
    the next Game A press."""
    d = Device(s)
    d.start(driver=0)
    _choose_game_a(d)
    watch = GameWatch(d, Player(d, dodge=True)).run()
    expect(watch.score == 0, f"the dodging player scored {watch.score}")
    d.wait_beep("Gameover", timeout=5)
    time.sleep(2.5)  # the high score would be stored 1750 ms after Gameover
    s.keep(s.shot(), "dodged-game-over")
    expect_settings(s, {}, absent=("HiScore1",))

    # Game A again from the final picture of mode 10, straight to the choice.
    d.press("1")
    d.wait_lcd("game A chosen again, high score 0",
               lambda l: l.labels == {"game_a"} and l.digits == score_text(0)
               and not l.miss_marks and not l.miss_figures)
    player = Player(d, stop_at=5)
    watch = GameWatch(d, player).run(timeout=180)
    expect(watch.score >= 5, f"the catching player scored only {watch.score}")
    s.keep(s.last_shot, "caught-game-over")
    deadline = time.monotonic() + 5
    while s.settings().get("HiScore1") != str(watch.score):
        expect(time.monotonic() < deadline, f"HiScore1 is {s.settings().get('HiScore1')!r} "
                                            f"after a game of {watch.score} points")
        time.sleep(0.1)
    d.press("1")
    d.wait_lcd(f"game A chosen showing the high score {watch.score}",
               lambda l: l.labels == {"game_a"} and l.digits == score_text(watch.score))
    s.keep(s.last_shot, "high-score-shown")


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


# --- the key dialog's place under a window manager -------------------------------------------

@scenario
def key_dialog_frame(s):
    """With a window manager that gives the key dialog a title bar, the dialog is centred on the
    screen by its frame, at its first opening and again at the next."""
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
        s.focus(dialog[0])
        s.key("Escape")
        deadline = time.monotonic() + 5
        while s.window(KEYS_TITLE) is not None:
            expect(time.monotonic() < deadline, "the key dialog did not close on Escape")
            time.sleep(0.05)


# The desktops users run (window managers, monitors, Wayland) register their scenarios here too.
from . import desktops  # noqa: E402,F401
from . import zoom  # noqa: E402,F401
