"""A gamepad played from inside the program: the scenario appends commands to a file that the
preload library tests/e2e/virtual_pad reads at each of the program's pumps of SDL's events, and
waits until the library says it has carried them out."""

import os
import time

from .session import Failure


class VirtualPad:
    def __init__(self, session):
        if not session.virtual_pad or not os.path.exists(session.virtual_pad):
            raise Failure("no virtual pad library (run_scenario.py --virtual-pad LIB)")
        self.session = session
        self.path = os.path.join(session.folder, "pad-commands.txt")
        self.sent = 0
        open(self.path, "w").close()

    def env(self, fail_init=False):
        """What the program is started with to carry the pad."""
        env = {"LD_PRELOAD": self.session.virtual_pad, "MR_VIRTUAL_PAD": self.path}
        if fail_init:
            env["MR_VIRTUAL_PAD_FAIL_INIT"] = "1"
        return env

    def send(self, *commands, timeout=5):
        with open(self.path, "a") as f:
            for command in commands:
                f.write(command + "\n")
        self.sent += len(commands)
        deadline = time.monotonic() + timeout
        while self.done() < self.sent:
            if not self.session.running():
                raise Failure(f"the program ended while the pad sent {commands}")
            if time.monotonic() > deadline:
                raise Failure(f"the pad's commands {commands} were not carried out within "
                              f"{timeout} s ({self.done()} of {self.sent} done)")
            time.sleep(0.01)

    def done(self):
        try:
            with open(self.path + ".done") as f:
                return int(f.read().strip() or 0)
        except (OSError, ValueError):
            return 0

    def press(self, *names):
        self.send(*(f"press {name}" for name in names))

    def release(self, *names):
        self.send(*(f"release {name}" for name in names))

    def axis(self, name, value):
        self.send(f"axis {name} {value}")
