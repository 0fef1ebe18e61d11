#!/usr/bin/env bash
# Start-up of the game against a bare Qt window of its shape, under an Xvfb
# of its own: exec to the first mapped window, median over PAIRS pairs run
# alternately, and the resident memory of both 2 s after the map.
#
#   bench/startup/run_startup_bench.sh [-n PAIRS] [SOUNDFONT|off]...
#
# Each SOUNDFONT (a path) is one set of pairs with that SoundFont written
# into the game's kov_snds.ini; "off" is a set with sound off in the ini.
# Without any, the system's default-GM.sf2 is used. The system is never
# changed: the game runs from a copy of its program folder in a temp dir,
# with HOME and the XDG folders there too. SDL_AUDIODRIVER defaults to
# dummy, so no sound card is needed (set it to measure on a real one).
set -euo pipefail
cd "$(dirname "$0")/../.."

pairs=10
if [[ "${1:-}" == "-n" ]]; then
  pairs=$2
  shift 2
fi
(($# > 0)) || set -- /usr/share/sounds/sf2/default-GM.sf2

cmake --build build --target kovarine bench_bare_window bench_map_timer kov_data >/dev/null
bin=$PWD/build/bin
timer=$bin/bench_map_timer
source bench/temp_x_session.sh

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for font in "$@"; do
  if [[ "$font" == off ]]; then
    printf '[Mode]\nSoundStyle=0\n' >"$game/sounds/kov_snds.ini"
  else
    printf '[Mode]\nSoundStyle=1\n[Music]\nSoundFont=%s\n' "$(realpath "$font")" >"$game/sounds/kov_snds.ini"
  fi
  # One unmeasured run of each: the page cache holds both from here on, and
  # the game's first start, given time, leaves the trimmed SoundFont in its
  # cache folder, so the measured runs are second starts.
  "$timer" 0 "$bin/bench_bare_window" >/dev/null
  "$timer" 5000 "$game/kovarine" >/dev/null
  : >"$tmp/bare" && : >"$tmp/game_runs" && : >"$tmp/ratio"
  for ((i = 0; i < pairs; i++)); do
    if ((i % 2 == 0)); then
      read -r bare_ms bare_kb < <("$timer" 2000 "$bin/bench_bare_window")
      read -r game_ms game_kb < <("$timer" 2000 "$game/kovarine")
    else
      read -r game_ms game_kb < <("$timer" 2000 "$game/kovarine")
      read -r bare_ms bare_kb < <("$timer" 2000 "$bin/bench_bare_window")
    fi
    echo "$bare_ms $bare_kb" >>"$tmp/bare"
    echo "$game_ms $game_kb" >>"$tmp/game_runs"
    awk -v g="$game_ms" -v b="$bare_ms" 'BEGIN { print g / b }' >>"$tmp/ratio"
  done
  bare_ms=$(cut -d' ' -f1 "$tmp/bare" | median)
  game_ms=$(cut -d' ' -f1 "$tmp/game_runs" | median)
  bare_mb=$(cut -d' ' -f2 "$tmp/bare" | median | awk '{ printf "%.1f", $1 / 1024 }')
  game_mb=$(cut -d' ' -f2 "$tmp/game_runs" | median | awk '{ printf "%.1f", $1 / 1024 }')
  ratio=$(median <"$tmp/ratio")
  echo "SoundFont: $font ($pairs pairs)"
  printf '  exec to map:  bare %s ms, game %s ms, median ratio %.2f\n' "$bare_ms" "$game_ms" "$ratio"
  printf '  resident 2 s after the map:  bare %s MB, game %s MB, ratio %.2f\n' "$bare_mb" "$game_mb" \
    "$(awk -v g="$game_mb" -v b="$bare_mb" 'BEGIN { print g / b }')"
done
