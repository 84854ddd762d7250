#!/usr/bin/env bash
# In a window (virtual display, else SDL's offscreen driver) the developer key F writes "Image 1.png" into the
# screenshots folder of the data dir, at twice the window's size.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cat > "$work/keys.json" <<'JSON'
{"events": [{"at": 1.0, "key": "down", "name": "F"}, {"at": 1.2, "key": "up", "name": "F"}]}
JSON
run() {
  if command -v xvfb-run >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x720x24" env ALSOFT_DRIVERS=null "$bin" "$@"
  else
    SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$bin" "$@"
  fi
}
timeout 120 bash -c "$(declare -f run); bin='$bin'; run --assets '$src/assets' --data-dir '$work/data' --scene test/puzzle \
  --input '$work/keys.json' --run-for 1.5 --log '$work/log1.txt'" > "$work/out1.txt" 2>&1 \
  || { cat "$work/out1.txt"; echo "the window run failed"; exit 1; }
shot="$work/data/screenshots/Image 1.png"
[ -s "$shot" ] || { ls -la "$work/data" "$work/data/screenshots" || true; cat "$work/log1.txt"; echo "no $shot"; exit 1; }
python3 - "$work/data/screenshots/Image 1.png" <<'PY'
import struct, sys
head = open(sys.argv[1], "rb").read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", head[16:24])
assert (w, h) == (2560, 1440), f"expected twice 1280x720, got {w}x{h}"
PY
[ "$(grep -c '^Taking Screen Shot$' "$work/log1.txt")" -ge 1 ] || { echo "no screenshot line in the log"; exit 1; }
echo "screenshot key: Image 1.png at 2560x1440 in the screenshots folder"
