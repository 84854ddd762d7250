#!/usr/bin/env bash
# Sample scenes run one after another, with one shared data dir and with none, each finish their task:
# a scene plays the level it names whatever an earlier run left in the store, and without --data-dir a
# sample never writes the player's save. A script's time-0 store events reach the first scene's start-up,
# keys drive the axes headless, and a damaged store's line reaches the --log file with its time.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/xdg"

# scene, seconds to play, the line that ends its task
runs=(
  "excavator_water 32 levelcomplete"
  "excavator 26 levelcomplete"
  "front_loader 24 levelcomplete"
  "bulldozer 52 Total Objects: 7"
  "well 22 levelcomplete"
)
play_all() { # $1: label, rest: extra arguments
  local label="$1"; shift
  for entry in "${runs[@]}"; do
    read -r scene seconds done_line <<< "$entry"
    "$bin" --headless --assets "$src/assets" "$@" --scene "test/$scene" \
      --input "$src/assets/scenes/test/$scene.input.json" --run-for "$seconds" \
      --log "$work/$label-$scene.log" > /dev/null
    grep -qxF "$done_line" "$work/$label-$scene.log" ||
      { echo "$label: test/$scene did not reach \"$done_line\""; tail -5 "$work/$label-$scene.log"; exit 1; }
  done
}

play_all shared --data-dir "$work/shared"
[ -f "$work/shared/prefs.sqlite" ] || { echo "a run with --data-dir keeps its store in that folder"; exit 1; }
play_all none
[ ! -e "$work/xdg/digsite" ] && [ ! -e "$work/home/.local/share/digsite" ] ||
  { echo "sample scenes without --data-dir wrote the player's save"; exit 1; }

# A store event at time 0 is applied before the gameplay scene's activator reads the level.
cat > "$work/level3.json" <<'JSON'
{"events": [{"at": 0, "store": {"key": "level", "value": 3}}, {"at": 0, "store": {"key": "Tutorial", "value": 1}}]}
JSON
"$bin" --headless --assets "$src/assets" --data-dir "$work/gameplay" --scene Gameplay --input "$work/level3.json" \
  --run-for 1 --log "$work/gameplay.log" > /dev/null
grep -qxF "level 3" "$work/gameplay.log" || { echo "the time-0 store event came too late"; head -3 "$work/gameplay.log"; exit 1; }

# Keys drive the axes headless too: W held drives the truck of the trigger sample through its gate.
cat > "$work/keys.json" <<'JSON'
{"events": [{"at": 0.5, "key": "down", "name": "W"}, {"at": 4.5, "key": "up", "name": "W"}]}
JSON
"$bin" --headless --assets "$src/assets" --scene test/vehicle_trigger --input "$work/keys.json" --run-for 8 \
  --log "$work/keys.log" > /dev/null
grep -q "^gate: Truck entered" "$work/keys.log" || { echo "a held key did not drive the truck headless"; exit 1; }

# A damaged store is moved aside, and the --log file says so with its time.
mkdir -p "$work/bad"
printf 'this is not a database, only text standing where the store should be\n%.0s' {1..100} > "$work/bad/prefs.sqlite"
"$bin" --headless --assets "$src/assets" --data-dir "$work/bad" --scene MainMenu --run-for 1 \
  --log "$work/bad.log" --log-times > /dev/null
grep -q '^0\.000 Key-value store .*is damaged.*moved it to .*prefs\.sqlite\.corrupt' "$work/bad.log" ||
  { echo "the damaged-store line is not in the log file"; head -3 "$work/bad.log"; exit 1; }
echo "sample scenes: ${#runs[@]} tasks finished in either order of runs; start events and the store's line in place"
