#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Sixel in a real terminal: Debian's xterm as a VT340 under Xvfb shows promoscreen-door's
--frame N at 320x200 and 640x400, and a screenshot of it is compared pixel for pixel with
promoscreen-render's picture of the frame. Sixel gives colours in percent, which xterm turns
into 8-bit values again: each channel may be off by what that rounding takes (at most 3).
Then the door runs as a caller starts it, with --encoding auto: it finds sixel from xterm's
answers, plays the intro there, and ends on a key."""
import os
import subprocess

from door_lib import (DOOR, WORK, fail, needs, rendered_frames, skip, start_xvfb, wait_for,
                      write_message)

MESSAGE = "Sixel shows the frame's own colours, pixel for pixel."
FRAMES = [0, 333]
TOLERANCE = 3
BORDER = 2  # xterm's inner border


def open_xterm(title, geometry, resources, command):
    """An xterm as a VT340 with 256 colour registers running command, and its window id."""
    args = ["xterm", "-ti", "vt340", "-xrm", "XTerm*numColorRegisters: 256"]
    for resource in resources:
        args += ["-xrm", resource]
    term = subprocess.Popen(args + ["-geometry", geometry, "-title", title, "-hold", "-e", *command],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = wait_for(60, lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
        capture_output=True, text=True).stdout.split())
    if not window:
        term.kill()
        fail(f"{title}: no xterm window")
    return term, window[0]


def screenshot(window, path):
    shot = subprocess.run(["import", "-window", window, path], capture_output=True)
    if shot.returncode != 0:
        return None
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True).stdout
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          text=True).stdout.split()
    return int(size[0]), raw


def differences(shot, picture, scale):
    width, raw = shot
    faults = []
    for y in range(200 * scale):
        for x in range(320 * scale):
            at = ((y + BORDER) * width + x + BORDER) * 3
            if at + 3 > len(raw):
                return [f"the screenshot is too small for {x},{y}"]
            want = picture[(y // scale) * 320 + x // scale]
            for channel, shift in enumerate((16, 8, 0)):
                if abs(raw[at + channel] - ((want >> shift) & 255)) > TOLERANCE:
                    faults.append(f"{x},{y}: {tuple(raw[at:at + 3])} for #{want:06x}")
                    break
            if len(faults) >= 5:
                return faults
    return faults


def main():
    if not DOOR:
        skip("PROMOSCREEN_DOOR is not set")
    needs("xterm", "Debian package xterm")
    needs("xdotool", "Debian package xdotool")
    needs("import", "Debian package imagemagick")
    message_file = write_message(MESSAGE)
    pictures = rendered_frames(min(FRAMES), max(FRAMES), message_file)
    start_xvfb()
    for encoding, scale in (("sixel", 1), ("sixel2x", 2)):
        for frame in FRAMES:
            title = f"door-{encoding}-{frame}"
            term, window = open_xterm(
                title, "110x40+0+0", ["XTerm*maxGraphicSize: 1024x1024"],
                [DOOR, "--frame", str(frame), "--encoding", encoding, "--message", message_file])
            try:
                path = os.path.join(WORK, f"{title}.png")
                faults = []

                def matches():
                    shot = screenshot(window, path)
                    faults[:] = differences(shot, pictures[frame], scale) if shot else ["no shot"]
                    return not faults
                if not wait_for(60, matches):
                    fail(f"{encoding} frame {frame}: the screenshot differs: " + "; ".join(faults))
            finally:
                term.kill()
                term.wait()
    print("sixel and sixel2x frames match promoscreen-render's pictures pixel for pixel")
    play_with_auto(message_file)


def title_pixels(shot):
    """The pixels of the title's red-to-yellow colours in its rows 26-37 of a sixel picture,
    where text cells would show the dark rows above the title."""
    width, raw = shot
    count = 0
    for y in range(26, 38):
        for x in range(320):
            at = ((y + BORDER) * width + x + BORDER) * 3
            r, g, b = raw[at:at + 3]
            count += r >= 250 and 8 <= b <= 16 and 8 <= g <= 250
    return count


def play_with_auto(message_file):
    title = "door-auto"
    stopped = os.path.join(WORK, "auto.rc")
    term, window = open_xterm(
        title, "80x30+0+0", ["XTerm*allowSendEvents: true"],
        ["sh", "-c", f"'{DOOR}' --seconds 0 --message '{message_file}'; echo $? >'{stopped}'"])
    try:
        path = os.path.join(WORK, "auto.png")
        if not wait_for(60, lambda: (lambda shot: shot and title_pixels(shot) >= 500)(
                screenshot(window, path))):
            fail("auto: xterm shows no sixel picture of the intro")
        subprocess.run(["xdotool", "key", "--window", window, "space"], check=True)
        if not wait_for(60, lambda: os.path.exists(stopped) and open(stopped).read().strip()):
            fail("auto: the door did not end on a key")
        if open(stopped).read().strip() != "0":
            fail(f"auto: the door ended with {open(stopped).read().strip()}")
    finally:
        term.kill()
        term.wait()
    print("auto picked sixel in xterm and ended on a key")


main()
