"""The program on the compositors most desktops run, natively on Wayland and through XWayland,
on scaled outputs and on two of them: where the device stands, at what size, and whether it is
drawn from the pictures for the output's scale."""

import os

from .compositors import desktop_scenario
from .device import Device, is_power_up
from .images import Image
from .scenarios import expect
from .session import MAIN_TITLE
from .zoom import _brand_matches

# A start straight into the device: no splash window, no sound.
DIRECT_START = {"SplashScreen": "0", "SoundMode": "2"}


def _program_log(s):
    with open(os.path.join(s.folder, f"program-run{s.runs}.log")) as f:
        return f.read()


def _sharpness(s, d, shot, window):
    """(sharp, blocky): how much of the brand on the plate, at window (id, left, top), is the
    @2x picture's own pixels, and how much the 1x picture's pixels in blocks of two."""
    face = os.path.join(s.dist, d.skin.skin_dir, d.skin.records["im_background"][0])
    stem, ext = os.path.splitext(face)
    return (_brand_matches(shot, window, Image.load(f"{stem}@2x{ext}"), 1),
            _brand_matches(shot, window, Image.load(face), 2))


def _expect_sharp(s, d, shot, origin, what):
    sharp, blocky = _sharpness(s, d, shot, (None,) + tuple(origin))
    expect(sharp > 0.99 and blocky < 0.95,
           f"{what}: {sharp:.1%} of the brand's pixels are the @2x picture's, {blocky:.1%} "
           f"those of the 1x picture in blocks")


def _escape(s, d):
    s.key("Escape")
    code = s.wait_exit()
    expect(code == 0, f"exit code {code} after Escape")


@desktop_scenario("mutter", xwayland=True, scale=2)
def mutter_xwayland_xft_dpi_192(s, desk):
    """GNOME at 200 %: mutter scales its output twice and tells X clients so with Xft.dpi 192.
    The program stays an X client of XWayland there and draws its 2x pictures: full screen
    covers the output with the face centred and sharp."""
    desk.x_run(["xrdb", "-merge"], input=b"Xft.dpi: 192\n", check=True)
    s.write_settings(dict(DIRECT_START, FullscreenMode="1"))
    d = Device(s, scale=2)
    s.launch(extra_env=desk.env())
    # XWayland's pixels are the output's own at this scale.
    desk.wait_window(MAIN_TITLE, where=lambda w: (w.x, w.y, w.width, w.height, w.fullscreen)
                     == (0, 0, 2560, 1600, True))
    origin = d.skin.offsets(True, (2560, 1600))
    d.face = d.skin.face(origin)
    d.wait_lcd("the power-up pattern at 2x, full screen", is_power_up, timeout=20)
    s.keep(s.last_shot, "fullscreen-2x")
    _expect_sharp(s, d, s.last_shot, origin, "full screen")
    log = _program_log(s)
    expect("platform xcb" in log, f"not an X client with Xft.dpi 192: {log!r}")
    _escape(s, d)
