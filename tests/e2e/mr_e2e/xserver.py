"""An Xvfb of our own on a display number the server picks itself (-displayfd), so that any
number of test runs, from any number of build trees, can run side by side."""

import os
import select
import subprocess
import time


class XServerError(Exception):
    pass


def start_xvfb(width, height, log, extra_args=()):
    """Starts Xvfb with one screen of width x height; returns (process, ":N") once the server
    answers."""
    read_end, write_end = os.pipe()
    try:
        process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-noreset", "-nolisten", "tcp", *extra_args],
            pass_fds=(write_end,), stdout=log, stderr=subprocess.STDOUT,
            stdin=subprocess.DEVNULL)
    finally:
        os.close(write_end)
    text = b""
    deadline = time.monotonic() + 15
    try:
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or process.poll() is not None:
                process.kill()
                raise XServerError("Xvfb did not come up (see its log)")
            ready, _, _ = select.select([read_end], [], [], min(left, 0.2))
            if ready:
                chunk = os.read(read_end, 64)
                if not chunk:
                    process.kill()
                    raise XServerError("Xvfb ended at start (see its log)")
                text += chunk
    finally:
        os.close(read_end)
    return process, ":" + text.decode().strip()
