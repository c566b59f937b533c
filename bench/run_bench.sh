#!/usr/bin/env bash
# Runs the real SDL build of the game under a virtual X display of its own
# and prints what it costs: to start, to wait, and to stand idle in the town.
#
#   bench/run_bench.sh BUILD_DIR            the game, run in BUILD_DIR/game
#   bench/run_bench.sh BUILD_DIR --smoke    the device alone (BUILD_DIR/bench/sdl_smoke)
#
# Prints:
# - start to first frame, the game beside a bare SDL program that opens the
#   same full-screen window and presents once (BUILD_DIR/bench/bare_window),
#   in BENCH_STARTS interleaved starts each, and their ratio;
# - the CPU share of one core while the game waits for a key on the title and
#   after the intro, stands in a room (the bishop's) and waits for the answer
#   to the bishop's yes/no question;
# - the CPU while idle in the town, beside a bare program that only wakes at
#   every millisecond (BUILD_DIR/bench/clock_floor) measured over the same
#   stretch, and their ratio;
# - the median, 99th percentile and longest frame (present to present)
#   against 48 ms, peak memory (VmHWM), and how long a window close takes to
#   end the process.
# Leaves shot.png, Log.txt and the present times in BENCH_OUT (default
# BUILD_DIR/bench-out).
#
# The game is driven as a player would: the title and the intro are each left
# waiting for BENCH_WAIT_SECONDS and then passed with Return; Return is then
# tapped every 0.4 s for BENCH_KEY_SECONDS (the opening's walk to the church
# and the bishop's messages). In the bishop's room the hero stands, then
# walks into the bishop, whose question waits; "1" answers it. Down held for
# BENCH_WALK_SECONDS takes him out of the church into the ring hall below it,
# taps of Left out of its side into the town and on to the square below it,
# where nothing is pressed while BENCH_MEASURE_SECONDS are measured.
#
# The display is a free one that Xvfb picks itself, unless BENCH_DISPLAY names
# one; if that one is taken, the benchmark stops.
# Needs: Xvfb, openbox, xdotool, ImageMagick's import.
set -euo pipefail
bench_dir=$(cd "$(dirname "$0")" && pwd)

usage() { echo "usage: $0 BUILD_DIR [--smoke]" >&2; exit 2; }
[ $# -ge 1 ] || usage
build_dir=$(cd "$1" && pwd)
mode=game
[ "${2:-}" = --smoke ] && mode=smoke

key_seconds=${BENCH_KEY_SECONDS:-45}
walk_seconds=${BENCH_WALK_SECONDS:-4}
measure_seconds=${BENCH_MEASURE_SECONDS:-10}
wait_seconds=${BENCH_WAIT_SECONDS:-4}
starts=${BENCH_STARTS:-7}
out=${BENCH_OUT:-$build_dir/bench-out}
mkdir -p "$out"
out=$(cd "$out" && pwd)

for tool in Xvfb openbox xdotool import awk; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

bare_window=$build_dir/bench/bare_window
clock_floor=$build_dir/bench/clock_floor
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
  needed=("$program" "$bare_window" "$clock_floor")
else
  program=$build_dir/bench/sdl_smoke
  workdir=$out
  args=($((measure_seconds + 30)))
  needed=("$program" "$clock_floor")
fi
for file in "${needed[@]}"; do
  [ -f "$file" ] && [ -x "$file" ] || { echo "not built: $file" >&2; exit 1; }
done

xvfb_pid=
wm_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# An X server of our own: on a display Xvfb finds free, or on BENCH_DISPLAY
# if it is free. Keys sent to someone else's display would disturb their run.
display_file=$out/display.txt
rm -f "$display_file"
if [ -n "${BENCH_DISPLAY:-}" ]; then
  Xvfb "$BENCH_DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display=$BENCH_DISPLAY
else
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$out/xvfb.log" 2>&1 3>"$display_file" &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$display_file" ] && break; kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
  display=:$(head -n 1 "$display_file" 2>/dev/null)
