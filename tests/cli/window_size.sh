#!/usr/bin/env bash
# --window-size: a bad size leaves with one message and status 2; a window opened at a size takes its
# screenshots at that size (a 4:3 tablet, a 16:9 screen and a 20:9 phone), and at each the loading screen is
# painted from edge to edge: its backdrop and its road reach past the layout into the bars beside or above it.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
for bad in abc 1280 1280x x720 1280x720x1 -1280x720 1280X720 100x100 99999x720 1280x99999 12a0x720 " 1280x720"; do
  code=0
  "$bin" --headless --assets "$src/assets" --data-dir "$work/d" --run-for 0.1 --window-size "$bad" \
    > /dev/null 2> "$work/err.txt" || code=$?
  [ "$code" -eq 2 ] || { echo "window size '$bad': exit $code, expected 2"; exit 1; }
  grep -q -- "--window-size" "$work/err.txt" || { echo "window size '$bad': no message"; exit 1; }
done
command -v xvfb-run > /dev/null || { echo "window size: xvfb-run missing, window runs skipped"; exit 0; }
for size in 1024x768 1280x720 2400x1080; do
  xvfb-run -a -s "-screen 0 2400x1080x24" "$bin" --assets "$src/assets" --data-dir "$work/d$size" --scene LoadingScene \
    --window-size "$size" --run-for 0.6 --screenshot-at 0.5 "$work/$size.png" > /dev/null 2>&1
  python3 - "$work/$size.png" "$size" <<'PY'
import struct, sys, zlib
path, size = sys.argv[1], sys.argv[2]
data = open(path, 'rb').read()
w, h, depth, kind = struct.unpack('>IIBB', data[16:26])
if f'{w}x{h}' != size: sys.exit(f'window size {size}: the screenshot is {w}x{h}')
idat, i = b'', 8
while i < len(data):
    n, tag = struct.unpack('>I4s', data[i:i + 8])
    if tag == b'IDAT': idat += data[i + 8:i + 8 + n]
    i += 12 + n
raw, bpp = zlib.decompress(idat), {2: 3, 6: 4}[kind]
stride, rows, prev = w * bpp, [], bytearray(w * bpp)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b, c = prev[x], (prev[x - bpp] if x >= bpp else 0)
        p = a + b - c
        pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= min(abs(p - b), abs(p - c)) else (b if abs(p - b) <= abs(p - c) else c)][f]
        line[x] = (line[x] + pred) & 255
    rows.append(line); prev = line
def px(x, y): return tuple(rows[y][x * bpp:x * bpp + 3])
def near(p, q): return all(abs(a - b) <= 12 for a, b in zip(p, q))
backdrop, road = (252, 219, 128), (184, 133, 82)
scale = min(w / 1280, h / 720)
low = int((h + 720 * scale) / 2 - 10 * scale)  # just above the layout's bottom edge, on the road
for where, (x, y), want in [('left edge', (1, h // 3), backdrop), ('right edge', (w - 2, h // 3), backdrop),
                            ('top edge', (w // 5, 1), backdrop), ('road at the left edge', (1, low), road),
                            ('road at the right edge', (w - 2, low), road)]:
    assert near(px(x, y), want), f'{size}: {where} at {x},{y} is {px(x, y)}, not {want}'
PY
done
echo "window size: bad sizes refused, windows open at the size asked and are painted to every edge"
