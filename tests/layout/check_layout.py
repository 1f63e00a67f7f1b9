#!/usr/bin/env python3
"""The source tree's layering: each folder of src/ includes only folders below it, the Qt-free
core includes no Qt and no SDL, only desktop/ touches X11, Wayland or Qt's private platform API,
only sdl/ includes SDL's headers, and the skin checker builds without a window library.

check_layout.py SRC prints one line per broken rule and exits 1 when there is one."""
import os
import re
import sys

# Lowest first. A folder may include its own files and those of any folder before it.
LAYERS = ["core/lcd", "core", "sdl", "settings", "skin", "skin/check", "desktop", "display",
          "sound", "input", "windows", "app"]
QT_FREE = {"core/lcd", "core"}
# Headers that only the window system's folder may include.
WINDOW_SYSTEM = re.compile(r"^(xcb/|X11/|wayland-|qpa/|private/|QtGui/private/|QtGui/qpa/)")
SDL = re.compile(r"^SDL")
QT = re.compile(r"^Q|^qt|^Qt")
WIDGETS = re.compile(r"^(QWidget|QApplication|QtWidgets|QLabel|QDialog|QMainWindow|QMenu|"
                     r"QPushButton|QComboBox|QCheckBox|QMessageBox)\b")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """The deepest layer whose folder holds path (a path relative to src/)."""
    best = None
    for layer in LAYERS:
        if path.startswith(layer + "/") and (best is None or len(layer) > len(best)):
            best = layer
    return best


def main():
    src = sys.argv[1]
    problems = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src)
            layer = layer_of(rel)
            if layer is None:
                problems.append(f"{rel}: in no layer's folder")
                continue
            allowed = LAYERS[: LAYERS.index(layer) + 1]
            with open(full, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, target = m.groups()
                    where = f"{rel}:{number}: {target}"
                    if kind == '"':
                        target_layer = layer_of(target)
                        if target_layer is None:
                            problems.append(f"{where}: not a path under src/")
                        elif target_layer not in allowed:
                            problems.append(f"{where}: {layer}/ includes {target_layer}/ above it")
                        continue
                    if layer in QT_FREE and (QT.match(target) or SDL.match(target)):
                        problems.append(f"{where}: {layer}/ includes no Qt and no SDL")
                    if WINDOW_SYSTEM.match(target) and layer != "desktop":
                        problems.append(f"{where}: only desktop/ touches the window system")
                    if SDL.match(target) and layer != "sdl":
                        problems.append(f"{where}: only sdl/ includes SDL")
                    if layer in ("skin", "skin/check") and WIDGETS.match(target):
                        problems.append(f"{where}: the skin reader and checker need no widgets")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
