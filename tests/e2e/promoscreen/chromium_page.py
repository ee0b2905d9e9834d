#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The intro's web page in a real headless Chromium, driven over its DevTools pipe.

chromium_page.py pixels URL OUT      the canvas's RGBA bytes once the page has drawn its frame
chromium_page.py plays URL           the page plays the intro (and draws no single frame)
chromium_page.py pace URL SECONDS    the page's own pace over that much of its time, after a
                                     stall of its main thread, and while hidden, as JSON
chromium_page.py still URL PNG       with reduced motion, a screenshot of the page's still frame;
                                     prints the picture's area (width height x y, in pixels)
chromium_page.py controls URL [PNG]  a modifier key alone leaves the intro running, another key
                                     ends it, Play again (beside the picture) starts it; reduced
                                     motion shows a still frame that Play starts (PNG: a
                                     screenshot of that still frame with its button)
chromium_page.py seeks URL SECONDS   the browser opens the video, seeks to that time and has a
                                     frame to show there; prints its duration, the time it
                                     reached, the end of its seekable range and its size, as JSON

Every command fails when the page logs an error or a warning, or throws. Waits are for
conditions, with bounds that only catch a hang.
"""
import base64
import fcntl
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HANG = 60.0  # seconds: only a hung browser or page takes this long

# Keys that put nothing into the keyboard buffer, pressed alone: their code and Windows key code.
MODIFIERS = {
    "Shift": ("ShiftLeft", 0x10), "Control": ("ControlRight", 0x11), "Alt": ("AltLeft", 0x12),
    "AltGraph": ("AltRight", 0xE1), "CapsLock": ("CapsLock", 0x14), "Meta": ("MetaLeft", 0x5B),
    "NumLock": ("NumLock", 0x90), "ScrollLock": ("ScrollLock", 0x91),
}


class Failed(Exception):
    pass


class Browser:
    def __init__(self):
        chromium = shutil.which("chromium")
        if not chromium:
            raise Failed("chromium is not installed")
        self.profile = tempfile.mkdtemp(prefix="promoscreen-chromium-")
        to_browser_read, to_browser_write = os.pipe()
        from_browser_read, from_browser_write = os.pipe()
        # The pipe's ends as the browser wants them, fds 3 and 4, copied above them first.
        high_in = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 10)
        high_out = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 10)

        def pipe_ends():
            os.dup2(high_in, 3)
            os.dup2(high_out, 4)

        args = [chromium, "--headless=new", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + self.profile,
                "--remote-debugging-pipe", "about:blank"]
        if os.geteuid() == 0:
            args.insert(2, "--no-sandbox")
        # The child keeps fds 3 and 4, which pipe_ends made before the others are closed.
        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=pipe_ends,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        for fd in (to_browser_read, from_browser_write, high_in, high_out):
            os.close(fd)
        self.writer = os.fdopen(to_browser_write, "wb")
        self.reader = os.fdopen(from_browser_read, "rb")
        self.buffer = b""
        self.next_id = 0
        self.session = None
        self.console = []  # errors and warnings the page gave
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": page["targetId"], "flatten": True})["sessionId"]
        for domain in ("Runtime", "Log", "Page"):
            self.call(domain + ".enable")

    def close(self):
        try:
            self.session = None
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=HANG)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.reader.fileno(), 1 << 20)
            if not chunk:
                raise Failed("the browser went away")
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(text)

    def note(self, event):
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.consoleAPICalled" and params["type"] in ("error", "warning", "assert"):
            self.console.append("console %s: %s" % (params["type"], json.dumps(params["args"])))
        elif method == "Runtime.exceptionThrown":
            self.console.append("exception: " + json.dumps(params["exceptionDetails"]))
        elif method == "Log.entryAdded" and params["entry"]["level"] in ("error", "warning"):
            self.console.append("log %s: %s" % (params["entry"]["level"], params["entry"]["text"]))

    def call(self, method, params=None):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params or {}}
        if self.session:
            request["sessionId"] = self.session
        self.writer.write(json.dumps(request).encode() + b"\0")
        self.writer.flush()
        while True:
            reply = self.message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Failed("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.note(reply)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise Failed("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, what):
        """Polls until the expression is truthy."""
        deadline = time.monotonic() + HANG
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            self.evaluate("new Promise(r => setTimeout(r, 20))")
        raise Failed("gave up waiting for " + what)

    def open(self, url, reduced_motion=False, size=None):
        features = [{"name": "prefers-reduced-motion",
                     "value": "reduce" if reduced_motion else "no-preference"}]
        self.call("Emulation.setEmulatedMedia", {"features": features})
        width, height = size or (800, 600)
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.call("Page.navigate", {"url": url})
        self.wait_for("document.readyState === 'complete'", "the page to load")

    def key(self, key):
        """A key pressed and let go: a letter, Enter, or one of MODIFIERS alone."""
        if key in MODIFIERS:
            code, virtual = MODIFIERS[key]
            event = {"key": key, "code": code, "windowsVirtualKeyCode": virtual,
                     "location": 2 if code.endswith("Right") else
                     1 if code.endswith("Left") else 0}
            kinds = ("rawKeyDown", "keyUp")
        elif key == "Enter":
            event = {"key": key, "code": "Enter", "windowsVirtualKeyCode": 13, "text": "\r"}
            kinds = ("keyDown", "keyUp")
        else:
            event = {"key": key, "code": "Key" + key.upper(),
                     "windowsVirtualKeyCode": ord(key.upper()), "text": key}
            kinds = ("keyDown", "keyUp")
        for kind in kinds:
            self.call("Input.dispatchKeyEvent",
                      dict(event, type=kind) if kind != "keyUp" else
                      {k: v for k, v in dict(event, type=kind).items() if k != "text"})

    def screenshot(self, out):
        """The page as it is shown, as a PNG file."""
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(out, "wb") as file:
            file.write(base64.b64decode(data))

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def expect_quiet_console(self):
        if self.console:
            raise Failed("the page's console: " + "; ".join(self.console))


CANVAS_BYTES = """(() => {
  const c = document.getElementById('picture');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let s = '';
  for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode(...d.subarray(i, i + 0x8000));
  return [c.width, c.height, btoa(s)];
})()"""

PLAY_BUTTON = "(() => { const b = document.getElementById('play'); " \
              "return !b.hidden && b.textContent; })()"
# After a key the button has the focus, so that Enter plays again.
PLAY_BUTTON_FOCUSED = "(document.activeElement === document.getElementById('play') && %s)" \
    % PLAY_BUTTON
# The play button has a place of its own: no pixel of it lies on the picture's canvas.
PLAY_BESIDE_PICTURE = """(() => {
  const b = document.getElementById('play').getBoundingClientRect();
  const c = document.getElementById('picture').getBoundingClientRect();
  const apart = b.bottom <= c.top || b.top >= c.bottom || b.right <= c.left || b.left >= c.right;
  return [apart, [b.left, b.top, b.right, b.bottom], [c.left, c.top, c.right, c.bottom]];
})()"""
PLAY_CENTRE = "(() => { const r = document.getElementById('play').getBoundingClientRect(); " \
              "return [r.x + r.width / 2, r.y + r.height / 2]; })()"


def pixels(browser, url, out):
    browser.open(url)
    frame = browser.wait_for("document.documentElement.dataset.frame", "the frame to be drawn")
    width, height, data = browser.evaluate(CANVAS_BYTES)
    with open(out, "wb") as file:
        file.write(base64.b64decode(data))
    print("frame %s drawn on a %dx%d canvas" % (frame, width, height))


def plays(browser, url):
    browser.open(url)
    browser.wait_for("window.promoscreenPace && promoscreenPace().frames > 10", "the intro to play")
    drawn = browser.evaluate("document.documentElement.dataset.frame || null")
    if drawn is not None:
        raise Failed("the page drew frame %s and stopped instead of playing" % drawn)
    print("the intro plays")


STALL_MS = 500
HIDDEN_MS = 500


def pace(browser, url, seconds):
    browser.open(url)
    browser.wait_for("window.promoscreenPace && promoscreenPace().pacedMs >= %d" %
                     (float(seconds) * 1000), "%s s of the page's time" % seconds)
    before = browser.evaluate("promoscreenPace()")
    # The page's main thread held up: no animation frame comes until it is free again.
    browser.evaluate("(() => { const t = performance.now(); while (performance.now() - t < %d) {} })()"
                     % STALL_MS)
    after = browser.wait_for(
        "(() => { const p = promoscreenPace(); return p.resumes > %d && p.frames > %d && p; })()"
        % (before["resumes"], before["frames"] + 2), "frames after the stall")
    # Hidden behind another tab for a while of the page's time, then shown again.
    # The count starts once the page knows it is hidden: frames stepped before that are not the
    # hidden page's.
    other = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
    browser.wait_for("document.visibilityState === 'hidden'", "the page to be hidden")
    hidden = browser.evaluate("promoscreenPace()")
    browser.evaluate("window.hiddenSince = performance.now()")
    browser.wait_for("performance.now() - hiddenSince > %d" % HIDDEN_MS, "time to pass")
    while_hidden = browser.evaluate("promoscreenPace()")
    browser.session, session = None, browser.session
    browser.call("Target.closeTarget", {"targetId": other})
    browser.session = session
    browser.wait_for("document.visibilityState === 'visible'", "the page to be shown")
    shown = browser.wait_for(
        "(() => { const p = promoscreenPace(); return p.frames > %d && p; })()"
        % (while_hidden["frames"] + 2), "frames after the page was shown")
    print(json.dumps({"before": before, "after": after, "stallMs": STALL_MS,
                      "hidden": hidden, "whileHidden": while_hidden, "shown": shown,
                      "hiddenMs": HIDDEN_MS}))


STAGE = """(() => {
  const r = document.getElementById('stage').getBoundingClientRect();
  return [r.width, r.height, r.left, r.top].map(v => v * devicePixelRatio);
})()"""


def still(browser, url, out):
    browser.open(url, reduced_motion=True, size=(960, 600))
    browser.wait_for(PLAY_BUTTON, "the play button of the still picture")
    area = browser.evaluate(STAGE)
    if any(value != round(value) for value in area):
        raise Failed("the picture's area %s is not on whole pixels" % area)
    browser.screenshot(out)
    print(*(round(value) for value in area))


def expect_play_beside_picture(browser, when):
    apart, button, picture = browser.evaluate(PLAY_BESIDE_PICTURE)
    if not apart:
        raise Failed("%s: the play button %s lies on the picture %s" % (when, button, picture))


def controls(browser, url, screenshot=None):
    browser.open(url)
    browser.wait_for("window.promoscreenPace && promoscreenPace().frames > 10", "the intro to run")
    # A modifier or lock key alone is no key: the browser delivers it, and the intro goes on.
    browser.evaluate("window.keysSeen = []; "
                     "addEventListener('keydown', e => keysSeen.push(e.key)); true")
    for key in MODIFIERS:
        browser.key(key)
    seen = browser.evaluate("keysSeen")
    if seen != list(MODIFIERS):
        raise Failed("the browser delivered %s for the keys %s" % (seen, list(MODIFIERS)))
    frames = browser.evaluate("promoscreenPace().frames")
    browser.wait_for("promoscreenPace().running && promoscreenPace().frames > %d" % (frames + 10),
                     "the intro to go on after the modifier keys")
    if not browser.evaluate("document.getElementById('play').hidden"):
        raise Failed("a modifier key alone ended the intro")
    browser.key("x")
    label = browser.wait_for(PLAY_BUTTON_FOCUSED, "the play button, focused, after a key")
    state = browser.evaluate("promoscreenPace()")
    if state["running"] or "again" not in label:
        raise Failed("a key left the intro running or offered %r" % label)
    expect_play_beside_picture(browser, "after a key")
    # The intro's end leaves the canvas black, as text mode does.
    width, height, data = browser.evaluate(CANVAS_BYTES)
    lit = sum(1 for i, b in enumerate(base64.b64decode(data)) if i % 4 != 3 and b)
    if lit:
        raise Failed("%d lit colour bytes on the canvas after the end" % lit)
    # Play again, from frame 0; then a click on the picture ends it too.
    x, y = browser.evaluate(PLAY_CENTRE)
    browser.click(x, y)
    browser.wait_for("promoscreenPace().running && promoscreenPace().frames > 5", "a new run")
    if browser.evaluate("promoscreenPace().frames") > 5000:
        raise Failed("the new run did not start from frame 0")
    browser.click(5, 5)
    browser.wait_for(PLAY_BUTTON, "the play button after a click")
    browser.key("Enter")  # the focused button plays again
    browser.wait_for("promoscreenPace().running", "Enter on the play button")
    # Reduced motion: a still picture and a play control, nothing stepped until it is pressed.
    browser.open(url, reduced_motion=True)
    label = browser.wait_for(PLAY_BUTTON, "the play button of the still picture")
    still = browser.evaluate("promoscreenPace()")
    if still["running"] or still["frames"] != 0 or "Play" not in label:
        raise Failed("reduced motion: %s, %r" % (still, label))
    expect_play_beside_picture(browser, "the still picture")
    if screenshot:
        browser.screenshot(screenshot)
    x, y = browser.evaluate(PLAY_CENTRE)
    browser.click(x, y)
    browser.wait_for("promoscreenPace().running && promoscreenPace().frames > 5",
                     "the run that Play starts")
    print("modifiers alone pass, a key and a click end the intro, Play beside the picture starts "
          "it again; reduced motion waits for Play")


SEEK = """new Promise((done, failed) => {
  const video = document.querySelector('video');
  const seek = () => {
    video.onseeked = () => done([video.duration, video.currentTime,
                                 video.seekable.length ? video.seekable.end(0) : null,
                                 video.videoWidth, video.videoHeight, video.readyState]);
    video.pause();
    video.currentTime = %s;
  };
  video.onerror = () => failed('the video cannot play: ' + video.error.message);
  if (video.error) video.onerror();
  else if (video.readyState >= 1) seek();
  else video.onloadedmetadata = seek;
})"""


def seeks(browser, url, seconds):
    browser.open(url)
    duration, reached, seekable_end, width, height, ready = browser.evaluate(SEEK % float(seconds))
    if abs(reached - float(seconds)) > 0.001 or ready < 2:
        raise Failed("a seek to %s s reached %s s with ready state %s" % (seconds, reached, ready))
    print(json.dumps({"duration": duration, "reached": reached, "seekable_end": seekable_end,
                      "width": width, "height": height}))


def main(argv):
    commands = {"pixels": (pixels, 2, 2), "plays": (plays, 1, 1), "pace": (pace, 2, 2),
                "still": (still, 2, 2), "controls": (controls, 1, 2), "seeks": (seeks, 2, 2)}
    if len(argv) < 2 or argv[1] not in commands or \
            not commands[argv[1]][1] <= len(argv) - 2 <= commands[argv[1]][2]:
        print(__doc__, file=sys.stderr)
        return 2
    browser = Browser()
    try:
        commands[argv[1]][0](browser, *argv[2:])
        browser.expect_quiet_console()
    except Failed as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    finally:
        browser.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
