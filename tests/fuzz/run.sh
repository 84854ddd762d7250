#!/usr/bin/env bash
# Builds the fuzz targets with clang beside an existing build of the game (made with any compiler), or fuzzes
# one of them for a few seconds. The sources that read outside data (the scene and prefab loader, the store,
# input scripts) and the targets are compiled here with coverage, address and undefined-behaviour checks;
# the rest of the engine is linked from BUILD_DIR.
# Usage: tests/fuzz/run.sh BUILD_DIR build
#        tests/fuzz/run.sh BUILD_DIR TARGET [SECONDS]    TARGET: scene_loader, prefab, input_script, store
# Inputs that once failed stay in tests/fuzz/corpus/TARGET, so every run tries them again first.
set -euo pipefail
build=$(cd "$1" && pwd)
what="$2"
seconds="${3:-5}"
src=$(cd "$(dirname "$0")/../.." && pwd)
out="$build/fuzz"
targets=(scene_loader prefab input_script store)

if [ "$what" = build ]; then
  cxx=$(command -v clang++ || command -v clang++-14) || { echo "run.sh: clang++ is needed to build the fuzzers"; exit 1; }
  mkdir -p "$out/obj" "$out/targets"
  flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
         -I"$src/src" -I"$src/tests" -DGLM_FORCE_RADIANS -DGLM_ENABLE_EXPERIMENTAL "-DDIGSITE_SOURCE_ASSETS=\"$src/assets\"")
  newest_header=$(find "$src/src" "$src/tests/fuzz" -name '*.h' -printf '%T@\n' | sort -n | tail -n1)
  jobs=()
  for source in "$src"/src/platform/data/*.cpp "$src"/src/platform/store/*.cpp "$src/src/app/InputScript.cpp"; do
    jobs+=("$source $out/obj/$(basename "$source" .cpp).o -fsanitize=fuzzer-no-link")
  done
  for t in "${targets[@]}"; do jobs+=("$src/tests/fuzz/${t}_fuzz.cpp $out/targets/${t}_fuzz.o -fsanitize=fuzzer"); done
  compile() { # source object extra-flag; skipped when the object is newer than it and every header
    local source="$1" object="$2" extra="$3"
    if [ -f "$object" ] && [ "$object" -nt "$source" ] && \
       [ "$(stat -c %Y "$object")" -ge "${newest_header%.*}" ]; then return 0; fi
    "$cxx" "${flags[@]}" "$extra" -c "$source" -o "$object"
  }
  pids=()
  for job in "${jobs[@]}"; do
    read -r source object extra <<< "$job"
    # At most one compiler per core: wait for the oldest before starting another.
    if [ "${#pids[@]}" -ge "$(nproc)" ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
    compile "$source" "$object" "$extra" & pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p"; done

  # The link line of the game itself gives the engine objects and every library they need.
  link=$(ninja -C "$build" -t commands digsite | tail -n1)
  engine=() libs=()
  for word in $link; do
    case "$word" in
      CMakeFiles/digsite_engine.dir/src/platform/data/*|CMakeFiles/digsite_engine.dir/src/platform/store/*) ;;
      CMakeFiles/digsite_engine.dir/src/app/InputScript.cpp.o) ;; # rebuilt above
      CMakeFiles/digsite_engine.dir/*.o) engine+=("$build/$word") ;;
      -l*|-Wl,*|-pthread|/*.so|/*.so.*|/*.a) libs+=("$word") ;;
    esac
  done
  for t in "${targets[@]}"; do
    "$cxx" -fsanitize=fuzzer,address,undefined "$out"/obj/*.o "$out/targets/${t}_fuzz.o" "${engine[@]}" "${libs[@]}" \
      -o "$out/${t}_fuzz"
  done
  exit 0
fi

mkdir -p "$out/corpus/$what" "$out/crashes/$what"
cp -n "$src/tests/fuzz/corpus/$what"/* "$out/corpus/$what/" 2>/dev/null || true
dict=()
[ "$what" != store ] && dict=(-dict="$src/tests/fuzz/json.dict")
ALSOFT_DRIVERS=null exec "$out/${what}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${dict[@]}" \
  -artifact_prefix="$out/crashes/$what/" -print_final_stats=1 "$out/corpus/$what"
