#!/usr/bin/env bash
# Speaks every line of a list made by digsite_voice_lines ("<file>\t<text>" a line) into WAV files.
# Festival's HTS voice of a US English woman says the line; sox slows it a little for small listeners,
# evens its loudness and brings it to the game's sample rate. Lines already spoken are kept; clips of
# lines no longer listed are removed. Usage: make_voice.sh LIST OUT_FOLDER
set -euo pipefail
list="$1"
out="$2"
voice='(voice_cmu_us_slt_arctic_hts)'
for tool in text2wave sox; do
  command -v "$tool" >/dev/null || { echo "make_voice: $tool is missing (scripts/setup)" >&2; exit 1; }
done
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

speak() { # file text
  local raw="$work/$1.raw.wav" clip="$work/$1"
  printf '%s\n' "$2" > "$work/$1.txt"
  text2wave -eval "$voice" -o "$raw" "$work/$1.txt"
  sox -q "$raw" -r 22050 -c 1 -b 16 "$clip" tempo -s 0.92 norm -1
  mv "$clip" "$out/$1"
}

jobs_max="$(nproc)"
declare -A wanted=()
while IFS=$'\t' read -r file text; do
  [[ "$file" =~ ^line-[0-9a-f]{16}\.wav$ ]] || { echo "make_voice: bad clip name '$file'" >&2; exit 1; }
  wanted["$file"]=1
  [ -s "$out/$file" ] && continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n; done
  speak "$file" "$text" &
done < "$list"
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n; done
for f in "$out"/line-*.wav; do
  [ -e "$f" ] || continue
  [ -n "${wanted[$(basename "$f")]:-}" ] || rm -f "$f"
done
