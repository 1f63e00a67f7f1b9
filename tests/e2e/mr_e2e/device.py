"""The program as a user meets it: the splash window's controls, the main window's place, the
LCD read off the screen, and the beeps heard so far."""

import os
import time

from . import audio
from .session import MAIN_TITLE, SPLASH_TITLE, Failure
from .skin import POSTS, Skin

# Places on the splash window, in its own pixels.
SPLASH_SIZE = (460, 420)
PLAY_BUTTON = (116, 340, 107, 30)
SPLASH_CHECK_BOX = (12, 391, 17, 17)
DRIVER_LIST = (217, 308, 144, 21)


class Device:
    def __init__(self, session, scale=1):
        self.session = session
        self.skin = Skin(session.dist, scale)
        self.face = None
        self.window = None
        session.describe = self.describe

    def set_scale(self, scale):
        """Reads the face at another scale (the zoom times the screen's pixel ratio) from now on."""
        self.skin = Skin(self.session.dist, scale)
        self.face = None

    # --- start-up -----------------------------------------------------------------------------

    def wait_splash(self):
        splash = self.session.wait_window(SPLASH_TITLE)
        self.splash = splash
        return splash

    def splash_point(self, rect):
        _, left, top, _, _ = self.splash
        return left + rect[0] + rect[2] // 2, top + rect[1] + rect[3] // 2

    def choose_driver(self, position):
        """Picks entry `position` of the driver list with the keyboard, as a user would after
        clicking into it."""
        s = self.session
        s.focus(self.splash[0])
        s.move_mouse(*self.splash_point((0, 60, 460, 100)))
        s.key(*(["Down"] * (position + 1)))

    def press_play(self):
        self.session.click(*self.splash_point(PLAY_BUTTON))

    def play_button_colour(self, shot):
        """The mean colour of the middle of the Play button's place."""
        x, y = self.splash_point(PLAY_BUTTON)
        total = [0, 0, 0]
        count = 0
        for yy in range(y - 8, y + 9):
            for xx in list(range(x - 45, x - 20)) + list(range(x + 20, x + 45)):
                p = shot.pixel(xx, yy)
                for c in range(3):
                    total[c] += p[c]
                count += 1
        return tuple(v // count for v in total)

    def wait_main(self, fullscreen=True, timeout=15):
        """Waits for the device to stand on the screen, full screen or centred in a window, and
        sets up the reader at the face's place."""
        width, height = self.session.screen
        if fullscreen:
            want = (0, 0, width, height)
        else:
            want = ((width - self.skin.width) // 2, (height - self.skin.height) // 2,
                    self.skin.width, self.skin.height)
        self.window = self.session.wait_window(MAIN_TITLE, timeout=timeout,
                                               where=lambda g: tuple(g) == want)
        if fullscreen:
            origin = self.skin.offsets(True, self.session.screen)
        else:
            origin = (0, 0)
        origin = (origin[0] + self.window[1], origin[1] + self.window[2])
        if self.face is None or self.face.origin != origin:
            self.face = self.skin.face(origin)
        return self.window

    def start(self, driver=0, fullscreen=True, env=None):
        """A fresh start through the splash window: a driver chosen, Play pressed."""
        self.session.launch(env)
        self.wait_splash()
        self.choose_driver(driver)
        self.press_play()
        self.wait_main(fullscreen)
        return self.wait_lcd("the power-up pattern", is_power_up)

    # --- the device ---------------------------------------------------------------------------

    def lcd(self, shot=None, digits=True):
        """What the LCD shows now; fails when the program has ended or its face is not where
        it should be, rather than read figures off something else."""
        s = self.session
        if not s.running():
            raise Failure(f"the program has ended (exit code {s.app.returncode})")
        shot = shot or s.shot()
        if not self.face.present(shot):
            s.keep(shot, "face-missing")
            raise Failure("the device's face is not on the screen where it should be")
        return self.face.read(shot, digits)

    def wait_lcd(self, what, predicate, timeout=10):
        def check(shot):
            if not self.face.present(shot):
                return None
            return _checked(self.face.read(shot), predicate)
        return self.session.wait_for(what, check, timeout)

    def press(self, *keys):
        """Keys to the main window, which must have the keyboard focus for them."""
        s = self.session
        s.focus(self.window[0])
        s.key(*keys)

    def hold(self, key):
        self.session.focus(self.window[0])
        self.session.key_down(key)

    def release(self, key):
        self.session.key_up(key)

    def describe(self, shot):
        if self.face is None or not self.face.present(shot):
            return "(the device's face is not on the screen)"
        return self.face.read(shot).describe()

    # --- sound --------------------------------------------------------------------------------

    def beeps(self):
        path = self.session.audio_path
        if not path or not os.path.exists(path):
            return []
        return audio.find_beeps(path, os.path.join(self.session.dist, "Sound"))

    def wait_beep(self, name, count=1, timeout=10):
        """Waits until the sound output holds `count` beeps of that name; returns all beeps."""
        deadline = time.monotonic() + timeout
        while True:
            beeps = self.beeps()
            if sum(1 for b in beeps if b.name == name) >= count:
                return beeps
            if time.monotonic() > deadline:
                raise Failure(f"timed out after {timeout} s waiting for {count} x {name} in "
                              f"the sound output; heard {beeps}")
            time.sleep(0.2)


def _checked(lcd, predicate):
    return lcd if predicate(lcd) else None


def is_power_up(lcd):
    from .skin import LCD_FIGURES
    return lcd.digits == "8888" and lcd.lit == set(LCD_FIGURES)


def shows_only(lcd, labels):
    return lcd.labels == set(labels)


def score_text(value):
    """What the four digit slots show for a score or high score: no leading zeros."""
    return str(value % 10000).rjust(4)


def clock_text(t):
    """The clock's four slots and the AM/PM label for a local time."""
    hour, minute = t.tm_hour, t.tm_min
    half = "pm" if hour >= 12 else "am"
    hour %= 12
    if hour == 0:
        hour = 12
    return f"{hour:2d}{minute:02d}", half


def date_text(t):
    return f"{t.tm_mon:2d}{t.tm_mday:2d}"


def post_cell(post):
    return POSTS[post]


# The cell an item stands in one move before it reaches a post (row 1 walks right, row 2 left).
APPROACH = {1: (1, 3), 2: (1, 6), 3: (2, 5), 4: (2, 8)}
POST_KEYS = {1: "q", 2: "p", 3: "a", 4: "l"}
