#!/usr/bin/env python3
"""Checks the end-to-end suite's own eyes and ears without the program: a screen drawn here from
the skin with known figures lit must read back as exactly those figures, and a sound stream
mixed here from the recorded beeps at known places, overlapping, must decode to those beeps.

    reader_check.py --dist build/dist
"""

import argparse
import array
import os
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mr_e2e import audio  # noqa: E402
from mr_e2e.images import Image  # noqa: E402
from mr_e2e.skin import LCD_FIGURES, Skin  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED:", message)


def draw(skin, origin, screen, lit, digits):
    """A screen with the face at origin, the named figures and the digits drawn."""
    shot = Image.blank(screen[0], screen[1], (0, 0, 0, 255))
    shot = shot.over(skin.picture("im_background"), *origin)
    for name in lit:
        _, (left, top, width, height) = skin.records[name]
        shot = shot.over(skin.picture(name), origin[0] + left, origin[1] + top,
                         clip=(origin[0] + left, origin[1] + top, width, height))
    for k, d in enumerate(digits, start=1):
        if d == " ":
            continue
        _, (left, top, width, height) = skin.records[f"im_panel_digit_pos_{k}"]
        shot = shot.over(skin.picture(f"im_panel_number_{d}"), origin[0] + left,
                         origin[1] + top, clip=(origin[0] + left, origin[1] + top, width,
                                                height))
    _, (left, top, _, _) = skin.records["im_background_screen_top"]
    return shot.over(skin.picture("im_background_screen_top"), origin[0] + left,
                     origin[1] + top)


def check_reader(dist):
    skin = Skin(dist)
    screen = (800, 500)
    origin = (101, 57)
    face = skin.face(origin)
    cases = [
        ("nothing lit", set(), "    "),
        ("everything lit", set(LCD_FIGURES), "8888"),
        ("a clock", {"im_panel_time_1", "im_panel_time_pm", "im_panel_time_colon"}, " 907"),
        ("a game", {"im_panel_game_a", "im_hero_17", "im_obstacle_14", "im_obstacle_24",
                    "im_obstacle_27", "im_item_13", "im_item_210", "im_item_27",
                    "im_panel_miss_01", "im_panel_miss_02", "im_miss_24"}, "  42"),
        ("every digit", {"im_panel_date"}, "0123"),
        ("every digit", {"im_panel_alarm"}, "4567"),
        ("every digit", {"im_panel_chrono"}, "8901"),
    ]
    for what, lit, digits in cases:
        lcd = face.read(draw(skin, origin, screen, lit, digits))
        check(lcd.lit == lit, f"{what}: read {sorted(lcd.lit ^ lit)} wrongly")
        check(lcd.digits == digits, f"{what}: read digits '{lcd.digits}', drawn '{digits}'")
    # The same screen read at the wrong place is not taken for the face.
    shot = draw(skin, origin, screen, set(), "    ")
    check(face.present(shot), "the face drawn at its place is not found")
    check(not skin.face((origin[0] + 40, origin[1])).present(shot),
          "the face is found 40 pixels away from where it is drawn")
    check(not face.present(Image.blank(*screen, (0, 0, 0, 255))),
          "a black screen is taken for the face")


def check_audio(dist):
    samples = audio.load_samples(os.path.join(dist, "Sound"))
    check(set(samples) == set(audio.SAMPLE_NAMES), f"samples read: {sorted(samples)}")
    # Got and a tick sound overlapping, the same sample twice overlapping, gaps between.
    placed = [("Start", 1000), ("Moveup", 40000), ("Got", 51025), ("Movedown", 51537),
              ("Miss", 70000), ("Miss", 70600), ("Gameover", 90000)]
    length = 140000
    mix = [0] * length
    for name, start in placed:
        data, _ = samples[name]
        for i, v in enumerate(data):
            if start + i < length:
                mix[start + i] += v
    stereo = array.array("h")
    for v in mix:
        v = max(-32768, min(32767, v))
        stereo.append(v)
        stereo.append(v)
    if sys.byteorder != "little":
        stereo.byteswap()
    with tempfile.NamedTemporaryFile(suffix=".raw", delete=False) as f:
        f.write(stereo.tobytes())
        path = f.name
    try:
        beeps = audio.find_beeps(path, os.path.join(dist, "Sound"))
    finally:
        os.unlink(path)
    got = [(b.name, b.frame) for b in beeps]
    check(got == placed, f"decoded {got}, mixed {placed}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    args = parser.parse_args()
    check_reader(args.dist)
    check_audio(args.dist)
    if failures:
        return 1
    print("the reader and the sound decoder read back what was drawn and mixed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
