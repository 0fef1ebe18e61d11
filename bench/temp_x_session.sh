# Sourced by the bench scripts: a temp folder that is HOME and the XDG
# folders, a copy of the game's program folder in it ($game), and an Xvfb
# of its own on DISPLAY. Every process whose id goes into pids is ended on
# exit, the last started first, and the temp folder removed. Expects $bin.
tmp=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/.local/share XDG_CONFIG_HOME=$tmp/home/.config
export XDG_CACHE_HOME=$tmp/home/.cache XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset QT_QPA_PLATFORM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do
  [[ -s "$tmp/display" ]] && break
  sleep 0.05
done
export DISPLAY=:$(head -n1 "$tmp/display")

game=$tmp/game
mkdir -p "$game"
cp "$bin/kovarine" "$game/"
cp -r "$bin/pics" "$bin/sounds" "$game/"

# The first visible window of process $1, waited for up to 5 s; empty if none.
window_of() {
  local wid=
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1) && [[ -n "$wid" ]] && break
    sleep 0.05
  done
  echo "$wid"
}
