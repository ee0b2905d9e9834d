#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# promoscreen-render --video: every file decoded back with FFmpeg's own tools. APNG and VP9
# lossless give exactly the PNG frames of the same range; the WebM has the parts a browser
# seeks with and each frame's time; H.264 has the size, frame count, rate and aspect; a seamless
# loop ends where its first frame begins again.
source "$(dirname "$0")/lib.sh"
for tool in ffmpeg ffprobe python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (.ci/debian-packages)"; exit 77; }
done

render() { "$PROMOSCREEN_RENDER" --exe "$PROMOSCREEN" "$@"; }
# The frames of a file (or of a PNG pattern) as raw RGB; options before the input follow, and
# $filter, when set, is applied on the way, and only the first $count frames are taken.
raw_frames() {  # raw_frames INPUT OUTPUT [input options]
  ffmpeg -v error "${@:3}" -i "$1" ${filter:+-vf "$filter"} ${count:+-frames:v "$count"} -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -y "$2" ||
    fail "ffmpeg cannot decode $1"
}
probe() {  # probe FILE: the first video stream's fields, KEY=VALUE per line
  ffprobe -v error -select_streams v:0 -count_frames -show_streams "$1" || fail "ffprobe cannot read $1"
}
field() { grep -m1 "^$1=" <<<"$2" | cut -d= -f2; }
expect_field() {  # expect_field PROBE KEY VALUE WHAT
  [ "$(field "$2" "$1")" = "$3" ] || fail "$4: $2 is $(field "$2" "$1"), expected $3"
}

render --frames 396-405 --out "$work/png" >"$work/out" 2>&1 || fail "PNG frames: $(cat "$work/out")"
raw_frames "$work/png/frame-%05d.png" "$work/png.rgb" -start_number 396
filter='format=rgb24,scale=iw*4:ih*4:flags=neighbor' raw_frames "$work/png/frame-%05d.png" "$work/png4.rgb" -start_number 396

