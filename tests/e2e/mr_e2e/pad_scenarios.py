"""The gamepad scenarios: a virtual pad played from inside the real program (see pad.py), and
the program without SDL's game-controller support."""

import os
import time

from .device import Device
from .pad import VirtualPad
from .scenarios import TICK_SOUNDS, expect, scenario
from .session import Failure


def _wait_tick(d, timeout=5):
    deadline = time.monotonic() + timeout
    while not any(b.name in TICK_SOUNDS for b in d.beeps()):
        expect(time.monotonic() < deadline, f"no game tick within {timeout} s; heard "
                                            f"{d.beeps()}")
        time.sleep(0.1)


def _move_by_pad(d, pad, what, commands, undo, post, attempts=6):
    """Sends the hero to a post by the pad. A miss in progress holds the hero where it is, so
    the move is tried again after it."""
    for _ in range(attempts):
        pad.send(*commands)
        try:
            d.wait_lcd(f"the hero at post {post} by {what}", lambda l: l.heroes == [post],
                       timeout=1.5)
            pad.send(*undo)
            d.session.keep(d.session.last_shot, f"post-{post}-by-pad")
            return
        except Failure:
            pad.send(*undo)
            lcd = d.lcd()
            expect(len(lcd.miss_marks) < 5, f"the game ended before {what} moved the hero")
    raise Failure(f"{what} did not send the hero to post {post} in {attempts} tries")


@scenario
def pad_play(s):
    """A pad plugged in while the program runs drives it as the keys do: Start leaves the
    power-up pattern for the clock; Start held chooses game A, which waits for its release to
    begin play; D-pad Down, A, the D-pad's Right-and-Up diagonal and the left stick send the hero
    to each post; the pad pulled out while Y is held lets go of the NE button, and plugged in
    again it works on."""
    pad = VirtualPad(s)
    d = Device(s)
    d.start(env=pad.env())
    s.focus(d.window[0])  # the program is the active application
    pad.send("attach")
    pad.press("start")
    pad.release("start")
    d.wait_lcd("the clock after Start", lambda l: "time_1" in l.labels)
    s.keep(s.last_shot, "clock-by-start")

    pad.press("start")
    d.wait_lcd("game A chosen by Start, its button down",
               lambda l: l.labels == {"game_a"} and l.heroes == [1]
               and "btn_game_a_down" in l.pressed)
    s.keep(s.last_shot, "game-a-by-start")
    d.wait_beep("Start", timeout=5)
    # Held past the choice's 1750 ms, Start keeps play from beginning until it is let go.
    time.sleep(2.3)
    ticks = [b for b in d.beeps() if b.name in TICK_SOUNDS]
    expect(not ticks, f"play began while Start was held: {d.beeps()}")
    pad.release("start")
    _wait_tick(d)

    _move_by_pad(d, pad, "D-pad Down", ["press dpdown"], ["release dpdown"], 3)
    _move_by_pad(d, pad, "A", ["press a"], ["release a"], 4)
    _move_by_pad(d, pad, "D-pad Right, then Up", ["press dpright", "press dpup"],
                 ["release dpup", "release dpright"], 2)
    _move_by_pad(d, pad, "the left stick up and to the left",
                 ["axis leftx -30000", "axis lefty -30000"], ["axis lefty 0", "axis leftx 0"], 1)

    pad.press("y")
    d.wait_lcd("NE held down by Y", lambda l: "btn_2_ne_down" in l.pressed)
    pad.send("detach")
    d.wait_lcd("NE let go when the pad is pulled out", lambda l: "btn_2_ne_down" not in l.pressed)
    s.keep(s.last_shot, "pad-pulled-out")
    pad.send("attach")
    pad.press("x")
    d.wait_lcd("Time down by X on the pad plugged in again",
               lambda l: "btn_time_down" in l.pressed)
    pad.release("x")
    d.wait_lcd("Time let go", lambda l: "btn_time_down" not in l.pressed)


@scenario
def pad_unavailable(s):
    """SDL's game-controller support refusing to start changes nothing else: the keys choose
    game A, its Start sound plays and play begins."""
    pad = VirtualPad(s)
    d = Device(s)
    d.start(env=pad.env(fail_init=True))
    deadline = time.monotonic() + 5
    while not os.path.exists(pad.path + ".refused"):
        expect(time.monotonic() < deadline, "the program never started the game controllers")
        time.sleep(0.05)
    d.press("1")
    d.wait_lcd("the clock", lambda l: "time_1" in l.labels)
    d.press("1")
    d.wait_lcd("game A chosen", lambda l: l.labels == {"game_a"} and l.heroes == [1])
    d.wait_beep("Start", timeout=5)
    _wait_tick(d)
    s.keep(s.shot(), "playing-without-pads")
