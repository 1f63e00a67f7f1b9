"""The handheld at a larger size on a real X server: Zoom=2 stored, and a desktop scaled twice
(QT_SCALE_FACTOR=2), each read off the screen from the skin's @2x pictures."""

import os

from .device import Device, is_power_up
from .images import Image
from .scenarios import expect, expect_settings, scenario

ROOT = (32, 96, 160)
ROOT_HEX = "#2060a0"
# The maker's crescent and name on the plate, in the face's own pixels: nothing is drawn over
# them but the face itself.
BRAND = (28, 30, 72, 64)


def _centred(s, width, height):
    sw, sh = s.screen
    return (sw - width) // 2, (sh - height) // 2, width, height


def _brand_matches(shot, window, picture, block):
    """How many pixels of the brand on the screen are those of picture, read in blocks of block
    screen pixels per picture pixel (1: the picture's own pixels, one to one)."""
    left, top, width, height = (v * 2 for v in BRAND)
    same = 0
    for y in range(top, top + height):
        for x in range(left, left + width):
            p = picture.pixel(x // block, y // block)
            q = shot.pixel(window[1] + x, window[2] + y)
            same += abs(p[0] - q[0]) + abs(p[1] - q[1]) + abs(p[2] - q[2]) <= 6
    return same / (width * height)


@scenario
def zoom_2x(s):
    """Zoom=2 stored: the window is 1116 x 740 and centred, the desktop shows through its corners,
    the LCD read at 2x follows the device, a click on the drawn Game A button starts game A, and
    Ctrl+Minus gives the face's own size back and stores Zoom=1."""
    s._run(["xsetroot", "-solid", ROOT_HEX])
    s.write_settings({"SoundMode": 1, "SplashScreen": 0, "FullscreenMode": 0, "Zoom": 2})
    d = Device(s, scale=2)
    s.launch()
    window = d.wait_main(fullscreen=False)
    expect(window[1:] == _centred(s, 1116, 740), f"the window stands at {window[1:]}")
    d.wait_lcd("the power-up pattern at 2x", is_power_up)
    shot = s.last_shot
    s.keep(shot, "zoom-2")
    corner = shot.pixel(window[1] + 3, window[2] + 3)[:3]
    expect(corner == ROOT, f"the window's corner shows {corner}, not the desktop")

    # Clicks on the drawn Game A button, at twice its place: power-up to the clock, then game A.
    left, top, width, height = d.skin.records["btn_game_a_top"][1]
    x, y = window[1] + left + width // 2, window[2] + top + height // 2
    s.click(x, y)
    d.wait_lcd("the clock after a click on Game A", lambda l: "time_1" in l.labels)
    s.click(x, y)
    d.wait_lcd("game A chosen by a click", lambda l: l.labels == {"game_a"} and l.heroes == [1])
    d.wait_beep("Start", timeout=10)
    d.wait_lcd("game A in play: items walking in", lambda l: l.labels == {"game_a"} and l.items,
               timeout=15)
    s.keep(s.last_shot, "zoom-2-game-a")

    # Ctrl+Minus: back to 558 x 370 around the same centre, stored at once.
    d.press("ctrl+minus")
    d.set_scale(1)
    window = d.wait_main(fullscreen=False)
    expect(window[1:] == _centred(s, 558, 370), f"after Ctrl+Minus the window is {window[1:]}")
    d.wait_lcd("game A going on at 1x", lambda l: l.labels == {"game_a"})
    expect_settings(s, {"Zoom": "1"})


@scenario
def hidpi_scale_2(s):
    """On a desktop scaled twice (QT_SCALE_FACTOR=2) the window has twice the face's pixels and
    the @2x pictures are drawn: the brand on the plate is the @2x picture's own pixels, not the
    1x picture's in blocks, and the LCD reads from the @2x figures."""
    s._run(["xsetroot", "-solid", ROOT_HEX])
    s.write_settings({"SoundMode": 1, "SplashScreen": 0, "FullscreenMode": 0})
    d = Device(s, scale=2)
    s.launch(extra_env={"QT_SCALE_FACTOR": "2"})
    window = d.wait_main(fullscreen=False)
    expect(window[1:] == _centred(s, 1116, 740), f"the window stands at {window[1:]}")
    d.wait_lcd("the power-up pattern at device pixel ratio 2", is_power_up)
    shot = s.last_shot
    s.keep(shot, "scale-factor-2")
    face = os.path.join(s.dist, d.skin.skin_dir, d.skin.records["im_background"][0])
    stem, ext = os.path.splitext(face)
    sharp = _brand_matches(shot, window, Image.load(f"{stem}@2x{ext}"), 1)
    blocky = _brand_matches(shot, window, Image.load(face), 2)
    expect(sharp > 0.99, f"only {sharp:.1%} of the brand's pixels are the @2x picture's")
    expect(blocky < 0.95, f"the brand is the 1x picture in blocks ({blocky:.1%} alike)")
    corner = shot.pixel(window[1] + 3, window[2] + 3)[:3]
    expect(corner == ROOT, f"the window's corner shows {corner}, not the desktop")
    # The setting stays the user's: the desktop's scale is not a zoom.
    expect_settings(s, {}, absent=("Zoom",))
