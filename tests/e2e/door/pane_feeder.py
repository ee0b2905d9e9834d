#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs in a tmux pane: writes each chunk that comes through the FIFO IN (an 8-digit length,
then the bytes) to the pane, then asks the pane for a status report and, once tmux has answered
it (so has drawn all before it), writes one byte to the FIFO OUT."""
import os
import sys
import tty


def read_exactly(fd, count):
    data = b""
    while len(data) < count:
        got = os.read(fd, count - len(data))
        if not got:
            return None
        data += got
    return data


def main():
    tty.setraw(0)
    chunks = os.open(sys.argv[1], os.O_RDONLY)
    done = os.open(sys.argv[2], os.O_WRONLY)
    while True:
        header = read_exactly(chunks, 8)
        if header is None:
            return
        data = read_exactly(chunks, int(header))
        os.write(1, data + b"\x1b[5n")
        reply = b""
        while not reply.endswith(b"n"):
            reply += os.read(0, 1)
        os.write(done, b"k")


main()
