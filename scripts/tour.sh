#!/usr/bin/env bash
# The tour: both programs started from a fresh program folder on a 1366x768 virtual screen, then every road
# the tests drive, with a photograph of each window and dialog met. Usage: scripts/tour.sh [folder]
# (default: tour-shots). "fit-report.txt" in the folder lists windows that do not fit the screen, texts cut, and
# words hard to read on what lies behind them (below 4.5:1, or 3:1 for disabled words).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/common.sh"
VT_PACKAGES="$VT_PACKAGES xvfb xdotool imagemagick"
vt_install_packages || exit 1
vt_build "$top" >/dev/null || exit 1

out=$(realpath -m "${1:-tour-shots}")
rm -rf "$out" && mkdir -p "$out"
# The server picks a display no other server holds and writes its number once it takes connections: a number
# picked here could be another screen's, whose server would then be clicked and photographed instead.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 1200); do
  [ -s "$displayfile" ] || ! kill -0 $xvfb 2>/dev/null && break
  sleep 0.1
done
display=$(head -n 1 "$displayfile")
if [ -z "$display" ]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=:$display
export QT_QPA_PLATFORM=xcb

shot() { import -window root "$out/$1.png"; }

# Waits for a window with this title and prints its id.
window() { xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1; }

# Clicks at a point given from a window's top-left corner.
click_in() {
  local id=$1 x=$2 y=$3
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + x)) $((Y + y)) click 1
  sleep 0.5
}

# 1. The real programs from a fresh program folder: the agreement, then each program's first window.
home=$(mktemp -d)
cp -r "$top/build/program/." "$home/"
VELMORA_HOME=$home TRESCA_HOME=$home "$home/velmora" >/dev/null 2>&1 &
velmora=$!
eula=$(window "End User License Agreement")
sleep 1
shot 00-velmora-agreement
eval "$(xdotool getwindowgeometry --shell "$eula")"
click_in "$eula" 20 $((HEIGHT - 43))   # "I AGREE to the terms"
shot 01-velmora-agreement-agreed
click_in "$eula" $((WIDTH - 70)) $((HEIGHT - 25))   # Accept
window "Velmora" >/dev/null
sleep 2
shot 02-velmora-start-screen
kill $velmora 2>/dev/null; wait $velmora 2>/dev/null
VELMORA_HOME=$home TRESCA_HOME=$home "$home/tresca" >/dev/null 2>&1 &
tresca=$!
window "Velmora Track Builder" >/dev/null
sleep 2
shot 03-tresca-start
kill $tresca 2>/dev/null; wait $tresca 2>/dev/null
rm -rf "$home"

# 2. Every road and window the tests drive, photographed by the tests' camera.
export VT_TOUR_DIR=$out
failed=0
run() {
  local binary=$1; shift
  echo "== $binary $*"
  (cd "$top/build/tests" && "./$binary" "$@" --gtest_brief=1) || failed=1
}
run test_velmora_roads
run test_velmora_online --gtest_filter='OnlineRace.*:OnlineTest.TwoProcesses'
run test_tresca_roads
run test_velmora_mainwindow
run test_velmora_setup --gtest_filter='-*ThreeRaceSeason*'
run test_velmora_raceview --gtest_filter='-*ScrollingReachesTheEdgesOfAHugePicture*'
run test_velmora_reports
run test_velmora_seasondisplay
run test_tresca_designer
run test_tresca_plotter

echo "Screenshots: $(ls "$out"/*.png | wc -l) in $out"
if [ -s "$out/fit-report.txt" ]; then
  echo "Windows that do not fit, cut their text or are hard to read (fit-report.txt):"
  sort -u "$out/fit-report.txt"
fi
exit $failed
