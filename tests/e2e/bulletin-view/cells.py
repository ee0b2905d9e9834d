#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Reads what bulletin-view wrote back into coloured cells, as one line of runs per text line:
each run "{BF}text", BF the PC attribute in hex (background, 8 and above for blink, and
foreground), "d" for a terminal's own colour.

  cells.py ansi FILE     terminal output (SGR sequences), also a pane from tmux capture-pane -e
  cells.py html FILE     a page or fragment, through html.parser
  cells.py expected FILE a bulletin's @X codes (plain codes only), as the board colours it
"""
import re
import sys
from html.parser import HTMLParser

ANSI_PC = [0, 4, 2, 6, 1, 5, 3, 7]  # ANSI colour n is PC colour ANSI_PC[n], and back
PC_RGB = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
          "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"]
PICTURES = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def fail(why):
    sys.exit(f"cells.py: {why}")


def glyph(byte):
    if byte < 0x20:
        return PICTURES[byte]
    if byte == 0x7F:
        return "⌂"
    return bytes([byte]).decode("cp437")


def runs_text(lines):
    """lines: lists of (attribute text, character) cells."""
    out = []
    for cells in lines:
        text, last = "", None
        for attribute, char in cells:
            if attribute != last:
                text += "{" + attribute + "}"
                last = attribute
            text += char
        out.append(text)
    while out and out[-1] == "":
        out.pop()
    return "\n".join(out) + "\n"


def hexdigit(value):
    return "d" if value is None else "0123456789ABCDEF"[value]


def read_ansi(data):
    text = data.decode("utf-8")
    fg = bg = None
    blink = False
    lines, cells = [], []
    pos = 0
    while pos < len(text):
        char = text[pos]
        if char == "\x1b":
            match = re.compile(r"\x1b\[([0-9;]*)m").match(text, pos)
            if not match:
                fail(f"an escape sequence other than SGR: {text[pos:pos + 12]!r}")
            for param in (match.group(1) or "0").split(";"):
                number = int(param or "0")
                if number == 0:
                    fg = bg = None
                    blink = False
                elif number == 5:
                    blink = True
                elif number == 25:
                    blink = False
                elif 30 <= number <= 37:
                    fg = ANSI_PC[number - 30]
                elif 90 <= number <= 97:
                    fg = ANSI_PC[number - 90] + 8
                elif 40 <= number <= 47:
                    bg = ANSI_PC[number - 40]
                elif number == 39:
                    fg = None
                elif number == 49:
                    bg = None
                else:
                    fail(f"an unexpected SGR parameter {number}")
            pos = match.end()
            continue
        if char == "\n":
            lines.append(cells)
            cells = []
        elif ord(char) < 0x20 or ord(char) == 0x7F:
            fail(f"a control character reached the terminal: {ord(char):#04x}")
        else:
            background = None if bg is None else bg + (8 if blink else 0)
            if blink and bg is None:
                background = "blink on default"
            cells.append((hexdigit(background) + hexdigit(fg), char))
        pos += 1
    if cells:
        lines.append(cells)
    # A terminal's own blanks at the ends of rows are no text.
    for row in lines:
        while row and row[-1] == ("dd", " "):
            row.pop()
    return lines


class PreReader(HTMLParser):
    ALLOWED = {"html", "head", "meta", "title", "style", "body", "pre", "span"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.in_pre = False
        self.attribute = None
        self.text = []  # (attribute, character)
        self.pres = 0

    def handle_starttag(self, tag, attrs):
        if tag not in self.ALLOWED:
            fail(f"an unexpected element <{tag}>")
        if tag == "pre":
            self.in_pre = True
            self.pres += 1
        elif tag == "span":
            if not self.in_pre:
                fail("a span outside the pre")
            style = dict(attrs).get("style", "")
            colours = dict(part.split(":", 1) for part in style.split(";") if part)
            fg, bg = PC_RGB.index(colours["color"]), PC_RGB.index(colours["background"])
            self.attribute = hexdigit(bg) + hexdigit(fg)

    def handle_endtag(self, tag):
        if tag == "pre":
            self.in_pre = False
        elif tag == "span":
            self.attribute = None

    def handle_data(self, data):
        if not self.in_pre:
            return
        for char in data:
            if char != "\n" and self.attribute is None:
                fail(f"text outside a coloured span: {data!r}")
            self.text.append((self.attribute, char))


def read_html(data):
    reader = PreReader()
    reader.feed(data.decode("utf-8"))
    reader.close()
    if reader.pres != 1:
        fail(f"{reader.pres} pre elements")
    cells = reader.text
    if cells and cells[0][1] == "\n":  # as every browser drops it
        cells = cells[1:]
    lines, row = [], []
    for attribute, char in cells:
        if char == "\n":
            lines.append(row)
            row = []
        else:
            row.append((attribute, char))
    if row:
        lines.append(row)
    return lines


def read_expected(data):
    lines = []
    attribute = "07"
    for line in data.split(b"\r\n"):
        cells = []
        for piece in re.split(rb"(@X[0-9A-F]{2})", line):
            if re.fullmatch(rb"@X[0-9A-F]{2}", piece):
                attribute = piece[2:].decode()
            else:
                cells.extend((attribute, glyph(byte)) for byte in piece)
        lines.append(cells)
    return lines


def main():
    mode, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as file:
        data = file.read()
    reader = {"ansi": read_ansi, "html": read_html, "expected": read_expected}[mode]
    sys.stdout.write(runs_text(reader(data)))


main()
