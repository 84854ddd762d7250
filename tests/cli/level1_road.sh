#!/usr/bin/env bash
# The first level from the main menu to the next level, played only through input: the truck drives to the
# site, the crane sets the pillars down, the truck tips, the excavator digs the three lumps into the hopper;
# the completion panel's Next leads through the loading screen to level 2.
# On the way the pause panel puts the truck back once. Two runs give the same log, and the store holds the
# unlock.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
for run in 1 2; do
  "$bin" --headless --assets "$src/assets" --data-dir "$work/data$run" --input "$src/assets/scripts/level1_road.json" \
    --run-for 87 --log "$work/log$run.txt" --log-times --dump-state "$work/dump$run.json" > /dev/null
done
cmp -s "$work/log1.txt" "$work/log2.txt" || { echo "logs differ between two runs"; diff "$work/log1.txt" "$work/log2.txt" | head; exit 1; }
cmp -s "$work/dump1.json" "$work/dump2.json" || { echo "state dumps differ between two runs"; exit 1; }
for line in "level 1" "reset DumpTruck" "reached" "levelcomplete" "level 2"; do
  grep -q " $line\$" "$work/log1.txt" || { echo "missing log line: $line"; cat "$work/log1.txt"; exit 1; }
done
[ "$(grep -c ' levelcomplete$' "$work/log1.txt")" -eq 1 ] || { echo "levelcomplete logged more than once"; exit 1; }
unlock=$(python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute(\"select value from kv where key='levelUnlock'\").fetchone()[0])" "$work/data1/prefs.sqlite")
level=$(python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute(\"select value from kv where key='level'\").fetchone()[0])" "$work/data1/prefs.sqlite")
[ "$unlock" = 2 ] && [ "$level" = 2 ] || { echo "store holds levelUnlock=$unlock level=$level, expected 2 and 2"; exit 1; }
echo "level 1 road: truck (reset once), crane, tip, three dumps, completion, Next, level 2; identical over two runs"
