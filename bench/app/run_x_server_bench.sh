#!/usr/bin/env bash
# What the X server and the game spend on the play screen, with X shared
# memory and through the socket: per tick of the running clock (a small
# rectangle every 50 ms) and per large repaint (a click on the level button,
# which draws and shows a whole new board). Each under an Xvfb of its own,
# at QT_SCALE_FACTOR 2 unless SCALE says otherwise; CPU is read from
# /proc/<pid>/schedstat (the time on the CPU in nanoseconds, the same count
# as utime + stime in /proc/<pid>/stat without its 10 ms grain).
#
#   bench/app/run_x_server_bench.sh [-s SECONDS] [-n CLICKS]
set -euo pipefail
cd "$(dirname "$0")/../.."

secs=10
clicks=40
while getopts s:n: opt; do
  case $opt in
    s) secs=$OPTARG ;;
    n) clicks=$OPTARG ;;
    *) exit 2 ;;
  esac
done
scale=${SCALE:-2}

cmake --build build --target kovarine kov_data >/dev/null
bin=$PWD/build/bin
source bench/temp_x_session.sh
xserver=${pids[0]}
printf '[Mode]\nSoundStyle=0\n' >"$game/sounds/kov_snds.ini"

# CPU time (ns) of every thread of process $1.
cpu_ns() {
  local ns=0 task
  for task in /proc/"$1"/task/*; do
    ns=$((ns + $(cut -d' ' -f1 "$task/schedstat")))
  done
  echo "$ns"
}

# Runs "$@" and prints the X server's and the game's CPU (ns) meanwhile.
cpu_during() {
  local x0 g0
  x0=$(cpu_ns "$xserver")
  g0=$(cpu_ns "$pid")
  "$@"
  echo "$(($(cpu_ns "$xserver") - x0)) $(($(cpu_ns "$pid") - g0))"
}

# Moves the pointer to (x, y) of the play screen's layout in window $1: the
# screen fills the window below its menu bar.
point_at() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2 * scale)) $((Y + HEIGHT - (434 - $3) * scale))
}

printf '%-8s %14s %14s %16s %16s\n' "X shm" "server/tick" "game/tick" "server/repaint" "game/repaint"
for shm in on off; do
  if [[ $shm == on ]]; then
    # The game turns shared memory off unless told "0".
    QT_SCALE_FACTOR=$scale QT_XCB_NO_MITSHM=0 "$game/kovarine" &
  else
    QT_SCALE_FACTOR=$scale QT_XCB_NO_MITSHM=1 "$game/kovarine" &
  fi
  pid=$!
  pids+=("$pid")
  wid=$(window_of "$pid")
  sleep 2

  # The level button, clicked while idle: each click lays and shows a new board.
  point_at "$wid" 500 290
  sleep 0.5
  read -r xidle gidle < <(cpu_during sleep "$(awk -v n="$clicks" 'BEGIN { print n * 0.15 }')")
  read -r xrep grep_ < <(cpu_during xdotool click --repeat "$clicks" --delay 150 1)

  # A click in the middle of the board starts the game and its clock.
  point_at "$wid" 220 217
  xdotool click 1
  sleep 1
  read -r xtick gtick < <(cpu_during sleep "$secs")
  nticks=$((secs * 20))

  awk -v s="$shm" -v xt="$xtick" -v gt="$gtick" -v nt="$nticks" -v xr="$xrep" -v gr="$grep_" \
    -v xi="$xidle" -v gi="$gidle" -v n="$clicks" \
    'BEGIN { printf "%-8s %11.1f us %11.1f us %13.1f us %13.1f us\n", s, xt / nt / 1e3, gt / nt / 1e3,
             (xr - xi) / n / 1e3, (gr - gi) / n / 1e3 }'
  kill "$pid" && wait "$pid" 2>/dev/null || true
done
