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
# The build order is read like a scene: line and column for bad JSON, entries followed where their links lead.
printf '{"scenes": [\n  {"name": "Broken" "file": "broken.json"}]}' > "$work/assets/scenes/build.json"
expect_2 "build order with bad JSON" "$bin" --headless --assets "$work/assets" --data-dir "$work/d" --run-for 1
if ! grep -q "line 2" "$work/err.txt"; then echo "build order error without its line"; cat "$work/err.txt"; exit 1; fi
echo '{"objects": []}' > "$work/outside.json"
ln -s "$work/outside.json" "$work/assets/scenes/linked.json"
echo '{"scenes": [{"name": "Linked", "file": "linked.json"}]}' > "$work/assets/scenes/build.json"
expect_2 "build order entry linking out of the assets" "$bin" --headless --assets "$work/assets" --data-dir "$work/d" --run-for 1
if ! grep -q "inside the assets folder" "$work/err.txt"; then echo "link out not named"; cat "$work/err.txt"; exit 1; fi
echo '{"scenes": [{"name": "Broken", "file": "broken.json"}]}' > "$work/assets/scenes/build.json"
"$bin" --headless --assets "$work/assets" --data-dir "$work/d" --run-for 0.1 --scene linked > "$work/out.txt" 2> "$work/err.txt"
if [ $? -ne 2 ]; then echo "--scene followed a link out of the assets"; cat "$work/err.txt"; exit 1; fi
# Bad command lines: each leaves with one message and status 2, never a crash or a run that cannot end.
echo '{"scenes": [{"name": "Empty", "file": "empty.json"}]}' > "$work/assets/scenes/build.json"
echo '{"objects": []}' > "$work/assets/scenes/empty.json"
echo '{"events": [{"at": 0.1, "press": "Nobody"}]}' > "$work/logs.json"
run=("$bin" --headless --assets "$work/assets" --data-dir "$work/d")
cli_case() { # name, then the arguments after the common ones
  local what="$1"; shift
  timeout 20 "${run[@]}" "$@" > "$work/out.txt" 2> "$work/err.txt"; local code=$?
  if [ "$code" -ne 2 ]; then echo "$what: exit $code, expected 2"; cat "$work/err.txt"; exit 1; fi
  if [ ! -s "$work/err.txt" ]; then echo "$what: no message"; exit 1; fi
}
cli_case "screenshot time not a number" --run-for 1 --screenshot-at abc "$work/x.png"
cli_case "screenshot time too large for a double" --run-for 1 --screenshot-at 1e999 "$work/x.png"
cli_case "screenshot time nan" --run-for 1 --screenshot-at nan "$work/x.png"
cli_case "screenshot without a file" --run-for 1 --screenshot-at 1
cli_case "screenshot into a folder that does not exist" --run-for 1 --screenshot-at 0.5 "$work/none/deeper/x.png"
if [ -e "$work/none" ]; then echo "a screenshot made a folder"; exit 1; fi
cli_case "second screenshot without a file" --run-for 1 --screenshot-at 0.5 "$work/x.png" --screenshot-at 1
cli_case "run-for nan" --run-for nan
cli_case "run-for inf" --run-for inf
cli_case "run-for that never ends" --run-for 1e308
cli_case "run-for negative" --run-for -1
cli_case "fixed-dt nan" --run-for 1 --fixed-dt nan
cli_case "fixed-dt too long" --run-for 1 --fixed-dt 1e39
cli_case "fixed-dt too short to ever end" --run-for 1 --fixed-dt 1e-45
cli_case "fixed-dt zero" --run-for 1 --fixed-dt 0
mkfifo "$work/pipe.json"
cli_case "input script that is a pipe" --run-for 1 --input "$work/pipe.json"
mkfifo "$work/assets/scenes/piped.json"
echo '{"scenes": [{"name": "Piped", "file": "piped.json"}]}' > "$work/assets/scenes/build.json"
cli_case "scene file that is a pipe" --run-for 1
echo '{"scenes": [{"name": "Empty", "file": "empty.json"}]}' > "$work/assets/scenes/build.json"
cli_case "log on a full disk" --run-for 0.5 --input "$work/logs.json" --log /dev/full
# The limits themselves are fine.
if ! timeout 20 "${run[@]}" --run-for 0.05 --fixed-dt 0.001 > /dev/null 2> "$work/err.txt"; then
  echo "shortest frame refused"; cat "$work/err.txt"; exit 1
fi
if ! timeout 20 "${run[@]}" --run-for 0.5 --fixed-dt 0.1 --screenshot-at 0 "$work/x.png" > /dev/null 2> "$work/err.txt"; then
  echo "longest frame refused"; cat "$work/err.txt"; exit 1
fi
echo "bad input: every case exits 2 with a message"
