// SPDX-License-Identifier: GPL-2.0-or-later
// The intro's page: runs the module's intro on the animation frames' clock, shows it in the
// canvas, ends it on a key (a modifier alone is none), click or tap, and offers to play it again
// below the picture. With reduced motion it shows a still frame and waits for the play button.
// `?frame=N` draws frame N once at 1:1 (with `&width=W&height=H`, letterboxed in a W x H canvas)
// and stops: for checks of the picture.
'use strict';
(() => {
  const STILL_FRAME = 400;  // the still picture for reduced motion: the message under way
  // Keys that put nothing into the PC's keyboard buffer, so they leave the intro running as in
  // the program: the modifiers and locks pressed alone (KeyboardEvent.key's names for them).
  const KEYS_THAT_PASS = new Set([
    'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn', 'FnLock',
    'CapsLock', 'NumLock', 'ScrollLock', 'Symbol', 'SymbolLock',
  ]);
  // How intro_show fits the picture into the area it is given.
  const FIT_LETTERBOXED = 0;  // in a canvas of the area's size, black around it
  const FIT_OWN_PIXELS = 1;   // 320 x 200 canvas pixels at the top left
  const FIT_PLACED = 2;       // in a canvas of its own size, placed in the area (the stage)
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('picture');
  const play = document.getElementById('play');
  const encoded = document.getElementById('message').textContent.trim();
  const message = Uint8Array.from(atob(encoded), c => c.charCodeAt(0));

  // A whole number from the query, or null.
  function queryNumber(name, largest) {
    const text = new URLSearchParams(location.search).get(name);
    if (text === null || !/^[0-9]{1,10}$/.test(text)) return null;
    const value = Number(text);
    return value <= largest ? value : null;
  }

  createIntro({canvas}).then(intro => {
    intro.HEAPU8.set(message.subarray(0, 5000), intro._intro_message_buffer());
    const start = () => intro._intro_start(message.length) === 1;

    // The frames that promoscreen-render --frames takes.
    const checked = queryNumber('frame', intro._intro_last_frame());
    if (checked !== null) {
      drawOnce(intro, start, checked);
      return;
    }
    runLive(intro, start);
  });

  function drawOnce(intro, start, frame) {
    const width = queryNumber('width', 8192);
    const height = queryNumber('height', 8192);
    const scaled = width !== null && height !== null && width > 0 && height > 0;
    canvas.width = scaled ? width : 320;
    canvas.height = scaled ? height : 200;
    canvas.style.width = `${canvas.width / devicePixelRatio}px`;
    canvas.style.height = `${canvas.height / devicePixelRatio}px`;
    if (!start()) return;
    const reached = intro._intro_step_to(frame);
    intro._intro_show(canvas.width, canvas.height, scaled ? FIT_LETTERBOXED : FIT_OWN_PIXELS);
    document.documentElement.dataset.frame = String(reached);
  }

  function runLive(intro, start) {
    let request = 0;
    let running = false;
    let startedAt = 0;
    let lastStamp = 0;
    let callbacks = 0;  // animation frames taken

    // The picture in device pixels, as large as it fits the stage on the page, in a canvas
    // of its own size that the module places there.
    function show() {
      const width = Math.max(1, Math.round(stage.clientWidth * devicePixelRatio));
      const height = Math.max(1, Math.round(stage.clientHeight * devicePixelRatio));
      intro._intro_show(width, height, FIT_PLACED);
    }

    // The play button, in its row below the picture: shown before the picture is, which takes
    // the room left.
    function offer(label) {
      play.textContent = `\u25B6 ${label}`;
      play.hidden = false;
      play.focus({preventScroll: true});
    }

    function frame(now) {
      ++callbacks;
      lastStamp = now;
      running = intro._intro_advance(now) === 1;
      if (!running) offer('Play again');
      show();
      if (running) request = requestAnimationFrame(frame);
    }

    function animate() {
      if (!start()) return;
      play.hidden = true;
      show();
      running = true;
      request = requestAnimationFrame(now => {
        startedAt = lastStamp = now;
        intro._intro_pace_from(now);
        request = requestAnimationFrame(frame);
      });
    }

    function end(event) {
      if (!running || event.target === play) return;
      if (event.type === 'keydown' && KEYS_THAT_PASS.has(event.key)) return;
      // A click or tap must not take the focus from the play button it brings.
      if (event.type === 'pointerdown') event.preventDefault();
      running = false;
      cancelAnimationFrame(request);
      intro._intro_end();
      offer('Play again');
      show();
    }

    function still() {
      if (!start()) return;
      intro._intro_step_to(STILL_FRAME);
      offer('Play');
      show();
    }

    play.addEventListener('click', animate);
    addEventListener('keydown', end);
    addEventListener('pointerdown', end);
    new ResizeObserver(() => { if (!play.hidden || running) show(); }).observe(stage);

    // The page's own measure of its pace: frames stepped against the time they were paced over.
    window.promoscreenPace = () => ({
      frames: intro._intro_frames_paced(),
      pacedMs: intro._intro_paced_ms(),
      elapsedMs: lastStamp - startedAt,
      resumes: intro._intro_resumes(),
      running,
      callbacks,
    });

    if (matchMedia('(prefers-reduced-motion: reduce)').matches) {
      still();
    } else {
      animate();
    }
  }
})();
