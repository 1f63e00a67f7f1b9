#!/usr/bin/env python3
"""Runs one end-to-end scenario against a program folder on its own X server.

    run_scenario.py SCENARIO --dist build/dist --out FOLDER

The folder keeps the screenshots, the sound output, the program's output and its settings when
the scenario fails (and always with --keep); a passing run leaves nothing behind.
"""

import argparse
import os
import shutil
import sys
import time
import traceback

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mr_e2e.scenarios import SCENARIOS  # noqa: E402
import mr_e2e.sound_server  # noqa: E402,F401  (registers its scenario)
import mr_e2e.pad_scenarios  # noqa: E402,F401  (registers its scenarios)
import mr_e2e.wayland_scenarios  # noqa: E402,F401  (registers its scenarios)
import mr_e2e.xwayland_scenarios  # noqa: E402,F401  (registers its scenarios)
from mr_e2e import compositors  # noqa: E402
from mr_e2e.session import Failure, Session, Skip  # noqa: E402


# What CTest takes for a skipped test (SKIP_RETURN_CODE).
SKIPPED = 77


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--dist", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--program", help="start this (a launcher) instead of DIST/moonrambler")
    parser.add_argument("--cwd", help="working directory to start it from (default: DIST)")
    parser.add_argument("--keep", action="store_true", help="keep the folder after a pass")
    parser.add_argument("--virtual-pad", help="the preload library that plays a gamepad")
    args = parser.parse_args()

    for tool in ("Xvfb", "xdotool", "xwininfo", "xdpyinfo", "import", "convert"):
        if shutil.which(tool) is None:
            print(f"{args.scenario}: {tool} is missing (scripts/deps installs it)")
            return 1
    if not os.path.exists(args.program or os.path.join(args.dist, "moonrambler")):
        print(f"{args.scenario}: no program in {args.dist}; build the dist target first")
        return 1

    if getattr(SCENARIOS[args.scenario], "private_x", False):
        # A compositor that picks its own X display number: the scenario runs in a namespace
        # with a /tmp of its own, where that number collides with nothing.
        if not compositors.in_private_namespace():
            os.makedirs(args.out, exist_ok=True)
            code = compositors.run_privately(
                sys.argv, [args.out, args.dist, args.program, args.cwd, args.virtual_pad,
                           os.environ.get("MR_WM_DELETE"), os.path.dirname(__file__)])
            if code is None:
                print(f"skipped {args.scenario}: no private mount namespace here (unshare -m -n)")
                return SKIPPED
            return code
        compositors.make_tmp_private()

    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    screen = getattr(SCENARIOS[args.scenario], "screen", (1280, 800))
    session = Session(args.dist, args.out, screen=screen, program=args.program, cwd=args.cwd)
    session.virtual_pad = args.virtual_pad and os.path.abspath(args.virtual_pad)
    started = time.monotonic()
    try:
        session.start_x()
        SCENARIOS[args.scenario](session)
    except Skip as skip:
        session.close()
        session.clean()
        print(f"skipped {args.scenario}: {skip}")
        return SKIPPED
    except Failure as failure:
        _keep_last(session)
        print(f"FAILED {args.scenario}: {failure}")
        print(f"screenshots, sound output and settings kept in {args.out}")
        return 1
    except Exception:
        _keep_last(session)
        print(f"FAILED {args.scenario} with an error:")
        traceback.print_exc(file=sys.stdout)
        print(f"screenshots, sound output and settings kept in {args.out}")
        return 1
    finally:
        session.close()
    print(f"passed {args.scenario} in {time.monotonic() - started:.1f} s")
    if not args.keep:
        session.clean()
    return 0


def _keep_last(session):
    try:
        if session.xvfb is not None and session.xvfb.poll() is None:
            session.keep(session.shot(), "at-failure")
    except Exception:
        pass


if __name__ == "__main__":
    sys.exit(main())
