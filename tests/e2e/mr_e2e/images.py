"""Pictures as plain pixel arrays: read and written through ImageMagick, compared in Python.

An Image holds 8-bit RGBA pixels row after row. Screenshots come in as RGB and are given an
opaque alpha, so every comparison works on the same layout.
"""

import subprocess


class Image:
    def __init__(self, width, height, rgba):
        self.width = width
        self.height = height
        self.rgba = rgba  # bytes or bytearray, 4 per pixel

    @classmethod
    def load(cls, path):
        """Any picture ImageMagick reads (PNG with alpha, BMP, ...)."""
        # PAM carries the size in its header, so one call reads both.
        data = subprocess.run(["convert", str(path) + "[0]", "-depth", "8", "-alpha", "on",
                               "pam:-"], check=True, capture_output=True).stdout
        header_end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
        header = dict(line.split(b" ", 1) for line in data[:header_end].split(b"\n")[1:-2])
        width, height = int(header[b"WIDTH"]), int(header[b"HEIGHT"])
        if int(header[b"DEPTH"]) != 4:
            raise ValueError(f"{path}: not read as RGBA")
        data = data[header_end:]
        if len(data) != width * height * 4:
            raise ValueError(f"{path}: {len(data)} bytes for {width}x{height}")
        return cls(width, height, data)

    @classmethod
    def from_rgb(cls, width, height, rgb):
        rgba = bytearray(width * height * 4)
        rgba[0::4] = rgb[0::3]
        rgba[1::4] = rgb[1::3]
        rgba[2::4] = rgb[2::3]
        rgba[3::4] = b"\xff" * (width * height)
        return cls(width, height, rgba)

    @classmethod
    def blank(cls, width, height, rgba=(0, 0, 0, 0)):
        return cls(width, height, bytearray(bytes(rgba) * (width * height)))

    def pixel(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.rgba[i:i + 4])

    def crop(self, left, top, width, height):
        """The part inside the picture; parts outside it are transparent black."""
        out = Image.blank(width, height)
        for y in range(height):
            sy = top + y
            if sy < 0 or sy >= self.height:
                continue
            x0 = max(0, -left)
            x1 = min(width, self.width - left)
            if x1 <= x0:
                continue
            src = (sy * self.width + left + x0) * 4
            dst = (y * width + x0) * 4
            out.rgba[dst:dst + (x1 - x0) * 4] = self.rgba[src:src + (x1 - x0) * 4]
        return out

    def over(self, top_picture, left=0, top=0, clip=None):
        """A new image: top_picture drawn over this one at (left, top) with its alpha,
        limited to clip (left, top, width, height) when given."""
        out = Image(self.width, self.height, bytearray(self.rgba))
        cx0, cy0, cx1, cy1 = 0, 0, self.width, self.height
        if clip is not None:
            cx0, cy0 = max(cx0, clip[0]), max(cy0, clip[1])
            cx1, cy1 = min(cx1, clip[0] + clip[2]), min(cy1, clip[1] + clip[3])
        src = top_picture.rgba
        dst = out.rgba
        for y in range(max(cy0, top), min(cy1, top + top_picture.height)):
            for x in range(max(cx0, left), min(cx1, left + top_picture.width)):
                s = ((y - top) * top_picture.width + (x - left)) * 4
                a = src[s + 3]
                if a == 0:
                    continue
                d = (y * self.width + x) * 4
                if a == 255:
                    dst[d:d + 3] = src[s:s + 3]
                    dst[d + 3] = 255
                    continue
                for c in range(3):
                    dst[d + c] = (src[s + c] * a + dst[d + c] * (255 - a) + 127) // 255
                dst[d + 3] = max(dst[d + 3], a)
        return out

    def save(self, path):
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8",
                        "rgba:-", str(path)], input=bytes(self.rgba), check=True)


def distance(a, b, i):
    """Sum of the absolute RGB differences of pixel i (a byte offset) of two images."""
    return abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2])
