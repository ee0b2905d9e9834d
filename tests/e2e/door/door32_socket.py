#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The door on a telnet socket that a DOOR32.SYS file names, as board software starts it: one
end of a loopback socket pair inherited by the door, its number in the file. The caller's side
sends telnet negotiations and answers status requests; every 0xFF of the picture comes doubled,
the commands among the keys are read past, and a key ends the door, which leaves standard
output alone."""
import os
import select
import socket
import subprocess
import time

from door_lib import DOOR, WORK, fail, skip, write_message

IAC = 0xFF
# U+00A0, the no-break space, is byte 0xFF in code page 437.
MESSAGE = "\u00a0ÿ\u00a0 telnet"
RESTORED = b"\x1b[0m\x1b[?25h\x1b[?7h\x1b[H\x1b[2J"


def undoubled(raw):
    """Telnet data: IAC IAC as one 0xFF; a lone IAC is a fault."""
    data = bytearray()
    i = 0
    while i < len(raw):
        if raw[i] == IAC:
            if i + 1 >= len(raw):
                return None, i  # the rest is still to come
            if raw[i + 1] != IAC:
                fail(f"a lone IAC at {i}: {raw[i:i + 4]!r}")
            i += 1
        data.append(raw[i])
        i += 1
    return bytes(data), i


def main():
    if not DOOR:
        skip("PROMOSCREEN_DOOR is not set")
    message_file = write_message(MESSAGE)
    caller, board = socket.socketpair()
    drop = os.path.join(WORK, "DOOR32.SYS")
    with open(drop, "w") as out:
        out.write(f"2\r\n{board.fileno()}\r\n38400\r\nTest Board 1.0\r\n1\r\nA Caller\r\n"
                  f"Caller\r\n100\r\n60\r\n1\r\n1\r\n")
    door = subprocess.Popen([DOOR, "--door32", drop, "--encoding", "ansi16", "--seconds", "0",
                             "--message", message_file], pass_fds=[board.fileno()],
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    board.close()
    caller.sendall(bytes([IAC, 0xFB, 0x01, IAC, 0xFD, 0x03]))  # WILL ECHO, DO SUPPRESS-GO-AHEAD
    raw = b""
    data = b""
    answered = 0
    deadline = time.monotonic() + 60
    # Until the scroller has brought in the 0xFF glyphs and several frames have been answered.
    while data.count(b"\xff") < 4 or answered < 20:
        if time.monotonic() > deadline or door.poll() is not None:
            fail(f"the door sent no 0xFF in {len(data)} bytes (answered {answered}): "
                 f"{door.stderr.read() if door.poll() is not None else ''}")
        ready, _, _ = select.select([caller], [], [], 1)
        if not ready:
            continue
        got = caller.recv(65536)
        if not got:
            fail(f"the door closed the line: {door.stderr.read()}")
        raw += got
        data, _ = undoubled(raw)
        data = data or b""
        while data.count(b"\x1b[5n") > answered:
            caller.sendall(b"\x1b[0n")
            answered += 1
    # A key with telnet commands around it ends it.
    caller.sendall(bytes([IAC, 0xF1]) + b"q" + bytes([IAC, 0xFB, 0x18]))
    try:
        rc = door.wait(60)
    except subprocess.TimeoutExpired:
        door.kill()
        fail("the door did not end on a key")
    caller.setblocking(False)
    try:
        while True:
            got = caller.recv(65536)
            if not got:
                break
            raw += got
    except BlockingIOError:
        pass
    data, _ = undoubled(raw)
    out, err = door.stdout.read(), door.stderr.read()
    if rc != 0 or out or err:
        fail(f"exit code {rc}, standard output {out[:80]!r}, standard error {err!r}")
    if RESTORED not in data[-len(RESTORED) - 8:]:
        fail(f"the line ends without the restored screen: {data[-40:]!r}")
    print(f"{raw.count(bytes([IAC, IAC]))} doubled 0xFF in {len(raw)} bytes; ended on a key")


main()