# APNG: the same pictures, each delayed by exactly 1000/70086 s, looping forever.
render --frames 396-405 --video "$work/intro.apng" >"$work/out" 2>&1 || fail "APNG: $(cat "$work/out")"
raw_frames "$work/intro.apng" "$work/apng.rgb"
cmp -s "$work/png.rgb" "$work/apng.rgb" || fail "the APNG's frames differ from the PNG frames"
apng_chunks() {  # the acTL numbers and every fcTL delay, one line each
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
at = 8
while at < len(data):
    length, kind = struct.unpack('>I4s', data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    if kind == b'acTL':
        print('acTL frames=%d plays=%d' % struct.unpack('>II', body))
    if kind == b'fcTL':
        print('fcTL delay=%d/%d' % struct.unpack('>HH', body[20:24]))
    if kind == b'pHYs':
        print('pHYs x=%d y=%d unit=%d' % struct.unpack('>IIB', body))
    at += 12 + length
PY
}
chunks=$(apng_chunks "$work/intro.apng")
[ "$(grep -c '^fcTL delay=500/35043$' <<<"$chunks")" -eq 10 ] || fail "fcTL delays: $chunks"
[ "$(grep -c '^fcTL' <<<"$chunks")" -eq 10 ] || fail "fcTL chunks: $chunks"
grep -qx 'acTL frames=10 plays=0' <<<"$chunks" || fail "acTL: $chunks"
# Pixels 5:6, taller than wide: 6 per unit across and 5 down (a reader's aspect y/x is 5/6).
grep -qx 'pHYs x=6 y=5 unit=0' <<<"$chunks" || fail "pHYs: $chunks"

# VP9 lossless in planar RGB: decoded frames equal the PNG frames, at scale 1 and enlarged.
render --frames 396-405 --video "$work/one.webm" --scale 1 >"$work/out" 2>&1 || fail "WebM: $(cat "$work/out")"
raw_frames "$work/one.webm" "$work/webm1.rgb"
cmp -s "$work/png.rgb" "$work/webm1.rgb" || fail "the WebM's frames (scale 1) differ from the PNG frames"
render --frames 396-405 --video "$work/intro.webm" >"$work/out" 2>&1 || fail "WebM: $(cat "$work/out")"
raw_frames "$work/intro.webm" "$work/webm4.rgb"
cmp -s "$work/png4.rgb" "$work/webm4.rgb" || fail "the WebM's frames (scale 4) are not the PNG frames enlarged"
info=$(probe "$work/intro.webm")
expect_field "$info" codec_name vp9 WebM
expect_field "$info" profile "Profile 1" WebM
expect_field "$info" pix_fmt gbrp WebM
expect_field "$info" width 1280 WebM
expect_field "$info" height 800 WebM
expect_field "$info" display_aspect_ratio 1067:800 "WebM (display size in whole pixels)"
# The file's parts as a browser needs them: the header, the segment's timing, one VP9 track in
# RGB, clusters that each begin at a keyframe, and a cue for each cluster to seek to.
webm_parts() {  # the elements a player reads, one line each
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
MASTERS = {0x1A45DFA3, 0x18538067, 0x1549A966, 0x1654AE6B, 0xAE, 0xE0, 0x55B0, 0x1C53BB6B, 0xBB, 0xB7}
NAMES = {0x4282: 'DocType', 0x2AD7B1: 'TimestampScale', 0x4489: 'Duration', 0x86: 'CodecID',
         0xB0: 'PixelWidth', 0xBA: 'PixelHeight', 0x55B1: 'MatrixCoefficients', 0xF1: 'CueClusterPosition'}
CLUSTER, SEGMENT, SIMPLE_BLOCK = 0x1F43B675, 0x18538067, 0xA3
def number(at, keep_marker):
    length = 1
    while not data[at] & (0x80 >> (length - 1)):
        length += 1
    value = data[at] if keep_marker else data[at] & (0xFF >> length)
    for byte in data[at + 1:at + length]:
        value = value << 8 | byte
    return value, length
def walk(at, end, segment):
    while at < end:
        element, n = number(at, True)
        size, m = number(at + n, False)
        body = at + n + m
        raw = data[body:body + size]
        name = NAMES.get(element)
        if element == CLUSTER:
            print('Cluster at', at - segment)
            walk(body, body + size, segment)
        elif element == SIMPLE_BLOCK:
            print('SimpleBlock keyframe' if raw[3] & 0x80 else 'SimpleBlock')
        elif element in MASTERS:
            walk(body, body + size, body if element == SEGMENT else segment)
        elif name == 'Duration':
            print(name, struct.unpack('>d' if size == 8 else '>f', raw)[0])
        elif name in ('DocType', 'CodecID'):
            print(name, raw.decode())
        elif name:
            print(name, int.from_bytes(raw, 'big'))
        at = body + size
walk(0, len(data), 0)
PY
}
parts=$(webm_parts "$work/intro.webm")
for expected in "DocType webm" "TimestampScale 1000000" "Duration 142.0" "CodecID V_VP9" \
  "PixelWidth 1280" "PixelHeight 800" "MatrixCoefficients 0"; do
  grep -qx "$expected" <<<"$parts" || fail "WebM: no '$expected' in: $parts"
done
[ "$(grep -c '^SimpleBlock' <<<"$parts")" -eq 10 ] || fail "WebM: not 10 frames: $parts"
[ "$(grep -A1 '^Cluster ' <<<"$parts" | grep -c '^SimpleBlock keyframe$')" -eq "$(grep -c '^Cluster ' <<<"$parts")" ] ||
  fail "WebM: a cluster that does not begin at a keyframe: $parts"
[ "$(grep '^Cluster at' <<<"$parts" | cut -d' ' -f3)" = "$(grep '^CueClusterPosition' <<<"$parts" | cut -d' ' -f2)" ] ||
  fail "WebM: the cues do not point at the clusters: $parts"
# Each frame at its retrace in whole milliseconds, the nearest, one period (14 ms) long.
times=$(ffprobe -v error -select_streams v:0 -show_entries frame=pts,pkt_duration -of csv=p=0 "$work/intro.webm")
[ "$times" = "$(python3 -c 'for n in range(10): print("%d,14" % ((n * 500000 + 17521) // 35043))')" ] ||
  fail "WebM frame times: $times"

# H.264: 4:3 through the pixel aspect, the exact rate and one duration for every frame.
render --frames 396-405 --video "$work/intro.mp4" >"$work/out" 2>&1 || fail "MP4: $(cat "$work/out")"
info=$(probe "$work/intro.mp4")
for expected in codec_name=h264 pix_fmt=yuv420p width=1280 height=800 sample_aspect_ratio=5:6 \
  display_aspect_ratio=4:3 r_frame_rate=35043/500 avg_frame_rate=35043/500 nb_read_frames=10; do
  expect_field "$info" "${expected%%=*}" "${expected#*=}" MP4
done
# The index (moov) in front of the frames (mdat), so that a browser plays while it loads.
boxes=$(python3 - "$work/intro.mp4" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
at = 0
while at + 8 <= len(data):
    size, kind = struct.unpack('>I4s', data[at:at + 8])
    print(kind.decode('latin-1'))
    at += size if size >= 8 else len(data)
PY
)
[ "$(grep -v -x free <<<"$boxes" | tr '\n' ' ')" = "ftyp moov mdat " ] || fail "MP4 boxes in this order: $boxes"
durations=$(ffprobe -v error -select_streams v:0 -show_entries packet=duration_time -of csv=p=0 "$work/intro.mp4" | sort -u)
[ "$durations" = "0.014268" ] || fail "MP4 frame durations: $durations"
render --frames 0 --video "$work/two.mp4" --scale 2 >"$work/out" 2>&1 || fail "MP4 scale 2: $(cat "$work/out")"
info=$(probe "$work/two.mp4")
expect_field "$info" width 640 "MP4 at scale 2"
expect_field "$info" nb_read_frames 1 "MP4 of one frame"

# One seamless loop (of a 25-character message: 200 frames; the shipped message's 7600 are the
# unit tests'): the frames it names, and the frame after the loop is its first frame again.
printf 'Call MARLIN BBS tonight! \n' >"$work/msg.txt"
render --frames loop --video "$work/loop.apng" --message "$work/msg.txt" >"$work/out" 2>"$work/err" ||
  fail "loop: $(cat "$work/err")"
read -r first last < <(sed -n 's/^frames \([0-9]*\)-\([0-9]*\): one seamless loop of 200 frames$/\1 \2/p' "$work/out")
[ -n "$first" ] && [ $((last - first + 1)) -eq 200 ] || fail "loop frames: $(cat "$work/out")"
grep -qx 'acTL frames=200 plays=0' <<<"$(apng_chunks "$work/loop.apng")" || fail "the loop APNG does not hold 200 frames"
count=1 raw_frames "$work/loop.apng" "$work/loop-first.rgb"
render --frames $((last + 1)) --out "$work/after" --message "$work/msg.txt" >/dev/null || fail "frame after the loop"
raw_frames "$work/after/frame-$(printf %05d $((last + 1))).png" "$work/after.rgb"
cmp -s "$work/loop-first.rgb" "$work/after.rgb" || fail "the frame after the loop is not its first frame"
render --frames "$last" --out "$work/last" --message "$work/msg.txt" >/dev/null || fail "last frame of the loop"
raw_frames "$work/last/frame-$(printf %05d "$last").png" "$work/last.rgb"
cmp -s "$work/loop-first.rgb" "$work/last.rgb" && fail "the loop's last frame repeats its first"
# FFmpeg is loaded only for an APNG or MP4: pictures and WebM are made without it, and a
# renderer whose video module is missing says so, exits 1 and leaves no file.
LD_DEBUG=libs render --frames 0 --out "$work/plain" >/dev/null 2>"$work/libs" || fail "PNG frame: $(cat "$work/libs")"
grep -q 'libavcodec' "$work/libs" && fail "a PNG render loaded FFmpeg"
LD_DEBUG=libs render --frames 0 --video "$work/plain.webm" >/dev/null 2>"$work/libs" || fail "WebM: $(cat "$work/libs")"
grep -q 'libvpx' "$work/libs" || fail "a WebM render loaded no libvpx"
grep -q 'libavcodec' "$work/libs" && fail "a WebM render loaded FFmpeg"
mkdir "$work/alone" && cp "$PROMOSCREEN_RENDER" "$work/alone/"
status=0
"$work/alone/promoscreen-render" --exe "$PROMOSCREEN" --frames 0 --video "$work/alone/a.mp4" >/dev/null 2>"$work/err" ||
  status=$?
[ "$status" -eq 1 ] || fail "without its video module: exit $status, expected 1"
grep -q 'cannot load the video writer' "$work/err" || fail "without its video module: $(cat "$work/err")"
[ ! -e "$work/alone/a.mp4" ] || fail "without its video module a file was left behind"
echo "ok: video export"
