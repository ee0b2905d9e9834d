#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""A slow line: copies standard input to standard output at RATE bytes a second (a 56k modem
is about 7 KB/s), in small pieces, holding no more than one piece; ends at the end of its input
or when its output is gone."""
import os
import sys
import time


def main():
    rate = int(sys.argv[1])
    piece = max(1, rate // 50)
    started = time.monotonic()
    sent = 0
    while True:
        data = os.read(0, piece)
        if not data:
            return
        # The line takes the bytes at its rate: wait until they would have gone.
        due = started + (sent + len(data)) / rate
        now = time.monotonic()
        if due > now:
            time.sleep(due - now)
        else:
            started, sent = now - sent / rate, sent  # an idle line does not save up
        try:
            os.write(1, data)
        except OSError:
            return
        sent += len(data)


main()
