#!/usr/bin/env bash
# A main window under a real window manager (openbox on a virtual screen), as a player sizes and moves it: it
# starts maximized; Restore Down (a double-click on its title bar) brings it back with its whole frame in the work
# area (on a screen smaller than the window's least size: its least size, the frame at the area's top left); the
# player then drags it by its title bar and sizes it smaller, maximizes it and restores it again, and finds it where
# he left it. The window manager frames a window only once it is shown, so this is where a frame placed outside the
# screen shows: the test platform draws frames of its own.
#
# Every wait is on a condition, bounded at 60 s, so a busy machine only makes it slower. The program writes its
# placement's steps to its log ("vt.placement"), which tells when it has seen the restore and when its placement is
# done; a placement step after that would be a player's move taken back.
# Usage: restore_down.sh <program folder> velmora|tresca <width>x<height>   (exit 77: skipped, no virtual screen or
# window manager here)
set -u
program=$(cd "$1" && pwd)
name=$2
screen=$3
case $name in
  velmora) title="^Velmora 2007" ;;
  tresca) title="Track Builder" ;;
  *) echo "unknown program $name"; exit 2 ;;
esac
for tool in Xvfb openbox xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL ($name, $screen): $*"; [ -f "$work/log" ] && sed 's/^/  log: /' "$work/log"; exit 1; }
# Polls a command for up to 60 s.
until_true() {
  local end=$((SECONDS + 60))
  while ((SECONDS < end)); do "$@" && return 0; sleep 0.1; done
  return 1
}

Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
# Xvfb names its display once it takes connections, a whole line.
until_true grep -q '^[0-9][0-9]*$' "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display") QT_QPA_PLATFORM=xcb
until_true xprop -root >/dev/null 2>&1 || fail "the display :${DISPLAY#:} does not answer"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
until_true sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  fail "openbox did not start: $(cat "$work/openbox.log")"

# A program folder of the test's own: the small files copied (the agreement accepted), the large folders linked.
home=$work/home
mkdir -p "$home"
for f in "$program"/*; do
  case $f in
    *.ini | *.rst | *.crs | *.tms | *.rtf) cp "$f" "$home/" ;;
    *) [ -d "$f" ] && ln -s "$f" "$home/" ;;
  esac
done
[ -f "$home/VLM.ini" ] && sed -i '45s/.*/#TRUE#\r/' "$home/VLM.ini"

# The whole window on the screen, frame included, as "x y width height": the inside widened by the frame.
frame_of() {
  local geo ext
  geo=$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}
    /Width:/{w=$2}/Height:/{h=$2}END{print x, y, w, h}')
  ext=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  [ -n "$geo" ] && [ -n "$ext" ] || return 1
  set -- $geo $ext
  echo "$(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))"
}
extents() { xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,; }
maximized() { xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
normal_at() { ! maximized && [ "$(frame_of)" = "$1" ]; }
log_has() { [ "$(grep -c "$1" "$work/log")" -ge "${2:-1}" ]; }
# A double-click on the title bar, 30 px right of the frame's left edge (the title's own text, clear of the
# buttons). Under load the window manager can take the two clicks for two single ones: then it is clicked again,
# once the window manager has shown that nothing changed.
double_click_title() {
  local x=$1 y=$2 was
  maximized && was=yes || was=no
  for _ in 1 2 3; do
    xdotool mousemove "$x" "$y" click --repeat 2 --delay 60 1
    local end=$((SECONDS + 10))
    while ((SECONDS < end)); do
      { maximized && [ $was = no ]; } || { ! maximized && [ $was = yes ]; } && return 0
      sleep 0.1
    done
  done
  return 1
}

area=
read_area() { area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | cut -d, -f1-4 | tr -d ,); [ -n "$area" ]; }
until_true read_area || fail "openbox set no work area"
QT_LOGGING_RULES="vt.placement=true" QT_MESSAGE_PATTERN="%{time process} %{category}: %{message}" VELMORA_HOME=$home TRESCA_HOME=$home "$program/$name" >"$work/log" 2>&1 &
pids+=($!)
id=
find_window() { id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1); [ -n "$id" ]; }
until_true find_window || fail "showed no window titled \"$title\""
until_true maximized || fail "did not start maximized"
until_true frame_of >/dev/null || fail "was not framed"

# Restore Down: the whole frame in the work area, or the least size at its top left where it cannot fit.
set -- $(extents)
top=$3
double_click_title 400 $((top / 2)) || fail "a double-click on the title bar did not restore the window"
until_true log_has "state normal" || fail "never saw itself restored"
until_true log_has " placed \| stopped " || fail "its placement never ended"
log_has " stopped " && fail "its placement gave up"
set -- $area
least_w=0 least_h=0
read -r least_w least_h < <(xprop -id "$id" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')
read -r l r t b < <(extents)
want="$1 $2 $(($3 > least_w + l + r ? $3 : least_w + l + r)) $(($4 > least_h + t + b ? $4 : least_h + t + b))"
until_true normal_at "$want" || fail "restored to $(frame_of), not $want (work area $area)"

# The player drags the window by its title bar, and the place he gives it is kept.
set -- $(frame_of)
from_x=$(($1 + 300)) from_y=$(($2 + top / 2))
# The pointer moves at a hand's pace: the window manager follows the motion it sees while the button is down.
xdotool mousemove $from_x $from_y mousedown 1 sleep 0.2 mousemove $((from_x + 10)) $((from_y + 5)) sleep 0.2 \
  mousemove $((from_x + 60)) $((from_y + 40)) sleep 0.2 mouseup 1
moved="$(($1 + 60)) $(($2 + 40)) $3 $4"
until_true normal_at "$moved" || fail "dragged by 60,40 from $1,$2 it went to $(frame_of), not $moved"

# He sizes it smaller than it was (as far as its least size lets him).
set -- $(frame_of)
inside_w=$(($3 - l - r)) inside_h=$(($4 - t - b))
new_w=$((inside_w - 120 > least_w ? inside_w - 120 : least_w))
new_h=$((inside_h - 150 > least_h ? inside_h - 150 : least_h))
xdotool windowsize "$id" $new_w $new_h
sized="$1 $2 $((new_w + l + r)) $((new_h + t + b))"
until_true normal_at "$sized" || fail "sized to ${new_w}x$new_h it became $(frame_of), not $sized"

# Maximized and restored again, it comes back to the same place and size.
double_click_title $(($1 + 300)) $(($2 + top / 2)) || fail "a double-click on the title bar did not maximize it"
until_true maximized || fail "did not maximize"
set -- $(extents)
double_click_title 400 $(($3 / 2)) || fail "a double-click on the title bar did not restore it the second time"
until_true normal_at "$sized" || fail "restored the second time to $(frame_of), not $sized"

# The program has seen the second restore (its events come in order): it never placed the window after its
# placement was done, so the player's moves were never taken back.
until_true log_has "state normal" 2 || fail "never saw itself restored the second time"
sed -n '/ placed /,$p' "$work/log" | grep -q " placing " && fail "placed the window again after the player moved it"
normal_at "$sized" || fail "left the player's place: $(frame_of), not $sized"
echo "restored in the work area ($area), then kept where the player dragged and sized it: $sized"
