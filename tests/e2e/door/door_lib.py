# SPDX-License-Identifier: GPL-2.0-or-later
"""What the door's end-to-end tests share: skipping and failing, bounded waits, a temporary
folder and a tmux server of the test's own (both removed at the end), the intro's frames as
promoscreen-render draws them, the cells a frame should give, and a tmux pane read back into
cells (capture-pane -e)."""
import atexit
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
DOOR = os.environ.get("PROMOSCREEN_DOOR", "")
RENDER = os.environ.get("PROMOSCREEN_RENDER", "")
COLUMNS, ROWS = 80, 25
SLOGAN = "      For worldwide communication      "
SLOGAN_ROW, SCROLLER_ROW = 12, 21
CONSOLE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
ANSI_PC = [0, 4, 2, 6, 1, 5, 3, 7]
CUBE = [0, 95, 135, 175, 215, 255]


def fail(why):
    print(f"FAIL: {why}", file=sys.stderr)
    sys.exit(1)


def skip(why):
    print(f"skip: {why}")
    sys.exit(SKIP)


def needs(command, where):
    if shutil.which(command) is None:
        skip(f"{command} is not installed ({where})")


def wait_for(seconds, condition):
    """Runs condition until it gives something true; None when it has not within seconds, a
    generous bound that only catches a hang."""
    deadline = time.monotonic() + seconds
    pause = 0.005
    while True:
        got = condition()
        if got:
            return got
        if time.monotonic() >= deadline:
            return None
        time.sleep(pause)
        pause = min(pause * 2, 0.05)


WORK = os.path.realpath(tempfile.mkdtemp())
atexit.register(shutil.rmtree, WORK, True)


def write_message(text, name="message.txt"):
    path = os.path.join(WORK, name)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text + "\n")
    return path


def door(*args, **kwargs):
    return subprocess.run([DOOR, *args], check=True, capture_output=True, **kwargs).stdout


# ---------------------------------------------------------------- the frames and their cells

def rendered_frames(first, last, message):
    """The frames first..last as promoscreen-render draws them: lists of 64000 0xRRGGBB."""
    if not RENDER:
        skip("promoscreen-render is not built (it needs libpng and FFmpeg)")
    needs("convert", "Debian package imagemagick")
    out = os.path.join(WORK, f"render-{first}-{last}")
    subprocess.run([RENDER, "--frames", f"{first}-{last}", "--out", out, "--message", message],
                   check=True, capture_output=True)
    frames = {}
    for number in range(first, last + 1):
        png = os.path.join(out, f"frame-{number:05d}.png")
        raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True,
                             capture_output=True).stdout
        frames[number] = [(raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2]
                          for i in range(0, len(raw), 3)]
    return frames


def distance(a, b):
    return sum((((a >> s) & 255) - ((b >> s) & 255)) ** 2 for s in (16, 8, 0))


