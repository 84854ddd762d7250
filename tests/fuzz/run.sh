#!/usr/bin/env bash
# Builds the scene loader fuzzer with clang beside an existing build of the game (made with any compiler)
# and fuzzes for a few seconds. Only the loader's own sources and the fuzz target are compiled here, with
# coverage, address and undefined-behaviour checks; the rest of the engine is linked from BUILD_DIR.
# Usage: tests/fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds="${2:-5}"
src=$(cd "$(dirname "$0")/../.." && pwd)
out="$build/fuzz"
cxx=$(command -v clang++ || command -v clang++-14) || { echo "run.sh: clang++ is needed to build the fuzzer"; exit 1; }
mkdir -p "$out/obj" "$out/corpus" "$out/crashes"

flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -I"$src/src" -DGLM_FORCE_RADIANS -DGLM_ENABLE_EXPERIMENTAL "-DDIGSITE_SOURCE_ASSETS=\"$src/assets\"")
compile() { # source, object, extra flags
  local source="$1" object="$2"; shift 2
  if [ ! -f "$object" ] || [ "$source" -nt "$object" ] || [ -n "$(find "$src/src" -name '*.h' -newer "$object" -print -quit)" ]; then
    "$cxx" "${flags[@]}" "$@" -c "$source" -o "$object"
  fi
}
pids=()
for source in "$src"/src/platform/data/*.cpp; do
  compile "$source" "$out/obj/$(basename "$source" .cpp).o" -fsanitize=fuzzer-no-link & pids+=($!)
done
compile "$src/tests/fuzz/scene_loader_fuzz.cpp" "$out/obj/scene_loader_fuzz.o" -fsanitize=fuzzer & pids+=($!)
for p in "${pids[@]}"; do wait "$p"; done

# The link line of the game itself gives the engine objects and every library they need.
link=$(ninja -C "$build" -t commands digsite | tail -n1)
engine=() libs=()
for word in $link; do
  case "$word" in
    CMakeFiles/digsite_engine.dir/src/platform/data/*) ;; # rebuilt above
    CMakeFiles/digsite_engine.dir/*.o) engine+=("$build/$word") ;;
    -l*|-Wl,*|-pthread|/*.so|/*.so.*|/*.a) libs+=("$word") ;;
  esac
done
"$cxx" -fsanitize=fuzzer,address,undefined "$out"/obj/*.o "${engine[@]}" "${libs[@]}" -o "$out/scene_loader_fuzz"

cp -n "$src"/tests/fuzz/corpus/* "$out/corpus/" 2>/dev/null || true
ALSOFT_DRIVERS=null "$out/scene_loader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -dict="$src/tests/fuzz/scene.dict" -artifact_prefix="$out/crashes/" -print_final_stats=1 "$out/corpus"
