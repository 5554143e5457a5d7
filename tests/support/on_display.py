#!/usr/bin/python3
"""Runs a test binary on a virtual X display of its own, on the toolkit's X platform, and gives back its exit code.

    on_display.py build/bin/printing_tests --gtest_filter=...
"""

import os
import select
import subprocess
import sys
import tempfile
import time

TIMEOUT = 90  # seconds for the display to give its number; generous, for a busy machine


def display_number(pipe):
    """The number that Xvfb writes when its display is ready. The newline after it comes in a write of its own, and
    Xvfb gives up its display if that write fails, so the pipe stays open until the newline or its end."""
    number = b""
    end = time.time() + TIMEOUT
    while not number.endswith(b"\n"):
        if not select.select([pipe], [], [], max(0.0, end - time.time()))[0]:
            raise RuntimeError("the virtual display did not give its number")
        chunk = os.read(pipe, 64)
        if not chunk:
            break
        number += chunk
    if not number.strip():
        raise RuntimeError("the virtual display did not start")
    return number.decode().strip()


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    read, write = os.pipe()
    with tempfile.TemporaryFile() as log:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                  pass_fds=[write], stdout=log, stderr=log, start_new_session=True)
        os.close(write)
        try:
            try:
                display = ":" + display_number(read)
            except RuntimeError as failure:
                log.seek(0)
                print(f"on_display: {failure}:\n{log.read().decode(errors='replace')}", file=sys.stderr)
                return 1
            finally:
                os.close(read)
            environment = {**os.environ, "DISPLAY": display, "KT410_TEST_PLATFORM": "xcb"}
            return subprocess.run(sys.argv[1:], env=environment).returncode
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
