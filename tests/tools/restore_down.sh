#!/usr/bin/env bash
# Velmora's and Tresca's main windows under a real window manager (openbox on a 1366x768 virtual screen): each
# starts maximized, and Restore Down (a double-click on its title bar, as a player does) brings it back with its
# whole frame, title bar included, in the work area. The window manager frames a window only once it is shown, so
# this is where a frame placed outside the screen shows: the test platform draws frames of its own.
# Usage: restore_down.sh <program folder>   (exit 77: skipped, no virtual screen or window manager here)
set -u
program=$(cd "$1" && pwd)
for tool in Xvfb openbox xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Polls `check` (a command) for up to 60 s; a slow machine only waits longer.
until_true() { for _ in $(seq 600); do "$@" && return 0; sleep 0.1; done; return 1; }

Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
until_true test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display") QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
pids+=($!)
until_true sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"

# A program folder of the test's own: the small files copied (the agreement accepted), the large folders linked.
home=$work/home
mkdir -p "$home"
for f in "$program"/*; do
  case $f in
    *.ini | *.rst | *.crs | *.tms | *.rtf) cp "$f" "$home/" ;;
    *) [ -d "$f" ] && ln -s "$f" "$home/" ;;
  esac
done
sed -i '45s/.*/#TRUE#\r/' "$home/VLM.ini"

# The whole window on the screen, frame included, as "x y width height": the inside widened by the frame.
frame_of() {
  local geo ext
  geo=$(xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}
    /Width:/{w=$2}/Height:/{h=$2}END{print x, y, w, h}')
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  [ -n "$geo" ] && [ -n "$ext" ] || return 1
  set -- $geo $ext
  echo "$(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))"
}
maximized() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
restored_in_area() { ! maximized "$1" && [ "$(frame_of "$1")" = "$area" ]; }
area=$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | cut -d, -f1-4 | tr -d ,)

failures=0
check() {
  local name=$1 title=$2 id=
  VELMORA_HOME=$home TRESCA_HOME=$home "$program/$name" >"$work/$name.log" 2>&1 &
  local pid=$!
  pids+=($pid)
  find_window() { id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1); [ -n "$id" ]; }
  until_true find_window || fail "$name showed no window titled \"$title\""
  until_true maximized "$id" || fail "$name did not start maximized"
  until_true frame_of "$id" >/dev/null || fail "$name was not framed"
  # The title bar of the maximized window runs along the top of the screen.
  local top
  top=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | cut -d, -f3 | tr -d ' ')
  xdotool mousemove 400 $((top / 2)) click --repeat 2 --delay 80 1
  if until_true restored_in_area "$id"; then
    sleep 1  # and it stays there once the window manager's own restore is in
    restored_in_area "$id" || { echo "FAIL: $name left the work area again: $(frame_of "$id")"; failures=$((failures + 1)); }
  else
    echo "FAIL: $name restored to $(frame_of "$id") (maximized: $(maximized "$id" && echo yes || echo no)), work area $area"
    failures=$((failures + 1))
  fi
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
}
check velmora "^Velmora 2007"
check tresca "Track Builder"
[ $failures -eq 0 ] || exit 1
echo "both windows restored with their frames in the work area ($area)"
