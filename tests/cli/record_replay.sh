#!/usr/bin/env bash
# A scripted window run (virtual display, else SDL's offscreen driver) records what was played with
# --record; the recording replays headless to the same state dump, frame times, seed and window size
# included. Windows of the default size, a 4:3 tablet's and a 20:9 phone's are recorded; a recording made
# before sizes were kept still replays, and a window replay opens at the size the recording names.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; shift; for f in "$@"; do echo "--- $f"; head -c 2000 "$f"; echo; done; exit 1; }

# Under a virtual display a real mouse also drags across the window while the script drives.
touches=0
window() {
  if command -v xvfb-run >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1; then
    if command -v xdotool >/dev/null 2>&1; then touches=1; fi
    xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
      ALSOFT_DRIVERS=null "$0" "$@" & game=$!
      if command -v xdotool >/dev/null 2>&1; then
        sleep 2
        xdotool mousemove 400 300 mousedown 1 sleep 0.3 mousemove 500 320 sleep 0.3 mouseup 1 || true
      fi
      wait "$game"' "$bin" "$@"
  else
    SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$bin" "$@"
  fi
}

replay() { # recording, name
  ALSOFT_DRIVERS=null "$bin" --headless --assets "$src/assets" --data-dir "$work/replay-$2" --scene test/vehicle_trigger \
    --input "$1" --log "$work/replay-$2.log" --dump-state "$work/replay-$2.json" > /dev/null 2> "$work/replay-$2.err" \
    || fail "$2: the replay failed" "$work/replay-$2.err"
}

for size in default 1024x768 2400x1080; do
  sizeArgs=(); want="1280x720"
  if [ "$size" != default ]; then sizeArgs=(--window-size "$size"); want="$size"; fi
  window --assets "$src/assets" --data-dir "$work/window-$size" --scene test/vehicle_trigger --seed 5 "${sizeArgs[@]}" \
    --input "$src/assets/scenes/test/vehicle_trigger.input.json" --run-for 6 --record "$work/played-$size.json" \
    --log "$work/window-$size.log" --dump-state "$work/window-$size.json" > /dev/null 2> "$work/window-$size.err" \
    || fail "$size: the window run failed" "$work/window-$size.err"
  [ -s "$work/played-$size.json" ] || fail "$size: no recording" "$work/window-$size.err"
  [ ! -e "$work/played-$size.json.part" ] || fail "$size: the recording was left half written"
  python3 - "$work/played-$size.json" "$touches" "$want" <<'PY' || fail "$size: the recording is not a script of the run" "$work/played-$size.json"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["seed"] == 5, r["seed"]
w, h = map(int, sys.argv[3].split("x"))
assert r["window"] == {"width": w, "height": h}, r["window"]
assert len(r["frames"]) > 60 and all(0 <= f <= 0.1 + 1e-6 for f in r["frames"])
axes = [e for e in r["events"] if "axis" in e]
assert len(axes) >= 5 and all("frame" in e for e in r["events"]), r["events"]
if sys.argv[2] == "1":
    assert any(e.get("pointer") == "down" for e in r["events"]) and any(e.get("pointer") == "up" for e in r["events"])
PY
  replay "$work/played-$size.json" "$size"
  grep -q "gate: Truck entered" "$work/window-$size.log" || fail "$size: the truck never reached the gate in the window" "$work/window-$size.log"
  grep -q "gate: Truck entered" "$work/replay-$size.log" || fail "$size: the truck never reached the gate in the replay" "$work/replay-$size.log"
  cmp -s "$work/window-$size.json" "$work/replay-$size.json" \
    || { diff "$work/window-$size.json" "$work/replay-$size.json" | head -20; fail "$size: state dumps differ"; }
done

# A recording from before window sizes were kept replays as it did.
python3 - "$work/played-1024x768.json" "$work/old.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1])); del r["window"]; json.dump(r, open(sys.argv[2], "w"))
PY
replay "$work/old.json" old
cmp -s "$work/window-1024x768.json" "$work/replay-old.json" || fail "a recording without its window size replays differently"

# A window replay opens at the recorded size: its screenshot has the recording's pixels.
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 2400x1080x24" env ALSOFT_DRIVERS=null "$bin" --assets "$src/assets" --data-dir "$work/again" \
    --scene test/vehicle_trigger --input "$work/played-1024x768.json" --run-for 0.5 --screenshot-at 0.3 "$work/again.png" \
    > /dev/null 2> "$work/again.err" || fail "the window replay failed" "$work/again.err"
  python3 - "$work/again.png" <<'PY' || fail "the window replay did not open at the recorded size"
import struct, sys
w, h = struct.unpack('>II', open(sys.argv[1], 'rb').read()[16:24])
assert (w, h) == (1024, 768), (w, h)
PY
fi
echo "record and replay: $(python3 -c "import json,sys; print(len(json.load(open(sys.argv[1]))['frames']))" "$work/played-default.json") frames replayed to the same dump at 1280x720, 1024x768 and 2400x1080"
