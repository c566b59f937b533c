# Sourced by run_bench.sh when BENCH_BATTLE=1, after its idle measurement, with
# the game running (game_pid) and its helpers (now, cpu_ticks, alive) defined.
# The idle measurement leaves the hero on the square at row 31, column 25 of the
# town. He walks a tap a step back to row 30, column 22, where the street west
# of the ring hall ends against a house, and on to the dead end at row 24, column 21 (walls above, below and right), where the
# encounter roll wins one time in two, and stands still through the battle
# while its CPU is measured (BENCH_BATTLE_SECONDS), until his defeat ends the
# game. The battle is recognised on the screen: the right panel shows the
# assassins' names in white.

battle_seconds=${BENCH_BATTLE_SECONDS:-3}

# The game's 640x480 screen, scaled by the largest whole number, in the middle of
# run_bench.sh's 1920x1080 display.
scale=$(( 1920 / 640 < 1080 / 480 ? 1920 / 640 : 1080 / 480 ))
left=$(( (1920 - 640 * scale) / 2 ))
top=$(( (1080 - 480 * scale) / 2 ))
# White where the first name stands, (512,0)-(560,16) of the game's screen.
names_shown() {
  local white
  white=$(import -window root -crop "$((48 * scale))x$((16 * scale))+$((left + 512 * scale))+$top" +repage \
    -depth 8 txt:- 2>/dev/null | grep -ci '#FFFFFF' || true)
  [ "${white:-0}" -gt 0 ]
}
steps() {  # KEY COUNT: one step a tap
  for _ in $(seq "$2"); do xdotool key "$1"; sleep 0.3; done
}

steps Up 1
steps Left 3
steps Up 1
steps Left 4
steps Up 5
steps Right 3
battle_from=
for _ in $(seq 40); do
  if names_shown; then battle_from=$(now); break; fi
  sleep 0.25
done
if [ -n "$battle_from" ]; then
  sleep 0.3
  battle_cpu="$(cpu_over "$game_pid" "$battle_seconds")% of one core over $battle_seconds s"
  import -window root "$out/battle.png" 2>/dev/null || true
else
  battle_cpu="no battle seen within 10 s (see $out/no-battle.png)"
  import -window root "$out/no-battle.png" 2>/dev/null || true
fi
battle_report="CPU in a battle:        $battle_cpu (the hero standing still; $out/battle.png)"
# His defeat ends the game (exit status 1) within a few seconds.
for _ in $(seq 300); do alive || break; sleep 0.1; done
