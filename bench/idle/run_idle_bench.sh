#!/usr/bin/env bash
# CPU and wakeups of the game after start-up, under an Xvfb and openbox of
# its own, each over SECONDS: at rest with the music switched off, with the
# clock running and the music off, and with the title music playing; then
# the bare Qt window at rest and repainting a clock-sized rectangle every
# 50 ms (with X shared memory, Qt's default and the game's, and without),
# which is what any Qt program pays for a clock like the game's.
#
#   bench/idle/run_idle_bench.sh [-s SECONDS] [SOUNDFONT]
#
# The game runs from a copy of its program folder in a temp dir, with HOME
# and the XDG folders there too; SDL_AUDIODRIVER defaults to dummy.
set -euo pipefail
cd "$(dirname "$0")/../.."

secs=10
if [[ "${1:-}" == "-s" ]]; then
  secs=$2
  shift 2
fi
font=${1:-/usr/share/sounds/sf2/default-GM.sf2}

cmake --build build --target kovarine bench_bare_window kov_data >/dev/null
bin=$PWD/build/bin
source bench/temp_x_session.sh
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done

printf '[Mode]\nSoundStyle=1\n[Music]\nSoundFont=%s\n' "$(realpath "$font")" >"$game/sounds/kov_snds.ini"

# CPU time (ns) and context switches of every thread of process $1.
sample() {
  local ns=0 switches=0 task
  for task in /proc/"$1"/task/*; do
    ns=$((ns + $(cut -d' ' -f1 "$task/schedstat")))
    switches=$((switches + $(awk '/ctxt_switches/ { n += $2 } END { print n }' "$task/status")))
  done
  echo "$ns $switches"
}

measure() {
  local label=$1 pid=$2 ns0 sw0 ns1 sw1
  read -r ns0 sw0 < <(sample "$pid")
  sleep "$secs"
  read -r ns1 sw1 < <(sample "$pid")
  awk -v l="$label" -v a="$ns0" -v b="$ns1" -v c="$sw0" -v d="$sw1" -v s="$secs" \
    'BEGIN { printf "  %-34s CPU %.2f %% of a core, %.1f wakeups/s\n", l, (b - a) / 1e7 / s, (d - c) / s }'
}

# Starts a program to measure; its id goes into pid.
launch() {
  "$@" &
  pid=$!
  pids+=("$pid")
}

echo "SoundFont: $font, ${secs} s each"
launch "$game/kovarine"
wid=$(window_of "$pid")
sleep 3
measure "game, title music playing" "$pid"
# The Sound menu's music item, by its mnemonics.
xdotool windowactivate --sync "$wid" key alt+s && sleep 0.3 && xdotool key m
sleep 2
measure "game at rest, music off" "$pid"
xdotool windowactivate --sync "$wid" key F2
# Past the start's cue and the second of silence before the device sleeps.
sleep 2
measure "game, clock running, music off" "$pid"
kill "$pid" && wait "$pid" 2>/dev/null || true

launch "$bin/bench_bare_window"
window_of "$pid" >/dev/null
sleep 2
measure "bare Qt window at rest" "$pid"
kill "$pid" && wait "$pid" 2>/dev/null || true
# Qt's default (and the game's), and without X shared memory.
for shm in on off; do
  if [[ $shm == on ]]; then
    launch "$bin/bench_bare_window" --clock
  else
    QT_XCB_NO_MITSHM=1 launch "$bin/bench_bare_window" --clock
  fi
  window_of "$pid" >/dev/null
  sleep 2
  measure "bare Qt window, clock, shm $shm" "$pid"
  kill "$pid" && wait "$pid" 2>/dev/null || true
done