fi
# Ours when Xvfb chose it, or when the lock of the display named holds our pid.
ours() {
  kill -0 "$xvfb_pid" 2>/dev/null || return 1
  [ -S "/tmp/.X11-unix/X${display#:}" ] || return 1
  [ -z "${BENCH_DISPLAY:-}" ] || [ "$(tr -dc 0-9 <"/tmp/.X${display#:}-lock" 2>/dev/null)" = "$xvfb_pid" ]
}
for _ in $(seq 50); do ours && break; kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
if ! ours; then
  echo "Xvfb did not start on ${BENCH_DISPLAY:-a free display} (taken?); see $out/xvfb.log" >&2
  exit 1
fi
export DISPLAY=$display
openbox >"$out/openbox.log" 2>&1 &
wm_pid=$!
sleep 1

now() { date +%s.%N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
ticks_per_second=$(getconf CLK_TCK)
alive() { kill -0 "$game_pid" 2>/dev/null; }
# CPU share of one core of process $1 over the next $2 seconds.
cpu_over() {
  local from to t0 t1
  from=$(now); t0=$(cpu_ticks "$1")
  sleep "$2"
  t1=$(cpu_ticks "$1"); to=$(now)
  awk -v t="$((t1 - t0))" -v hz="$ticks_per_second" -v a="$from" -v b="$to" 'BEGIN {printf "%.1f", 100 * t / hz / (b - a)}'
}

presents=$out/presents.txt
export VARNHOLT_PRESENT_LOG=$presents
# No sound card here: the silent driver still mixes and decodes the music.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Starts "$@" in $workdir as game_pid and waits for its first present;
# first_frame_ms is the time from the start to it.
launch() {
  rm -f "$presents"
  local start_time
  start_time=$(now)
  (cd "$workdir" && exec "$@" >"$out/stdout.txt" 2>"$out/stderr.txt") &
  game_pid=$!
  for _ in $(seq 2000); do [ -s "$presents" ] && break; alive || break; sleep 0.01; done
  [ -s "$presents" ] || { echo "no frame was presented by $1" >&2; exit 1; }
  first_frame_ms=$(awk -v s="$start_time" -v f="$(head -n 1 "$presents" | cut -d' ' -f1)" 'BEGIN {printf "%.0f", (f - s) * 1000}')
  launched_at=$start_time
}
stop() {
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
}
median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

if [ "$mode" = game ]; then
  bare_times=
  game_times=
  title_times=
  for _ in $(seq "$starts"); do
    launch "$bare_window"; bare_times="$bare_times $first_frame_ms"; stop; sleep 0.3
    launch "$program"; game_times="$game_times $first_frame_ms"
    # ... and the title's first present, after the title's own 214 ms of waits
    for _ in $(seq 300); do awk 'NF == 1 {found = 1} END {exit !found}' "$presents" && break; sleep 0.01; done
    title_times="$title_times $(awk -v s="$launched_at" 'NF == 1 {printf "%.0f", ($1 - s) * 1000; exit}' "$presents")"
    stop; sleep 0.3
  done
  bare_median=$(echo "$bare_times" | median)
  game_median=$(echo "$game_times" | median)
  title_median=$(echo "$title_times" | median)
fi

launch "$program" "${args[@]}"
first_present=$first_frame_ms
if [ "$mode" = game ]; then
  # The fade-in takes 2.5 s; then the title waits for a key.
  sleep 3
  title_cpu=$(cpu_over "$game_pid" "$wait_seconds")
  xdotool key Return
  # The fade-out, the loading and the typed intro take about 5 s.
  sleep 7
  intro_cpu=$(cpu_over "$game_pid" "$wait_seconds")
  xdotool key Return
  end=$(awk -v s="$(now)" -v d="$key_seconds" 'BEGIN {printf "%.3f", s + d}')
  while alive && awk -v n="$(now)" -v e="$end" 'BEGIN {exit !(n < e)}'; do
    xdotool key Return
    sleep 0.4
  done
  sleep 2
  room_cpu=$(cpu_over "$game_pid" "$wait_seconds")
  xdotool keydown Up; sleep 0.6; xdotool keyup Up
  sleep 1.5
  xdotool key Return
  sleep 1.5
  question_cpu=$(cpu_over "$game_pid" "$wait_seconds")
  xdotool key 1
  sleep 1
  # Down out of the church into the ring hall below it, then out of its left
  # side into the town, one step a tap.
  xdotool keydown Down; sleep "$walk_seconds"; xdotool keyup Down
  sleep 1
  for _ in $(seq 24); do xdotool key Left; sleep 0.3; done  # the street ends against a house
  # Back along it and one step down onto the square, a cell with no blocked
  # side: there a battle is least likely to start during the measurement.
  for key in Right Right Right Down; do xdotool key "$key"; sleep 0.3; done
fi
sleep 2
alive || { echo "the program ended before the measurement" >&2; exit 1; }

"$clock_floor" $((measure_seconds + 2)) &
floor_pid=$!
sleep 0.5
measure_from=$(now)
ticks_from=$(cpu_ticks "$game_pid")
floor_from=$(cpu_ticks "$floor_pid")
sleep "$measure_seconds"
ticks_to=$(cpu_ticks "$game_pid")
floor_to=$(cpu_ticks "$floor_pid")
measure_to=$(now)
wait "$floor_pid"
import -window root "$out/shot.png" 2>/dev/null || echo "(no screenshot)"
peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$game_pid/status")
# BENCH_BATTLE=1: on into the town and a battle (bench/battle_phase.sh), which the game's end follows.
battle_report=
if [ "${BENCH_BATTLE:-0}" = 1 ]; then . "$bench_dir/battle_phase.sh"; fi

# Close the window the way a player would; openbox turns Alt+F4 into a close request.
close_from=$(now)
if [ -z "$battle_report" ]; then xdotool key alt+F4; fi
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
frames=$(awk -v a="$measure_from" -v b="$measure_to" 'NF == 1 && $1 >= a && $1 <= b' "$presents")

echo "program:                $program ($mode)"
echo "display:                Xvfb $display 1920x1080x24 + openbox, SDL_AUDIODRIVER=$SDL_AUDIODRIVER"
if [ "$mode" = game ]; then
  awk -v g="$game_median" -v b="$bare_median" -v n="$starts" -v gt="$game_times" -v bt="$bare_times" 'BEGIN {
    printf "start to first frame:   median %d ms, bare window %d ms: %.2f times (%d starts each, interleaved)\n", g, b, g / b, n
    printf "                          game:%s; bare:%s\n", gt, bt }'
  echo "                        (the game's first frame is its window, shown black; the title's first present: median $title_median ms,$title_times)"
  echo "CPU while waiting:      title $title_cpu%, after the intro $intro_cpu%, in a room $room_cpu%, the yes/no question $question_cpu% (of one core, $wait_seconds s each)"
else
  echo "start to first frame:   $first_present ms"
fi
awk -v t="$((ticks_to - ticks_from))" -v f="$((floor_to - floor_from))" -v hz="$ticks_per_second" \
  -v a="$measure_from" -v b="$measure_to" 'BEGIN {
    game = 100 * t / hz / (b - a); floor = 100 * f / hz / (b - a)
    printf "CPU while idle:         %.1f%% of one core over %.1f s; 1000 wake-ups a second alone %.1f%%", game, b - a, floor
    if (f > 0) printf ": %.2f times\n", t / f; else printf "\n" }'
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
if [ -z "$battle_report" ]; then
  awk -v a="$close_from" -v b="$close_to" -v s="$status" \
    'BEGIN {printf "close to exit:          %.0f ms, exit status %d\n", (b - a) * 1000, s}'
else
  echo "close to exit:          not measured: the battle ended the game, exit status $status"
fi
echo "screenshot:             $out/shot.png"
if [ -n "$battle_report" ]; then echo "$battle_report"; fi
