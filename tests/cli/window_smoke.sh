#!/usr/bin/env bash
# Window smoke test: the real executable in a window on a virtual display (xvfb-run, else SDL's offscreen
# driver), from the start scene through consent and the main menu into level 1, then the render sample
# driven by keys. Screenshots at fixed game times are kept in <build>/smoke/ for a developer to look at;
# each must show a picture, the main menu's Play button must stand where its layout puts it, and the sound
# output must have played something.
set -euo pipefail
bin="$1"
src="$2"
out="$(cd "$(dirname "$bin")" && pwd)/smoke"
rm -rf "$out"
mkdir -p "$out"
data="$out/data"

# 1. Without any display the game says how to run it, in one line, and stops.
set +e
msg="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --data-dir "$data" 2>&1)"
code=$?
set -e
[ "$code" -eq 1 ] || { echo "no display: exit $code, expected 1"; exit 1; }
[ "$(printf '%s\n' "$msg" | wc -l)" -eq 1 ] || { echo "no display: more than one line: $msg"; exit 1; }
case "$msg" in *xvfb-run*--headless*) ;; *) echo "no display: message does not name xvfb-run and --headless: $msg"; exit 1 ;; esac

# Sound goes to a file instead of a sound card.
cat > "$out/openal.conf" <<CONF
[general]
drivers=wave
[wave]
file=$out/sound.wav
CONF

run() {
    if command -v xvfb-run >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1; then
        xvfb-run -a -s "-screen 0 1280x720x24" env ALSOFT_CONF="$out/openal.conf" ALSOFT_DRIVERS=wave "$bin" "$@"
    else
        SDL_VIDEODRIVER=offscreen ALSOFT_CONF="$out/openal.conf" ALSOFT_DRIVERS=wave "$bin" "$@"
    fi
}

# 2. Start scene -> consent -> splash -> main menu -> level selection -> loading -> level 1.
cat > "$out/path.json" <<'JSON'
{"events": [
  {"at": 0.1, "store": {"key": "Tutorial", "value": 1}},
  {"at": 1.5, "press": "Consent/Canvas/AgreeButton"},
  {"at": 9.0, "press": "Canvas/MainPanel/PlayButton"},
  {"at": 10.0, "press": "Canvas/LevelPanel/Row/Level1"}
]}
JSON
timeout 120 bash -c "$(declare -f run); out='$out' bin='$bin'; run --data-dir '$data' --input '$out/path.json' --run-for 25 \
    --screenshot-at 1.0 '$out/1-consent.png' --screenshot-at 8.5 '$out/2-main-menu.png' \
    --screenshot-at 9.5 '$out/3-level-selection.png' --screenshot-at 14 '$out/4-loading.png' \
    --screenshot-at 24.5 '$out/5-level-1.png'" > "$out/path.log" 2>&1 || { cat "$out/path.log"; echo "the path run failed"; exit 1; }
grep -qx "level 1" "$out/path.log" || { cat "$out/path.log"; echo "level 1 never started"; exit 1; }

# 3. The render sample, driven forward and to the right by keys.
cat > "$out/drive.json" <<'JSON'
{"events": [
  {"at": 0.5, "key": "down", "name": "W"},
  {"at": 2.5, "key": "down", "name": "D"},
  {"at": 3.5, "key": "up", "name": "D"}
]}
JSON
timeout 60 bash -c "$(declare -f run); out='$out' bin='$bin'; run --data-dir '$data' --scene test/render_sample \
    --input '$out/drive.json' --run-for 4.5 --screenshot-at 0.5 '$out/6-sample-start.png' \
    --screenshot-at 4.2 '$out/7-sample-driven.png'" > "$out/sample.log" 2>&1 || { cat "$out/sample.log"; echo "the sample run failed"; exit 1; }

# 4. Look at the pictures and the sound.
python3 - "$out" "$src/assets/scenes/MainMenu.json" <<'PY'
import json, struct, sys, zlib, os

out, menu_file = sys.argv[1], sys.argv[2]

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), path + ": unexpected pixel format"
            bpp = 4 if ctype == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows

def pixel(img, x, y):
    w, h, bpp, rows = img
    return tuple(rows[y][x * bpp:x * bpp + 3])

failures = []
shots = sorted(f for f in os.listdir(out) if f.endswith(".png"))
if len(shots) != 7:
    failures.append("expected 7 screenshots, found %s" % shots)
images = {}
for name in shots:
    img = read_png(os.path.join(out, name))
    images[name] = img
    w, h = img[0], img[1]
    if (w, h) != (1280, 720):
        failures.append("%s is %dx%d, not 1280x720" % (name, w, h))
    colours = set(pixel(img, x, y) for y in range(0, h, 8) for x in range(0, w, 8))
    if len(colours) < 20:
        failures.append("%s looks blank (%d colours)" % (name, len(colours)))

# The Play button: centre of the layout plus its anchored position, in pixels from the top-left.
def find(objs, path):
    head, _, rest = path.partition("/")
    for o in objs:
        if o["name"] == head:
            return o if not rest else find(o.get("children", []), rest)
menu = json.load(open(menu_file))
play = find(menu["objects"], "Canvas/MainPanel/PlayButton")
rt = next(c for c in play["components"] if c["type"] == "RectTransform")
colour = next(c for c in play["components"] if c["type"] == "Image")["color"]
cx, cy = 640 + rt["anchoredPosition"][0], 360 - rt["anchoredPosition"][1]
bw, bh = rt["sizeDelta"]
img = images.get("2-main-menu.png")
if img:
    # On the button's face, clear of its icon; then just above the button.
    face = pixel(img, int(cx - bw * 0.35), int(cy - bh * 0.2))
    want = tuple(round(v * 255) for v in colour[:3])
    if max(abs(a - b) for a, b in zip(face, want)) > 40:
        failures.append("Play button face at (%d, %d) is %s, expected about %s" % (cx - bw * 0.35, cy - bh * 0.2, face, want))
    above = pixel(img, int(cx), int(cy - bh / 2 - 25))
    if max(abs(a - b) for a, b in zip(above, want)) < 40:
        failures.append("the Play button reaches above where its layout ends: %s" % (above,))
a, b = images.get("6-sample-start.png"), images.get("7-sample-driven.png")
if a and b:
    changed = sum(1 for y in range(0, 720, 12) for x in range(0, 1280, 12) if pixel(a, x, y) != pixel(b, x, y))
    if changed < 500:
        failures.append("driving the sample changed only %d sampled pixels" % changed)

# The sound file (float samples): something was heard (clicks, the engine).
wav = os.path.join(out, "sound.wav")
if os.path.exists(wav):
    data = open(wav, "rb").read()
    at = data.find(b"data")
    n = struct.unpack("<I", data[at + 4:at + 8])[0] if at >= 0 else 0
    samples = struct.unpack("<%df" % min(n // 4, 4000000), data[at + 8:at + 8 + min(n // 4, 4000000) * 4]) if n else ()
    if not samples or max(abs(s) for s in samples) < 0.01:
        failures.append("the sound output stayed silent")
else:
    failures.append("no sound file was written")

for f in failures:
    print("window smoke:", f)
print("window smoke: %d screenshots in %s" % (len(shots), out))
sys.exit(1 if failures else 0)
PY
