"""The program on a real sound server: beeps reach PulseAudio under the program's own name, and
when the server is killed and started again in the middle of a game, or comes up only after the
program started, the beeps come (back) by themselves, with no message and without the game
stopping."""

import os
import time

from . import audio
from .desktops import DESKTOP_ENTRY, desktop_entry_value
from .device import Device
from .pulse import PulseServer, missing_tools
from .game_scenarios import _choose_game_a
from .scenarios import TICK_SOUNDS, expect, scenario
from .session import Failure

# Exit code of a scenario that cannot run on this machine (CTest reports it as skipped).
SKIPPED = 77
# The longest a beep may take to return after the server answers again.
RETURN_LIMIT_S = 5.0


def _beeps(path, dist):
    if not os.path.exists(path):
        return []
    return audio.find_beeps(path, os.path.join(dist, "Sound"))


def _wait_ticks(path, dist, count, timeout):
    deadline = time.monotonic() + timeout
    while True:
        beeps = _beeps(path, dist)
        ticks = [b for b in beeps if b.name in TICK_SOUNDS]
        if len(ticks) >= count:
            return beeps, ticks
        if time.monotonic() > deadline:
            raise Failure(f"{count} tick sounds not recorded within {timeout} s; heard {beeps}")
        time.sleep(0.2)


def _skip_without_tools(name):
    missing = missing_tools()
    if missing:
        print(f"{name}: skipped, {' and '.join(missing)} missing "
              "(scripts/deps installs pulseaudio and pulseaudio-utils)")
        raise SystemExit(SKIPPED)


def _start_game_a(s, server):
    s.launch(dict(server.client_env, SDL_AUDIODRIVER="pulseaudio"))
    d = Device(s)
    d.wait_splash()
    d.choose_driver(0)
    d.press_play()
    d.wait_main(fullscreen=True)
    _choose_game_a(d)
    return d


def _expect_pace(s, d, seconds, without, keep):
    """The device keeps its pace without a server: the board changes from one picture to the
    next."""
    seen = set()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        seen.add(d.lcd().describe())
    expect(len(seen) > 1, f"the game stood still {without}")
    s.shot(keep=keep)


def _expect_heard_on_start(s, server, raw, keep):
    """Starts the server and records it: the ticks reach it within RETURN_LIMIT_S of its
    answering, and keep coming at the game's pace, with no message. Returns how long the first
    took."""
    path = os.path.join(s.folder, raw)
    up = server.start()
    recorder, _ = server.record(path)
    _wait_ticks(path, s.dist, 1, timeout=RETURN_LIMIT_S + 5)
    # When it was found, not where it lies in the recording: an upper bound.
    heard = time.monotonic() - up
    expect(heard <= RETURN_LIMIT_S,
           f"the first beep reached the server {heard:.1f} s after it answered")
    _wait_ticks(path, s.dist, 3, timeout=5)
    s.shot(keep=keep)
    expect(s.window("Error") is None, "a message was shown")
    expect(s.running(), "the program ended")
    recorder.terminate()
    recorder.wait()
    return heard


@scenario
def sound_server_restart(s):
    """Game A on PulseAudio: Start and the ticks reach the server's sink, in a stream the mixer
    names "Moon Rambler"; the server is killed and, a second later, started again; the game goes
    on meanwhile, and the ticks reach the new server within five seconds of its return, with no
    message shown."""
    _skip_without_tools("sound_server_restart")
    server = PulseServer(s.folder)
    try:
        server.start()
        first = os.path.join(s.folder, "server-1.raw")
        recorder, _ = server.record(first)
        d = _start_game_a(s, server)
        # The ticks are found in the monitor sample for sample. (Where a stream joins, the
        # server re-renders what it had mixed ahead, so the recording may miss the first frames
        # of the first beep; the ticks after it come through whole.)
        _wait_ticks(first, s.dist, 2, timeout=10)
        s.shot(keep="game-on-the-first-server")
        # The mixer names the program's stream as the desktop entry names the program (ours
        # among the server's streams, beside the recording's keeper).
        name = desktop_entry_value("Name")
        expect(name, f"no Name in {DESKTOP_ENTRY}")
        streams = server.stream_names()
        expect((name, name) in streams,
               f"no stream named {name!r} for the program; the server plays {streams}")

        server.kill()
        recorder.wait()
        _expect_pace(s, d, 2.5, "while the sound server was away", "game-without-a-server")
        returned = _expect_heard_on_start(s, server, "server-2.raw", "game-on-the-new-server")
        print(f"beeps returned {returned:.2f} s after the server answered again")
    finally:
        server.close()


@scenario
def sound_server_late(s):
    """Game A with the first driver on a desktop whose sound server is not up yet: SDL's audio
    cannot start, the game goes on in silence with no message; the server comes up, and the
    game's beeps reach it within a few seconds."""
    _skip_without_tools("sound_server_late")
    server = PulseServer(s.folder)
    try:
        d = _start_game_a(s, server)
        # The Start beep and the first ticks find no server.
        _expect_pace(s, d, 3.5, "without a sound server", "game-before-the-server")
        heard = _expect_heard_on_start(s, server, "server.raw", "game-heard-on-the-server")
        print(f"beeps heard {heard:.2f} s after the server came up")
    finally:
        server.close()
