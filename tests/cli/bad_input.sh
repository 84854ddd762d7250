#!/usr/bin/env bash
# Broken scene data and scripts stop the program with one message and exit status 2, never a crash.
set -uo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
mkdir -p "$work/assets/scenes"
echo '{"scenes": [{"name": "Broken", "file": "broken.json"}]}' > "$work/assets/scenes/build.json"

expect_2() { # description, then the command
  local what="$1"; shift
  "$@" > "$work/out.txt" 2> "$work/err.txt"; local code=$?
  if [ "$code" -ne 2 ]; then echo "$what: exit $code, expected 2"; cat "$work/err.txt"; exit 1; fi
  if ! grep -q "broken.json\|script.json\|build.json" "$work/err.txt"; then echo "$what: message does not name the file"; cat "$work/err.txt"; exit 1; fi
}
printf '{"objects": [ {"name": ' > "$work/assets/scenes/broken.json"
expect_2 "truncated JSON" "$bin" --headless --assets "$work/assets" --data-dir "$work/d" --run-for 1
echo '{"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]}' > "$work/assets/scenes/broken.json"
expect_2 "unknown component" "$bin" --headless --assets "$work/assets" --data-dir "$work/d" --run-for 1
echo '{"objects": []}' > "$work/assets/scenes/broken.json"
echo '{"events": [{"at": "soon", "axis": "x", "value": 1}]}' > "$work/script.json"
expect_2 "bad input script" "$bin" --headless --assets "$work/assets" --data-dir "$work/d" --run-for 1 --input "$work/script.json"
echo '{"scenes": [{"name": "Broken", "file": "/etc/passwd"}]}' > "$work/assets/scenes/build.json"
expect_2 "scene file outside the assets" "$bin" --headless --assets "$work/assets" --data-dir "$work/d" --run-for 1
echo "bad input: every case exits 2 with a message naming the file"
