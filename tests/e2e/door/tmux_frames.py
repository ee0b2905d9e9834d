#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Whole frames in a real terminal (tmux): promoscreen-door --frame N in each cell encoding,
every cell of the pane compared with what promoscreen-render's picture of frame N gives."""
import os

from door_lib import (DOOR, WORK, Tmux, capture_cells, cell_differences, expected_cells, fail,
                      rendered_frames, skip, wait_for, write_message)

MESSAGE = "Hello, callers: äöü ☺ and one more line of text to fill the row."
FRAMES = [0, 401, 777]


def main():
    if not DOOR:
        skip("PROMOSCREEN_DOOR is not set")
    message_file = write_message(MESSAGE)
    pictures = rendered_frames(min(FRAMES), max(FRAMES), message_file)
    tmux = Tmux("cat")
    cases = [("ansi16", "cp437"), ("ansi16", "utf8"), ("ansi256", "utf8"), ("truecolor", "utf8")]
    for encoding, charset in cases:
        for frame in FRAMES:
            done = os.path.join(WORK, f"done-{encoding}-{charset}-{frame}")
            command = f"'{DOOR}' --frame {frame} --encoding {encoding} --charset {charset} " \
                      f"--message '{message_file}'"
            if charset == "cp437":
                command += " | iconv -f CP437 -t UTF-8"
            tmux.run("respawn-pane", "-k", f"sh -c \"{command} && touch '{done}'; exec cat\"")
            if not wait_for(60, lambda: os.path.exists(done)):
                fail(f"{encoding} {charset} frame {frame}: the door did not finish")
            expected = expected_cells(pictures[frame], frame, MESSAGE, encoding, charset)
            faults = []

            def matches():
                faults[:] = cell_differences(capture_cells(tmux.capture()), expected)
                return not faults
            if not wait_for(30, matches):
                fail(f"{encoding} {charset} frame {frame}: {len(faults)} cells differ, first "
                     + "; ".join(faults[:5]))
    print(f"{len(cases) * len(FRAMES)} whole frames match cell for cell")


main()
