#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# promoscreen-render's files under odd and hostile conditions: refused videos leave nothing under
# the name, links planted at an output name are replaced and never followed, an interrupted render
# leaves no partial file, the progress line shows on a terminal only; --help and --version.
source "$(dirname "$0")/lib.sh"
needs_command script "util-linux"

render() { "$PROMOSCREEN_RENDER" --exe "$PROMOSCREEN" "$@"; }
# Runs a render expected to fail with `code`; its message must contain `words`.
refused() {  # refused CODE WORDS ARGS...
  local code=$1 words=$2 rc=0
  shift 2
  render "$@" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" -eq "$code" ] || fail "$*: exit code $rc, expected $code (stderr: $(cat "$work/err"))"
  grep -qF -- "$words" "$work/err" || fail "$*: no '$words' in: $(cat "$work/err")"
}
# True once the render $pid holds a file in the folder $2 open; fails the case $1 if it ended.
holds_file_in() {  # holds_file_in WHAT FOLDER
  kill -0 "$pid" 2>/dev/null || fail "$1: the render ended early (stderr: $(cat "$work/err"))"
  find "/proc/$pid/fd" -lname "$2/*" 2>/dev/null | grep -q .
}
more_files_than() {  # more_files_than COUNT FOLDER
  [ "$(find "$2" -mindepth 1 -maxdepth 1 | wc -l)" -gt "$1" ]
}
no_litter() {  # the directory holds exactly the names given
  local listing
  listing=$(find "$1" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
  [ "$listing" = "$2" ] || fail "$1 holds '$listing', expected '$2'"
}

# --help and --version, each as the only argument, on standard output with exit code 0.
"$PROMOSCREEN_RENDER" --help >"$work/out" || fail "--help failed"
grep -q -- '--video FILE' "$work/out" || fail "--help: $(cat "$work/out")"
[ "$("$PROMOSCREEN_RENDER" --version)" = "promoscreen-render (bbs-door-kit) 1.0" ] ||
  fail "--version: $("$PROMOSCREEN_RENDER" --version)"
refused 2 "unknown argument" --help --version

# Refused videos: exit code 1, a message, and the file that stood under the name untouched.
mkdir "$work/v"
echo "keep me" >"$work/v/intro.mp4"
refused 1 ".apng, .webm or .mp4" --frames 0-1 --video "$work/v/intro.gif"
refused 1 "--scale 0 is impossible" --frames 0-1 --video "$work/v/intro.mp4" --scale 0
refused 1 "--scale 13 is impossible" --frames 0-1 --video "$work/v/intro.mp4" --scale 13
refused 1 "No such file or directory" --frames 0-1 --video "$work/missing/intro.mp4"
mkdir "$work/v/intro.webm"
refused 1 "intro.webm" --frames 0-1 --video "$work/v/intro.webm"
rmdir "$work/v/intro.webm"
# A full disk, as a file-size limit: the encoder's writes fail, nothing is left behind (MP4
# through FFmpeg, WebM through libmatroska).
echo "keep me" >"$work/v/intro.webm"
for name in intro.mp4 intro.webm; do
  (ulimit -f 64 && render --frames 0-300 --video "$work/v/$name") >"$work/out" 2>"$work/err" && rc=0 || rc=$?
  [ "$rc" -eq 1 ] || fail "$name under ulimit -f: exit code $rc (stderr: $(cat "$work/err"))"
  grep -q "File too large" "$work/err" || fail "$name under ulimit -f: $(cat "$work/err")"
  [ "$(cat "$work/v/$name")" = "keep me" ] || fail "a failed render changed $name"
done
rm "$work/v/intro.webm"
no_litter "$work/v" "intro.mp4 "

# Planted links: the link is replaced by the new file; the file it points to stays as it was.
echo "root only" >"$work/secret" && chmod 600 "$work/secret"
mkdir "$work/frames"
ln -s "$work/secret" "$work/frames/frame-00000.png"
ln -s "$work/secret" "$work/v/link.apng"
render --frames 0-1 --out "$work/frames" >/dev/null 2>&1 || fail "PNG frames beside a planted link"
render --frames 0-1 --video "$work/v/link.apng" >/dev/null 2>&1 || fail "a video at a planted link"
[ "$(cat "$work/secret")" = "root only" ] || fail "a render wrote through a symbolic link"
for f in "$work/frames/frame-00000.png" "$work/v/link.apng"; do
  [ -f "$f" ] && [ ! -L "$f" ] || fail "$f is still a link"
done
no_litter "$work/frames" "frame-00000.png frame-00001.png "

# Interrupted: a stopped video leaves nothing; a killed PNG run leaves only whole pictures.
# The shell starts background jobs with SIGINT ignored, which the renderer would keep: env gives
# the signals back, as a terminal's Ctrl-C finds them.
for signal in TERM INT; do
  env --default-signal=INT,TERM "$PROMOSCREEN_RENDER" --exe "$PROMOSCREEN" --frames 0-99999 \
    --video "$work/v/long.webm" >/dev/null 2>"$work/err" &
  pid=$!
  # Stopped while it writes: once it holds its new file in the folder open.
  wait_for 60 holds_file_in "SIG$signal" "$work/v" ||
    fail "SIG$signal: the render opened no file in $work/v (stderr: $(cat "$work/err"))"
  kill -s "$signal" "$pid"
  rc=0 && wait "$pid" || rc=$?
  [ "$rc" -eq $((128 + $(kill -l "$signal"))) ] ||
    fail "a render stopped by SIG$signal: exit code $rc (stderr: $(cat "$work/err"))"
  grep -q "stopped" "$work/err" ||
    fail "SIG$signal: the render did not say it stopped: $(cat "$work/err")"
  no_litter "$work/v" "intro.mp4 link.apng "
done
mkdir "$work/killed"
"$PROMOSCREEN_RENDER" --exe "$PROMOSCREEN" --frames 0-99999 --out "$work/killed" >/dev/null 2>&1 &
pid=$!
wait_for 120 more_files_than 200 "$work/killed" || fail "the PNG render wrote no 200 frames in 120 s"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
for f in "$work/killed"/frame-*.png; do
  [ "$(tail -c 8 "$f" | od -An -tx1 | tr -d ' ')" = "49454e44ae426082" ] || fail "$f is cut short"
done

# The progress line: on a terminal (script(1)) it counts the frames; on a pipe there is none, only
# the line on what was written.
script -qec "$PROMOSCREEN_RENDER --exe $PROMOSCREEN --frames 0-69 --video $work/v/p.mp4" /dev/null \
  >"$work/tty" || fail "render under script failed: $(cat "$work/tty")"
grep -q "frame 70 of 70" "$work/tty" || fail "no progress on a terminal: $(cat -A "$work/tty")"
grep -q "left" "$work/tty" || fail "no time left shown: $(cat -A "$work/tty")"
render --frames 0-69 --video "$work/v/p.mp4" 2>&1 | cat >"$work/piped"
[ "$(cat "$work/piped")" = "wrote 70 frames (0-69) as one animation to $work/v/p.mp4" ] ||
  fail "output on a pipe: $(cat -A "$work/piped")"
# Loops: the shortest period of a message that repeats itself, and frame numbers past 99999,
# which a loop reaches, as ranges and as names (five digits, more from 100000 on).
printf 'ABAB' >"$work/abab.txt"
render --frames loop --message "$work/abab.txt" --video "$work/abab.apng" >"$work/out" 2>"$work/err" ||
  fail "loop of ABAB: $(cat "$work/err")"
[ "$(cat "$work/out")" = "frames 321-720: one seamless loop of 400 frames
wrote 400 frames (321-720) as one animation to $work/abab.apng" ] ||
  fail "loop of ABAB: $(cat "$work/out")"
render --frames 99999-100000 --out "$work/high" >"$work/out" 2>&1 || fail "frames 99999-100000: $(cat "$work/out")"
no_litter "$work/high" "frame-100000.png frame-99999.png "
# 4999 characters that never repeat loop over 999800 frames, up to frame 1000120; the render is
# stopped (SIGTERM: a background job ignores SIGINT) once it has named them.
{ printf a; head -c 4998 /dev/zero | tr '\0' b; } >"$work/long.txt"
mkdir "$work/long"
rm -f "$work/out"
"$PROMOSCREEN_RENDER" --exe "$PROMOSCREEN" --frames loop --message "$work/long.txt" --out "$work/long" \
  >"$work/out" 2>"$work/err" &
pid=$!
wait_for 60 test -s "$work/out" || true  # what it told, if anything, is checked below
kill -TERM "$pid" 2>/dev/null || true
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 143 ] || fail "the loop of 4999 characters was not stopped by SIGTERM (exit code $rc)"
[ "$(cat "$work/out")" = "frames 321-1000120: one seamless loop of 999800 frames" ] ||
  fail "loop of 4999 characters: $(cat "$work/out") $(cat "$work/err")"
render --frames 1000120 --out "$work/last" >"$work/out" 2>&1 || fail "frame 1000120: $(cat "$work/out")"
no_litter "$work/last" "frame-1000120.png "
refused 2 "9999999" --frames 0-10000000 --out "$work/never"
echo "ok: render files"
