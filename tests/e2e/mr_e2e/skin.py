"""The skin as the test sees it: Config.ini's 84 records and their pictures, and a reader that
tells from a screenshot which LCD figures are lit and which digits the four slots show.

The reference for each element is drawn here from the skin's own pictures, never from the
program: unlit is the face picture with the LCD cover over it, lit is the same with the
element's picture between the two. A figure counts as lit when most of the pixels where those
two references differ look like the lit one.
"""

import os
import re

from .images import Image, distance

# The records of Config.ini, in their fixed order (record n is RECORDS[n - 1]).
RECORDS = (
    ["im_background", "im_background_screen_top",
     "btn_game_a_down", "btn_game_a_top", "btn_game_b_down", "btn_game_b_top",
     "btn_time_down", "btn_time_top", "btn_set_top",
     "btn_1_nw_down", "btn_1_nw_top", "btn_2_ne_down", "btn_2_ne_top",
     "btn_3_sw_down", "btn_3_sw_top", "btn_4_se_down", "btn_4_se_top",
     "im_panel_game_a", "im_panel_game_b"]
    + [f"im_panel_miss_{i:02d}" for i in range(1, 11)]
    + [f"im_panel_digit_pos_{i}" for i in range(1, 5)]
    + ["im_panel_time_colon", "im_panel_time_am", "im_panel_time_pm", "im_panel_time_1",
       "im_panel_time_2", "im_panel_bell", "im_panel_alarm", "im_panel_chrono", "im_panel_date"]
    + [f"im_panel_number_{i}" for i in range(10)]
    + ["im_hero_14", "im_obstacle_14", "im_hero_17", "im_obstacle_17",
       "im_hero_24", "im_obstacle_24", "im_hero_27", "im_obstacle_27"]
    + [f"im_item_1{c}" for c in range(1, 11)]
    + [f"im_item_2{c}" for c in range(1, 11)]
    + ["im_miss_14", "im_miss_17", "im_miss_24", "im_miss_27"])
assert len(RECORDS) == 84

# Post number -> (row, column), as the post buttons number them.
POSTS = {1: (1, 4), 2: (1, 7), 3: (2, 4), 4: (2, 7)}

LABELS = {
    "game_a": "im_panel_game_a", "game_b": "im_panel_game_b", "time_1": "im_panel_time_1",
    "time_2": "im_panel_time_2", "alarm": "im_panel_alarm", "chrono": "im_panel_chrono",
    "date": "im_panel_date", "bell": "im_panel_bell", "am": "im_panel_time_am",
    "pm": "im_panel_time_pm", "colon": "im_panel_time_colon",
}

# The figures whose picture lies under the LCD cover and that the device switches.
LCD_FIGURES = (list(LABELS.values()) + [f"im_panel_miss_{i:02d}" for i in range(1, 11)]
               + [n for n in RECORDS[52:84]])
PRESSED = ["btn_game_a_down", "btn_game_b_down", "btn_time_down", "btn_1_nw_down",
           "btn_2_ne_down", "btn_3_sw_down", "btn_4_se_down"]

# Two references are told apart only where they differ by more than this (sum over R, G, B).
CONTRAST = 60


def parse_int(text, default):
    text = text.strip()
    try:
        if text.startswith("$"):
            return int(text[1:], 16)
        if text.lower().startswith("0x"):
            return int(text[2:], 16)
        return int(text, 10)
    except ValueError:
        return default


class Config:
    """A sections-and-keys file, names matched without regard to case."""

    def __init__(self, path):
        self.sections = {}
        section = None
        with open(path, encoding="latin-1") as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith(";"):
                    continue
                m = re.match(r"^\[(.*)\]$", line)
                if m:
                    section = self.sections.setdefault(m.group(1).strip().lower(), {})
                    continue
                if section is not None and "=" in line:
                    key, value = line.split("=", 1)
                    section[key.strip().lower()] = value.strip()

    def text(self, section, key, default=""):
        return self.sections.get(section.lower(), {}).get(key.lower(), default)

    def integer(self, section, key, default=0):
        return parse_int(self.text(section, key, str(default)), default)


def _folder(text):
    text = text.replace("\\", "/")
    return text if text.endswith("/") else text + "/"


class Element:
    def __init__(self, name, rect, picture):
        self.name = name
        self.rect = rect  # left, top, width, height on the screen
        self.picture = picture  # Image or None
        self.unlit = None  # references, cut to rect
        self.lit = None
        self.mask = []  # byte offsets (in rect) where the references differ


