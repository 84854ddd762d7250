#!/usr/bin/env bash
# --window-size: a bad size leaves with one message and status 2; a window opened at a size takes its
# screenshots at that size (a 4:3 tablet and a 20:9 phone).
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
for size in 1024x768 2400x1080; do
  xvfb-run -a -s "-screen 0 2400x1080x24" "$bin" --assets "$src/assets" --data-dir "$work/d$size" --scene MainMenu \
    --window-size "$size" --run-for 1.2 --screenshot-at 1 "$work/$size.png" > /dev/null 2>&1
  got=$(python3 -c "import struct,sys; w,h=struct.unpack('>II', open(sys.argv[1],'rb').read(24)[16:24]); print(f'{w}x{h}')" "$work/$size.png")
  [ "$got" = "$size" ] || { echo "window size $size: the screenshot is $got"; exit 1; }
done
echo "window size: bad sizes refused, windows open at the size asked"
