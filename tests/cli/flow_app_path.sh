#!/usr/bin/env bash
# The app path headless: a fresh data dir shows the consent screen; the first play agrees, picks level 1,
# steps through the tutorial and reaches "level 1" after the loading screen; a second run with the same
# data dir skips the consent and the tutorial. The whole sequence gives the same logs twice.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
scripts="$src/assets/scripts"
fail() { echo "$1"; shift; for f in "$@"; do echo "--- $f"; cat "$f"; done; exit 1; }

# Which scene a state dump was taken in.
scene_of() { grep -A1 '"buildIndex"' "$1" | grep -m1 '"name"' | sed 's/.*"name": "\(.*\)".*/\1/'; }

sequence() { # data dir, output prefix
  local data="$1" out="$2"
  "$bin" --headless --assets "$src/assets" --data-dir "$data" --run-for 1.5 --dump-state "$out.fresh.json" > /dev/null
  "$bin" --headless --assets "$src/assets" --data-dir "$data" --run-for 32 --input "$scripts/first_play.json" \
    --log "$out.first.log" --log-times --dump-state "$out.first.json" > /dev/null
  "$bin" --headless --assets "$src/assets" --data-dir "$data" --run-for 1.5 --dump-state "$out.later.json" > /dev/null
  "$bin" --headless --assets "$src/assets" --data-dir "$data" --run-for 18 --input "$scripts/return_play.json" \
    --log "$out.second.log" --log-times --dump-state "$out.second.json" > /dev/null
}

for run in 1 2; do sequence "$work/data$run" "$work/run$run"; done
r="$work/run1"

[ "$(scene_of "$r.fresh.json")" = "Consent" ] || fail "a fresh data dir does not show the consent screen" "$r.fresh.json"
[ "$(scene_of "$r.later.json")" = "SplashScene" ] || fail "an agreed player does not go straight to the splash" "$r.later.json"
for log in "$r.first.log" "$r.second.log"; do
  if grep -q "input:" "$log"; then fail "the script missed a button" "$log"; fi
  grep -q " level 1$" "$log" || fail "no \"level 1\" after the loading screen" "$log"
done
grep -q " load$" "$r.first.log" || fail "the first play did not step through the tutorial" "$r.first.log"
if grep -q " load$" "$r.second.log"; then fail "the second run showed the tutorial again" "$r.second.log"; fi
[ "$(scene_of "$r.second.json")" = "Gameplay" ] || fail "the second run did not end in the gameplay scene" "$r.second.json"

for part in first.log second.log first.json second.json; do
  cmp -s "$work/run1.$part" "$work/run2.$part" || fail "$part differs between two runs" "$work/run1.$part" "$work/run2.$part"
done
echo "app path: consent, splash, menu, level 1, tutorial, level 1; second run straight to level 1; identical twice"