def xterm_colour(index):
    if index >= 232:
        grey = 8 + 10 * (index - 232)
        return (grey << 16) | (grey << 8) | grey
    cube = index - 16
    return (CUBE[cube // 36] << 16) | (CUBE[cube // 6 % 6] << 8) | CUBE[cube % 6]


def matcher(encoding):
    """The terminal colour, as capture_cells gives it, for an 8-bit colour of the frame."""
    cache = {}

    def match(rgb):
        if encoding == "truecolor":
            return ("rgb", rgb)
        if rgb not in cache:
            if encoding == "ansi16":
                cache[rgb] = ("pc", min(range(16), key=lambda i: (distance(rgb, CONSOLE[i]), i)))
            else:
                cache[rgb] = ("256", min(range(16, 256),
                                         key=lambda i: (distance(rgb, xterm_colour(i)), i)))
        return cache[rgb]
    return match


def mean(colours):
    n = len(colours)
    return tuple((sum((c >> s) & 255 for c in colours) + n // 2) // n for s in (16, 8, 0))


def pack(rgb):
    return (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]


def scroller_char(message, frame, column):
    if not message or frame < 9:
        return " "
    index = column - 79 + (frame - 9) // 8
    return message[index % len(message)] if index >= 0 else " "


def shown_in(char, charset):
    """A character as the door sends it in a charset: in code page 437 only its printable
    characters, others as "?"."""
    if charset == "utf8":
        return char
    try:
        byte = char.encode("cp437")
    except UnicodeEncodeError:
        return "?"
    return "?" if byte[0] < 0x20 or byte[0] == 0x7F else char


def expected_cells(pixels, frame, message, encoding, charset="utf8"):
    """What the door should show for a frame: per cell ("picture", upper, lower) or
    ("text", character, colour, background)."""
    match = matcher(encoding)
    cells = []
    slogan_start = (COLUMNS - len(SLOGAN)) // 2
    for row in range(ROWS):
        for column in range(COLUMNS):
            block = [[pixels[(row * 8 + y) * 320 + column * 4 + x] for x in range(4)]
                     for y in range(8)]
            text = None
            if row == SLOGAN_ROW and 0 <= column - slogan_start < len(SLOGAN) and \
                    SLOGAN[column - slogan_start] != " ":
                text, colour = SLOGAN[column - slogan_start], 0xFFFFFF
            elif row == SCROLLER_ROW:
                text, colour = shown_in(scroller_char(message, frame, column), charset), 0x000000
            if text is None:
                upper = pack(mean([c for line in block[:4] for c in line]))
                lower = pack(mean([c for line in block[4:] for c in line]))
                cells.append(("picture", match(upper), match(lower)))
            else:
                flat = [c for line in block for c in line]
                behind = [c for c in flat if c != colour] or flat
                cells.append(("text", text, match(colour), match(pack(mean(behind)))))
    return cells


# ---------------------------------------------------------------- tmux

class Tmux:
    """A tmux server of this test's own, with one 80x25 pane; each on a socket of its own, so
    that a new one never meets one still ending."""
    servers = 0

    def __init__(self, command, columns=COLUMNS, rows=ROWS):
        needs("tmux", "Debian package tmux")
        Tmux.servers += 1
        self.socket = os.path.join(WORK, f"tmux-{Tmux.servers}.sock")
        atexit.register(self.kill)
        self.run("-f", "/dev/null", "new-session", "-d", "-x", str(columns), "-y", str(rows),
                 "-c", WORK, command)
        self.run("set-option", "-g", "remain-on-exit", "on")

    def run(self, *args):
        return subprocess.run(["tmux", "-u", "-S", self.socket, *args], check=True,
                              capture_output=True).stdout

    def kill(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)

    def capture(self):
        return self.run("capture-pane", "-e", "-N", "-p").decode("utf-8", "replace")

    def pane_pid(self):
        return int(self.run("display-message", "-p", "#{pane_pid}").decode().strip())

    def pane_dead(self):
        return self.run("display-message", "-p", "#{pane_dead}").decode().strip() == "1"


def sgr_colour(params, i, foreground):
    """The colour that SGR parameters params[i:] set, and the next index."""
    p = params[i]
    if p in (38, 48):
        if params[i + 1] == 5:
            return ("256", params[i + 2]), i + 3
        return ("rgb", (params[i + 2] << 16) | (params[i + 3] << 8) | params[i + 4]), i + 5
    if 30 <= p <= 37 or 40 <= p <= 47:
        return ("pc", ANSI_PC[p % 10]), i + 1
    if 90 <= p <= 97 or 100 <= p <= 107:
        return ("pc", 8 + ANSI_PC[p % 10]), i + 1
    return None, i + 1


def normal(colour):
    """tmux gives 256-colour numbers below 16 as such; they are the console colours."""
    if colour and colour[0] == "256" and colour[1] < 16:
        return ("pc", (colour[1] & 8) | ANSI_PC[colour[1] & 7])
    return colour


def capture_cells(text):
    """The pane as cells: per cell ("picture", upper, lower) for half blocks and blanks, or
    ("text", character, colour, background)."""
    lines = text.split("\n")[:ROWS]
    cells = []
    fg = bg = None  # what one line sets holds on the next ones
    for line in lines:
        row = []
        pos = 0
        while pos < len(line):
            m = re.match(r"\x1b\[([0-9;:]*)m", line[pos:])
            if m:
                params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] or [0]
                i = 0
                while i < len(params):
                    if params[i] == 0:
                        fg = bg = None
                        i += 1
                    elif params[i] in (39, 49):
                        if params[i] == 39:
                            fg = None
                        else:
                            bg = None
                        i += 1
                    else:
                        is_fg = params[i] < 40 or 90 <= params[i] <= 97
                        colour, i = sgr_colour(params, i, is_fg)
                        if is_fg:
                            fg = normal(colour)
                        else:
                            bg = normal(colour)
                pos += m.end()
                continue
            char = line[pos]
            pos += 1
            if char == "\u2580":
                row.append(("picture", fg, bg))
            elif char == "\u2584":
                row.append(("picture", bg, fg))
            else:
                row.append(("blank-or-text", char, fg, bg))
        row += [("blank-or-text", " ", None, None)] * (COLUMNS - len(row))
        cells.extend(row[:COLUMNS])
    cells += [("blank-or-text", " ", None, None)] * (COLUMNS * ROWS - len(cells))
    return cells


def cell_differences(got, expected):
    """The cells that differ, as "row,column: got ... expected ..."."""
    faults = []
    for i, (g, e) in enumerate(zip(got, expected)):
        if g[0] == "blank-or-text":
            if e[0] == "picture":
                same = g[1] == " " and e[1] == e[2] == g[3]
            else:
                same = g[1] == e[1] and g[3] == e[3] and (g[1] == " " or g[2] == e[2])
        else:
            same = e[0] == "picture" and g[1:] == e[1:]
        if not same:
            faults.append(f"{i // COLUMNS},{i % COLUMNS}: got {g}, expected {e}")
    return faults


# ---------------------------------------------------------------- X

def start_xvfb(screen="1024x768x24"):
    """An X server of this test's own on a display number it picks itself; sets DISPLAY."""
    needs("Xvfb", "Debian package xvfb")
    read_end, write_end = os.pipe()
    log = open(os.path.join(WORK, "xvfb.log"), "wb")
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                               "-noreset", "-nolisten", "tcp"], pass_fds=[write_end],
                              stdout=log, stderr=log)
    atexit.register(server.kill)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        got = os.read(read_end, 16)
        if not got:
            fail("Xvfb told no display: " + open(log.name, errors="replace").read())
        number += got
    os.close(read_end)
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    os.environ.pop("WAYLAND_DISPLAY", None)
    return server