def variant_name(filename, scale):
    """NAME@2x.EXT beside NAME.EXT (the name itself at scale 1)."""
    if scale == 1:
        return filename
    stem, dot, ext = filename.rpartition(".")
    return f"{stem}@{scale}x.{ext}" if dot else f"{filename}@{scale}x"


class Skin:
    """Config.ini of a program folder and the pictures it names. At a scale (the program's zoom
    times the screen's pixel ratio) every place and size is that multiple, and the pictures are
    the skin's variants for it (NAME@2x.png ...), as the program draws them."""

    def __init__(self, dist_dir, scale=1):
        self.dist_dir = str(dist_dir)
        self.scale = scale
        self.config = Config(os.path.join(self.dist_dir, "Config.ini"))
        self.skin_dir = _folder(self.config.text("Common", "SkinDir", "Graphics\\Skin\\"))
        self.width = self.config.integer("Common", "GameWidth", 558) * scale
        self.height = self.config.integer("Common", "GameHeight", 370) * scale
        self.records = {}
        self._pictures = {}
        for n, name in enumerate(RECORDS, start=1):
            section = f"Image{n}"
            rect = tuple(self.config.integer(section, k) * scale
                         for k in ("Left", "Top", "Width", "Height"))
            filename = self.config.text(section, "Filename")
            self.records[name] = (filename if filename not in ("", "nil") else None, rect)

    def picture(self, name):
        filename = self.records[name][0]
        if filename is None:
            return None
        if filename not in self._pictures:
            path = os.path.join(self.dist_dir, self.skin_dir, variant_name(filename, self.scale))
            self._pictures[filename] = Image.load(path)
        return self._pictures[filename]

    def offsets(self, fullscreen, screen):
        """Where the face's top-left corner lands: 0, 0 in a window (the window's own place is
        added by the caller), the configured or centred offset in full screen."""
        if not fullscreen:
            return 0, 0
        result = []
        for key, screen_size, size in (("GameOffsetX", screen[0], self.width),
                                       ("GameOffsetY", screen[1], self.height)):
            value = parse_int(self.config.text("Fullscreen", key, "Center"), 0)
            result.append(value if value != 0 else int((screen_size - size) / 2))
        return tuple(result)

    def face(self, origin):
        return Face(self, origin)


