#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The door over a line throttled to 7 KB/s, in a real terminal (tmux answers its status
requests): the intro keeps moving, the pane never shows a frame older than the link allows, a
key clears the screen soon after, and a hang-up in the middle of a frame (the pane killed, or the
line's reader gone) ends the door with nothing left running."""
import os
import signal
import sys
import time

from door_lib import (DOOR, WORK, Tmux, fail, skip, wait_for, write_message)

RATE = 7 * 1024
HERE = os.path.dirname(os.path.abspath(__file__))
# Numbered words, so that the scroller's row tells the frame: no 80 characters repeat.
MESSAGE = " ".join(f"{i:03d}" for i in range(400))
SLACK_FRAMES = 2 * 70  # the whole first screen and a piece in flight at 7 KB/s, and start-up


def shown_frames(row):
    """The frames whose scroller row is `row` (the 8 frames of one cell step), or None."""
    for k in range(len(MESSAGE) + 80):
        expected = "".join(MESSAGE[(c - 79 + k) % len(MESSAGE)] if c - 79 + k >= 0 else " "
                           for c in range(80))
        if expected == row:
            return 9 + 8 * k, 9 + 8 * k + 7
    return None


def scroller_row(tmux):
    return tmux.run("capture-pane", "-p").decode("utf-8", "replace").split("\n")[21].ljust(80)[:80]


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().split()[2] != "Z"
    except OSError:
        return False


def start(name, pid_file):
    """The door in a pane, its output through the throttle; the pane stays when they end."""
    message_file = write_message(MESSAGE, f"{name}.txt")
    script = os.path.join(WORK, f"{name}.sh")
    with open(script, "w") as out:
        out.write(f"""echo $$ >'{pid_file}.shell'
sh -c 'echo $$ >"$0"; exec "$1" --encoding ansi16 --charset utf8 --seconds 0 --message "$2"' \\
  '{pid_file}' '{DOOR}' '{message_file}' 2>'{WORK}/{name}.err' |
  {sys.executable} '{HERE}/throttle.py' {RATE}
exec cat
""")
    launched = time.monotonic()
    tmux = Tmux(f"sh '{script}'")
    return tmux, launched


def door_pid(pid_file):
    got = wait_for(30, lambda: os.path.exists(pid_file) and open(pid_file).read().strip())
    if not got:
        fail("the door did not start")
    return int(got)


def keeps_going(tmux, launched):
    frames = []
    while len(frames) < 4:
        before = wait_for(30, lambda: shown_frames(scroller_row(tmux)))
        if not before:
            fail(f"the pane shows no frame of the intro: {scroller_row(tmux)!r}")
        due = (time.monotonic() - launched) * 70.086
        if before[1] < due - SLACK_FRAMES:
            fail(f"a stale frame: the pane shows frames {before}, frame {due:.0f} is due")
        if not frames or before != frames[-1]:
            frames.append(before)
    if frames != sorted(frames):
        fail(f"the frames went back: {frames}")


def main():
    if not DOOR:
        skip("PROMOSCREEN_DOOR is not set")
    # A key ends it, and the screen is cleared soon after.
    pid_file = os.path.join(WORK, "key.pid")
    tmux, launched = start("key", pid_file)
    pid = door_pid(pid_file)
    keeps_going(tmux, launched)
    pressed = time.monotonic()
    tmux.run("send-keys", "x")
    if not wait_for(30, lambda: tmux.capture().strip() in ("", "\x1b[0m") and
                    tmux.run("capture-pane", "-p").decode().strip() == ""):
        fail(f"a key did not clear the screen: {tmux.capture()[:400]!r}, "
             f"{open(os.path.join(WORK, 'key.err')).read()}")
    cleared = time.monotonic() - pressed
    if not wait_for(30, lambda: not running(pid)):
        fail("the door still runs after the key")
    print(f"a key cleared the screen after {cleared:.2f} s at 7 KB/s")
    if cleared > 1.5:
        fail(f"a key took {cleared:.2f} s to clear the screen")
    tmux.kill()

    # The line hung up in the middle of a frame: the pane and its terminal gone.
    pid_file = os.path.join(WORK, "hangup.pid")
    tmux, launched = start("hangup", pid_file)
    pid = door_pid(pid_file)
    keeps_going(tmux, launched)
    tmux.kill()
    if not wait_for(30, lambda: not running(pid)):
        os.kill(pid, signal.SIGKILL)
        fail("the door still runs after its terminal hung up")

    # The line's reader gone (EPIPE) in the middle of a frame.
    pid_file = os.path.join(WORK, "pipe.pid")
    tmux, launched = start("pipe", pid_file)
    pid = door_pid(pid_file)
    keeps_going(tmux, launched)
    throttle = [p for p in os.listdir("/proc") if p.isdigit() and running(p) and
                "throttle.py" in open(f"/proc/{p}/cmdline").read() and
                open(f"/proc/{p}/stat").read().split()[3] == open(pid_file + ".shell").read().strip()]
    if not throttle:
        fail("no throttle found")
    os.kill(int(throttle[0]), signal.SIGKILL)
    if not wait_for(30, lambda: not running(pid)):
        os.kill(pid, signal.SIGKILL)
        fail("the door still runs after its line's reader went")
    errors = open(os.path.join(WORK, "pipe.err")).read()
    if errors:
        fail(f"the door said on a hang-up: {errors}")
    print("the door kept going at 7 KB/s, ended on a key, a hang-up and a broken line")


main()
