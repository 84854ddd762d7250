#!/usr/bin/env bash
# Every shipped scene and prefab loads, and every reference a scene leaves empty is one that
# assets/deliberately-unset.json names with its reason: what a level uses is set.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
status=0
"$bin" --check --assets "$src/assets" > "$work/check.txt" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "digsite --check exited $status:"; grep -v "^checked" "$work/check.txt" | head -40; tail -1 "$work/check.txt"; exit 1
fi
tail -1 "$work/check.txt"
