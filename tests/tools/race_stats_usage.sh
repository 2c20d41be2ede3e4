#!/bin/sh
# race_stats answers --help with its usage, refuses what it does not know with its usage, and reports a refused
# track or car file by name with a non-zero exit: a refused file used to stop it on a message box it has no
# application for (exit 134).
set -u
stats=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

out=$("$stats" --help) || fail "--help exits with $?"
echo "$out" | grep -q "^usage: race_stats" || fail "--help prints no usage line"
"$stats" --bogus >/dev/null 2>"$work/err"
code=$?
[ $code -eq 2 ] || fail "--bogus exits with $code"
grep -q "unknown option --bogus" "$work/err" || fail "--bogus is not named: $(cat "$work/err")"
grep -q "^usage: race_stats" "$work/err" || fail "--bogus prints no usage"
"$stats" --cars 10 --weather maybe >/dev/null 2>&1 && fail "--weather takes maybe"

# A refused file: exit 1, the reason and the file's name on the error output, no window.
refused() {
  name=$1; shift
  "$stats" "$@" --seeds 1 --cars 2 --laps 1 >/dev/null 2>"$work/err"
  code=$?
  [ $code -eq 1 ] || fail "$* exits with $code: $(cat "$work/err")"
  grep -q "is missing or corrupt" "$work/err" || fail "$* gives no reason: $(cat "$work/err")"
  grep -qF "$name" "$work/err" || fail "$* does not name $name: $(cat "$work/err")"
  grep -q QWidget "$work/err" && fail "$* reaches for a window: $(cat "$work/err")"
}
printf 'not a track\n' > "Junk Ring.trk"
printf 'not a car file\n' > junk.crs
refused "Missing Ring.trk" --tracks "$work/Missing Ring.trk"
refused "Junk Ring.trk" --tracks "$work/Junk Ring.trk"
refused junk.crs --car-file "$work/junk.crs"
echo "race_stats says how it is used and reports a refused file"
