#!/usr/bin/env bash
# Time from launching the real game to its first frame on screen, under a virtual display:
#   bench/first_frame.sh [BINARY] [RUNS]     (default build/release/digsite, 15 runs)
# prints the median, fastest and slowest in milliseconds. A small preloaded library notes when the first
# buffer swap returns; the game itself is not changed. Set PIN="taskset -c 3" to hold it to one core
# (the software renderer of a virtual display then draws on that core too).
set -euo pipefail
bin="${1:-build/release/digsite}"
runs="${2:-15}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/swap.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
void SDL_GL_SwapWindow(void* w) {
    static void (*real)(void*);
    static int done;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(w);
    if (done++) return;
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    const char* launched = getenv("LAUNCH_NS");
    if (launched) fprintf(stderr, "FIRSTFRAME %.1f\n", ((long long)t.tv_sec * 1000000000LL + t.tv_nsec - atoll(launched)) / 1e6);
}
C
cc -shared -fPIC -O2 -o "$work/swap.so" "$work/swap.c" -ldl
cat > "$work/run.sh" <<SH
#!/usr/bin/env bash
for i in \$(seq $runs); do
    d="\$(mktemp -d)"
    LAUNCH_NS=\$(date +%s%N) LD_PRELOAD="$work/swap.so" ${PIN:-} "$bin" --scene MainMenu --data-dir "\$d" --run-for 0 2>&1 >/dev/null | awk '/^FIRSTFRAME/ {print \$2}'
    rm -rf "\$d"
done
SH
xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/run.sh" | sort -n |
    awk '{t[NR] = $1} END {printf "first frame: median %s ms, fastest %s, slowest %s (%d runs)\n", t[int((NR + 1) / 2)], t[1], t[NR], NR}'
