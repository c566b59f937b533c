#!/usr/bin/env bash
# Runs the real SDL build of the game under a virtual X display and prints
# what it costs while it stands idle in the town loop.
#
#   bench/run_bench.sh BUILD_DIR            the game, run in BUILD_DIR/game
#   bench/run_bench.sh BUILD_DIR --smoke    the device alone (BUILD_DIR/bench/sdl_smoke)
#
# Prints: CPU share of one core over the measured stretch, the median, 99th
# percentile and longest frame (present to present) against 48 ms, the time
# from start to the first presented frame, peak memory (VmHWM), and how long
# a window close takes to end the process. Leaves shot.png, Log.txt and the
# present times in BENCH_OUT (default BUILD_DIR/bench-out).
#
# To reach the idle town the game is driven through the prologue: Return is
# tapped every 0.4 s for BENCH_KEY_SECONDS (title, intro, the bishop's
# messages), then Down is held for BENCH_WALK_SECONDS to walk out of the church,
# then nothing is pressed while BENCH_MEASURE_SECONDS are measured.
# Needs: Xvfb, openbox, xdotool, ImageMagick's import.
set -euo pipefail

usage() { echo "usage: $0 BUILD_DIR [--smoke]" >&2; exit 2; }
[ $# -ge 1 ] || usage
build_dir=$(cd "$1" && pwd)
mode=game
[ "${2:-}" = --smoke ] && mode=smoke

display=${BENCH_DISPLAY:-:77}
key_seconds=${BENCH_KEY_SECONDS:-45}
walk_seconds=${BENCH_WALK_SECONDS:-4}
measure_seconds=${BENCH_MEASURE_SECONDS:-10}
out=${BENCH_OUT:-$build_dir/bench-out}
mkdir -p "$out"
out=$(cd "$out" && pwd)

for tool in Xvfb openbox xdotool import awk; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

if [ "$mode" = game ]; then
  # The game runs in BUILD_DIR/game (it holds varnholt/ and SCENARIO.111).
  program=${BENCH_PROGRAM:-}
  if [ -z "$program" ]; then
    for candidate in "$build_dir/game/varnholt" "$build_dir/varnholt" "$build_dir/bin/varnholt"; do
      if [ -f "$candidate" ] && [ -x "$candidate" ]; then program=$candidate; break; fi
    done
  fi
  program=${program:-$build_dir/game/varnholt}
  workdir=$build_dir/game
  args=()
else
  program=$build_dir/bench/sdl_smoke
  workdir=$out
  args=($((measure_seconds + 30)))
  key_seconds=0
  walk_seconds=0
fi
[ -f "$program" ] && [ -x "$program" ] || { echo "not built: $program (BENCH_PROGRAM names it)" >&2; exit 1; }

xvfb_pid=
wm_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
socket=/tmp/.X11-unix/X${display#:}
for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || { echo "Xvfb did not start on $display" >&2; exit 1; }
export DISPLAY=$display
openbox >"$out/openbox.log" 2>&1 &
wm_pid=$!
sleep 1

now() { date +%s.%N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

presents=$out/presents.txt
rm -f "$presents"
export VARNHOLT_PRESENT_LOG=$presents
# No sound card here: the silent driver still mixes and decodes the music.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

cd "$workdir"
start_time=$(now)
"$program" "${args[@]}" >"$out/stdout.txt" 2>"$out/stderr.txt" &
game_pid=$!

for _ in $(seq 200); do [ -s "$presents" ] && break; sleep 0.1; done
[ -s "$presents" ] || { echo "no frame was presented in 20 s" >&2; exit 1; }
first_present=$(head -n 1 "$presents")

alive() { kill -0 "$game_pid" 2>/dev/null; }
if [ "$key_seconds" != 0 ]; then
  end=$(awk -v s="$(now)" -v d="$key_seconds" 'BEGIN {printf "%.3f", s + d}')
  while alive && awk -v n="$(now)" -v e="$end" 'BEGIN {exit !(n < e)}'; do
    xdotool key Return
    sleep 0.4
  done
fi
if [ "$walk_seconds" != 0 ] && alive; then
  xdotool keydown Down
  sleep "$walk_seconds"
  xdotool keyup Down
fi
sleep 2
alive || { echo "the program ended before the measurement" >&2; exit 1; }

ticks_per_second=$(getconf CLK_TCK)
measure_from=$(now)
ticks_from=$(cpu_ticks "$game_pid")
sleep "$measure_seconds"
ticks_to=$(cpu_ticks "$game_pid")
measure_to=$(now)
import -window root "$out/shot.png" 2>/dev/null || echo "(no screenshot)"
peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$game_pid/status")

# Close the window the way a player would; openbox turns Alt+F4 into a close request.
close_from=$(now)
xdotool key alt+F4
for _ in $(seq 100); do alive || break; sleep 0.01; done
if alive; then
  echo "(Alt+F4 did not end it within 1 s: sending SIGTERM)"
  kill -TERM "$game_pid"
fi
status=0
wait "$game_pid" || status=$?
close_to=$(now)
game_pid=
cp -f "$workdir/Log.txt" "$out/Log.txt" 2>/dev/null || true

frames=$(awk -v a="$measure_from" -v b="$measure_to" '$1 >= a && $1 <= b' "$presents")
echo "program:                $program ($mode)"
echo "display:                Xvfb $display 1920x1080x24 + openbox, SDL_AUDIODRIVER=$SDL_AUDIODRIVER"
awk -v s="$start_time" -v f="$first_present" 'BEGIN {printf "start to first frame:   %.0f ms\n", (f - s) * 1000}'
awk -v t="$((ticks_to - ticks_from))" -v hz="$ticks_per_second" -v a="$measure_from" -v b="$measure_to" \
  'BEGIN {printf "CPU while idle:         %.1f%% of one core over %.1f s\n", 100 * t / hz / (b - a), b - a}'
echo "$frames" | awk 'NR > 1 {print ($1 - prev) * 1000} {prev = $1}' | sort -n | awk '
  {v[NR] = $1; sum += $1}
  END {
    if (NR == 0) {print "frames:                 none presented while measuring"; exit}
    p = int(0.99 * NR + 0.5); if (p < 1) p = 1; if (p > NR) p = NR
    late = 0; for (i = 1; i <= NR; i++) if (v[i] > 49) late++
    printf "frame length:           median %.2f ms, p99 %.2f ms, max %.2f ms (goal 48; %d frames, %d over 49 ms)\n",
      v[int((NR + 1) / 2)], v[p], v[NR], NR, late
  }'
echo "peak memory (VmHWM):    $((peak_kb / 1024)) MiB ($peak_kb kB)"
awk -v a="$close_from" -v b="$close_to" -v s="$status" \
  'BEGIN {printf "close to exit:          %.0f ms, exit status %d\n", (b - a) * 1000, s}'
echo "screenshot:             $out/shot.png"
