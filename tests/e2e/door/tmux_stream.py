#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""A diff stream in a real terminal (tmux): promoscreen-door --frames A-B fed to a pane one
frame at a time, the pane compared cell for cell after each frame with what promoscreen-render's
picture of that frame gives; and the same stream with one frame's diff left out, which the
comparison must catch."""
import os
import sys

from door_lib import (DOOR, WORK, Tmux, capture_cells, cell_differences, door, expected_cells,
                      fail, rendered_frames, skip, wait_for, write_message)

MESSAGE = "A stream of diffs: every frame sends only the cells that changed since the last."
STILL_END = b"\x1b[0m\x1b[?7h"
HERE = os.path.dirname(os.path.abspath(__file__))


def stream_and_ends(first, last, encoding, message_file):
    """The stream of frames first..last and where each frame's bytes end in it."""
    args = ["--encoding", encoding, "--charset", "utf8", "--message", message_file]
    whole = door("--frames", f"{first}-{last}", *args)
    ends = {}
    for frame in range(first, last + 1):
        part = door("--frames", f"{first}-{frame}", *args)
        if not part.endswith(STILL_END) or not whole.startswith(part[:-len(STILL_END)]):
            fail(f"the stream up to frame {frame} is no beginning of the longer one")
        ends[frame] = len(part) - len(STILL_END)
    return whole[:-len(STILL_END)], ends


class Pane:
    def __init__(self, name):
        self.chunks = os.path.join(WORK, f"{name}.in")
        self.done = os.path.join(WORK, f"{name}.out")
        os.mkfifo(self.chunks)
        os.mkfifo(self.done)
        self.tmux = Tmux(f"{sys.executable} {HERE}/pane_feeder.py {self.chunks} {self.done}")
        self.out = os.open(self.chunks, os.O_WRONLY)
        self.back = os.open(self.done, os.O_RDONLY)

    def show(self, data):
        os.write(self.out, b"%08d" % len(data) + data)
        if os.read(self.back, 1) != b"k":
            fail("the pane's feeder ended")
        return capture_cells(self.tmux.capture())


def main():
    if not DOOR:
        skip("PROMOSCREEN_DOOR is not set")
    first, last = int(sys.argv[1]), int(sys.argv[2])
    encoding = sys.argv[3]
    message_file = write_message(MESSAGE)
    pictures = rendered_frames(first, last, message_file)
    stream, ends = stream_and_ends(first, last, encoding, message_file)
    expected = {n: expected_cells(pictures[n], n, MESSAGE, encoding) for n in ends}

    pane = Pane("stream")
    start = 0
    for frame in range(first, last + 1):
        faults = cell_differences(pane.show(stream[start:ends[frame]]), expected[frame])
        if faults:
            fail(f"{encoding} frame {frame}: {len(faults)} cells differ, first " + "; ".join(faults[:5]))
        start = ends[frame]

    # The negative control: one diff left out, the ones after it sent as they are.
    dropped = first + (last - first) // 2
    control = Pane("control")
    control.show(stream[:ends[dropped - 1]])
    caught = control.show(stream[ends[dropped]:ends[dropped + 1]])
    if not cell_differences(caught, expected[dropped + 1]):
        fail(f"a stream without frame {dropped}'s diff went unnoticed")
    print(f"{encoding}: frames {first}-{last} match after every diff; a dropped diff is caught")


main()
