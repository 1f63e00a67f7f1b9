"""The game scenarios: game A left to itself, its beeps read off the audio output, and a scripted
player that plays a game through on the keys."""

import statistics
import time

from . import audio
from .device import APPROACH, POST_KEYS, Device, score_text
from .scenarios import (LOAD_SLACK_MS, TICK_SOUNDS, expect, expect_settings, near,
                        scenario)
from .session import Failure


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
