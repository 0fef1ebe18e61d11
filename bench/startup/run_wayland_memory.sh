#!/usr/bin/env bash
# Resident memory of the game 2 s after its window maps, under X11 (Xvfb of
# its own) and as a native Wayland client, each the median of RUNS:
#   sway  headless, which draws title bars: the game's own choice, native
#         Wayland without Qt's title bar;
#   weston headless, which draws none, and no X server: native Wayland with
#         the game's own title bars, and again with Qt's instead
#         (QT_WAYLAND_DISABLE_WINDOWDECORATION=0, EGL loaded), for the
#         difference.
#
#   bench/startup/run_wayland_memory.sh [-n RUNS] [SOUNDFONT]
#
# The same SoundFont for all (the system's default-GM.sf2 unless given).
# The compositors run as the user nobody when this runs as root: they
# refuse root.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=5
if [[ "${1:-}" == "-n" ]]; then
  runs=$2
  shift 2
fi
font=$(realpath "${1:-/usr/share/sounds/sf2/default-GM.sf2}")

cmake --build build --target kovarine bench_map_timer kov_data >/dev/null
bin=$PWD/build/bin
source bench/temp_x_session.sh
printf '[Mode]\nSoundStyle=1\n[Music]\nSoundFont=%s\n' "$font" >"$game/sounds/kov_snds.ini"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
as_compositor=()
((EUID == 0)) && as_compositor=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
wl=$tmp/wl
mkdir -p "$wl/run" "$wl/home"
# The compositor's user must reach its folders inside the temp folder.
chmod 711 "$tmp"
((EUID == 0)) && chown -R nobody:nogroup "$wl"
chmod 700 "$wl/run"
printf 'output HEADLESS-1 resolution 1280x1024 scale 1\n' >"$wl/sway.conf"

# Starts the compositor ($1) and waits for its socket, left in $socket.
start_compositor() {
  local env=(env -i PATH="$PATH" HOME="$wl/home" XDG_RUNTIME_DIR="$wl/run")
  if [[ $1 == sway ]]; then
    "${as_compositor[@]}" "${env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
      SWAYSOCK="$wl/run/sway.sock" sway -c "$wl/sway.conf" >/dev/null 2>&1 &
  else
    "${as_compositor[@]}" "${env[@]}" weston --backend=headless-backend.so --socket=wayland-1 --idle-time=0 \
      >/dev/null 2>&1 &
  fi
  pids+=($!)
  socket=
  for _ in $(seq 200); do
    socket=$(find "$wl/run" -maxdepth 1 -type s -name 'wayland-*' | head -n1)
    [[ -n "$socket" ]] && break
    sleep 0.05
  done
  sleep 1
}

# The game's resident kB 2 s after its first buffer reaches the compositor,
# with the environment's assignments given ($@).
wayland_run() {
  local log=$tmp/wayland.log
  env -u DISPLAY WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=1 "$@" "$game/kovarine" 2>"$log" &
  local pid=$!
  for _ in $(seq 400); do
    grep -q 'wl_surface@[0-9]*\.commit' "$log" 2>/dev/null && break
    sleep 0.025
  done
  sleep 2
  awk '/VmRSS/ { print $2 }' "/proc/$pid/status"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

report() {
  printf '  %-34s %s MB\n' "$1" "$(median | awk '{ printf "%.1f", $1 / 1024 }')"
}

# One unmeasured run: the page cache and the trimmed SoundFont are ready.
bench_x=$bin/bench_map_timer
"$bench_x" 5000 "$game/kovarine" >/dev/null
echo "Resident memory 2 s after the map ($runs runs, SoundFont $font):"
for ((i = 0; i < runs; i++)); do "$bench_x" 2000 "$game/kovarine" | cut -d' ' -f2; done | report "X11 (Xvfb)"
for compositor in sway weston; do
  start_compositor "$compositor"
  for ((i = 0; i < runs; i++)); do wayland_run; done | report "native Wayland under $compositor"
  if [[ $compositor == weston ]]; then
    for ((i = 0; i < runs; i++)); do wayland_run QT_WAYLAND_DISABLE_WINDOWDECORATION=0; done |
      report "the same with Qt's title bar"
  fi
  kill "${pids[-1]}" && wait "${pids[-1]}" 2>/dev/null || true
  unset 'pids[-1]'
  rm -f "$wl/run/"*
done