class Face:
    """The skin's elements at one place on the screen, with their references."""

    def __init__(self, skin, origin):
        self.skin = skin
        self.origin = origin
        background = skin.picture("im_background") or Image.blank(skin.width, skin.height,
                                                                  (0, 0, 0, 255))
        cover = skin.picture("im_background_screen_top")
        cover_rect = skin.records["im_background_screen_top"][1]
        self._cover = (cover, cover_rect)
        self._background = background
        self.elements = {}
        for name in LCD_FIGURES + PRESSED:
            self.elements[name] = self._element(name, skin.picture(name),
                                                skin.records[name][1])
        # The digit slots show a copy of a number picture at the slot's own place.
        self.digit_refs = []
        for k in range(1, 5):
            rect = skin.records[f"im_panel_digit_pos_{k}"][1]
            refs = {" ": self._reference(rect, None)}
            for d in range(10):
                refs[str(d)] = self._reference(rect, skin.picture(f"im_panel_number_{d}"))
            self.digit_refs.append((self._screen_rect(rect), refs))

    def _screen_rect(self, rect):
        return rect[0] + self.origin[0], rect[1] + self.origin[1], rect[2], rect[3]

    def _reference(self, rect, picture):
        """The face cut to rect, with picture drawn at rect's corner (clipped to it) under the
        LCD cover."""
        left, top, width, height = rect
        image = self._background.crop(left, top, width, height)
        if picture is not None:
            image = image.over(picture, 0, 0)
        cover, cover_rect = self._cover
        if cover is not None:
            image = image.over(cover, cover_rect[0] - left, cover_rect[1] - top)
        return image

    def _element(self, name, picture, rect):
        element = Element(name, self._screen_rect(rect), picture)
        if picture is None or rect[2] <= 0 or rect[3] <= 0:
            return element
        element.unlit = self._reference(rect, None)
        element.lit = self._reference(rect, picture)
        u, lt = element.unlit.rgba, element.lit.rgba
        element.mask = [i for i in range(0, len(u), 4) if distance(u, lt, i) > CONTRAST]
        return element

    def lit_fraction(self, shot, name):
        """The share of the telling pixels of an element that look lit (0..1), or None for an
        element that cannot be seen (no picture, or lit and unlit look the same)."""
        element = self.elements[name]
        if not element.mask:
            return None
        left, top, width, _ = element.rect
        u, lt, s = element.unlit.rgba, element.lit.rgba, shot.rgba
        lit = 0
        for i in element.mask:
            p = i // 4
            x, y = left + p % width, top + p // width
            if x < 0 or y < 0 or x >= shot.width or y >= shot.height:
                continue
            j = (y * shot.width + x) * 4
            if (abs(s[j] - lt[i]) + abs(s[j + 1] - lt[i + 1]) + abs(s[j + 2] - lt[i + 2])
                    < abs(s[j] - u[i]) + abs(s[j + 1] - u[i + 1]) + abs(s[j + 2] - u[i + 2])):
                lit += 1
        return lit / len(element.mask)

    def is_lit(self, shot, name):
        fraction = self.lit_fraction(shot, name)
        return fraction is not None and fraction > 0.5

    def digit(self, shot, k):
        """What digit slot k (1..4) shows: '0'..'9' or ' ' for blank."""
        (left, top, width, height), refs = self.digit_refs[k - 1]
        s = shot.rgba
        best, best_cost = None, None
        for char, ref in refs.items():
            r = ref.rgba
            cost = 0
            for y in range(height):
                row = ((top + y) * shot.width + left) * 4
                for x in range(width):
                    i = (y * width + x) * 4
                    j = row + x * 4
                    cost += abs(s[j] - r[i]) + abs(s[j + 1] - r[i + 1]) + abs(s[j + 2] - r[i + 2])
            if best_cost is None or cost < best_cost:
                best, best_cost = char, cost
        return best

    def present(self, shot):
        """Whether the face picture is where it should be: a sparse grid of its opaque pixels
        outside the LCD cover matches the screen."""
        if not hasattr(self, "_probes"):
            bg = self._background
            cl, ct, cw, ch = self._cover[1]
            self._probes = []
            for y in range(5, bg.height - 5, 23):
                for x in range(5, bg.width - 5, 29):
                    p = bg.pixel(x, y)
                    if p[3] == 255 and not (cl <= x < cl + cw and ct <= y < ct + ch):
                        self._probes.append((x, y, p))
        good = 0
        for x, y, p in self._probes:
            sx, sy = x + self.origin[0], y + self.origin[1]
            if 0 <= sx < shot.width and 0 <= sy < shot.height:
                q = shot.pixel(sx, sy)
                good += abs(p[0] - q[0]) + abs(p[1] - q[1]) + abs(p[2] - q[2]) < 30
        return good >= 0.8 * len(self._probes)

    def read(self, shot, digits=True):
        return Lcd(self, shot, digits)


class Lcd:
    """Everything the LCD shows in one screenshot, read through a Face."""

    def __init__(self, face, shot, digits=True):
        self.lit = {name for name in LCD_FIGURES if face.is_lit(shot, name)}
        self.pressed = {name for name in PRESSED if face.is_lit(shot, name)}
        self.digits = "".join(face.digit(shot, k) for k in range(1, 5)) if digits else None

    def label(self, key):
        return LABELS[key] in self.lit

    @property
    def labels(self):
        return {key for key, name in LABELS.items() if name in self.lit}

    @property
    def miss_marks(self):
        return [i for i in range(1, 11) if f"im_panel_miss_{i:02d}" in self.lit]

    @property
    def heroes(self):
        return [p for p, (r, c) in POSTS.items() if f"im_hero_{r}{c}" in self.lit]

    @property
    def obstacles(self):
        return [p for p, (r, c) in POSTS.items() if f"im_obstacle_{r}{c}" in self.lit]

    @property
    def miss_figures(self):
        return [p for p, (r, c) in POSTS.items() if f"im_miss_{r}{c}" in self.lit]

    @property
    def items(self):
        return {(r, c) for r in (1, 2) for c in range(1, 11) if f"im_item_{r}{c}" in self.lit}

    def describe(self):
        return (f"labels={sorted(self.labels)} digits='{self.digits}' "
                f"misses={self.miss_marks} heroes={self.heroes} obstacles={self.obstacles} "
                f"items={sorted(self.items)} miss_figures={self.miss_figures} "
                f"pressed={sorted(self.pressed)}")
