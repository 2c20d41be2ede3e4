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

# A value that is no number, or one out of its range, is refused with its reason and the usage before any race
# runs: exit 2. A range too long to run is refused before a seed of it is listed. Each case: the reason expected
# on the error output, then the options. A value taken wrongly meets a track that is no track and stops there
# (exit 1) instead of running races.
# Every case is tried, each wrong one named.
failures=0
miss() { echo "FAIL: $*"; failures=$((failures + 1)); }
printf 'not a track\n' > "No Ring.trk"
bad() {
  reason=$1; shift
  timeout 60 "$stats" "$@" --tracks "$work/No Ring.trk" >"$work/out" 2>"$work/err"
  code=$?
  if [ $code -ne 2 ]; then miss "$* exits with $code: $(head -c 300 "$work/err")"; return; fi
  grep -qF -- "$reason" "$work/err" || miss "$* does not say '$reason': $(head -c 300 "$work/err")"
  grep -q "^usage: race_stats" "$work/err" || miss "$* prints no usage"
  if [ -s "$work/out" ]; then miss "$* ran races: $(head -3 "$work/out")"; fi
}
bad "--seeds takes at most 10000 seeds, not 1-18446744073709551615" --seeds 1-18446744073709551615
bad "--seeds takes at most 10000 seeds, not 1-99999999999" --seeds 1-99999999999
bad "--seeds takes at most 10000 seeds, not 5-10005" --seeds 5-10005
bad "--seeds takes whole numbers, or a range of two, not abc" --seeds abc
bad "--seeds takes whole numbers, or a range of two, not x-y" --seeds x-y
bad "--seeds takes whole numbers, or a range of two, not -5" --seeds -5
bad "--seeds takes whole numbers, or a range of two, not 1-2-3" --seeds 1-2-3
bad "--seeds takes whole numbers, or a range of two, not 1,2x" --seeds 1,2x
bad "--seeds takes whole numbers, or a range of two, not 1,18446744073709551616" --seeds 1,18446744073709551616
bad "--seeds takes a range from the lower seed to the higher, not 5-1" --seeds 5-1
bad "--cars takes whole numbers, not abc" --cars abc
bad "--cars takes whole numbers, not 10,-5" --cars 10,-5
bad "field size outside 1..40: 41" --cars 10,41
bad "field size outside 1..40: 99999999999" --cars 99999999999
bad "--laps takes whole numbers, not 1.5" --laps 1.5
bad "laps outside 1..100: 0" --laps 0
bad "--risk takes whole numbers, not 1,2,x,4,5,6" --risk 1,2,x,4,5,6
bad "--risk takes six values" --risk 1,2,3,4,5
bad "--risk takes six values" --risk 1,2,3,4,5,6,7
bad "top speed risk outside 0..25: 99" --risk 0,0,0,0,0,99
bad "cornering risk outside 0..25: 26" --risk 100,26,0,0,0,0
bad "risk outside 0..100: 101" --risk 101,0,0,0,0,0
bad "start allotment outside 1..100: 65556" --allotment 65556
bad "start allotment outside 1..100: 101" --allotment 101
bad "start allotment outside 1..100: 0" --allotment 0
bad "--allotment takes whole numbers, not -5" --allotment -5
bad "pit replenishment outside 0..100: 65536" --replenishment 65536
bad "pit replenishment outside 0..100: 101" --replenishment 101
bad "minimum pit duration outside 1..10: 40000" --min-pit 40000
bad "minimum pit duration outside 1..10: 11" --min-pit 11
bad "minimum pit duration outside 1..10: 0" --min-pit 0
bad "--min-pit takes one whole number, not 2,3" --min-pit 2,3
bad "name length outside 0..64: 2147483647" --names 2147483647
bad "name length outside 0..64: 65" --names 65
bad "--names takes whole numbers, not 99999999999999999999" --names 99999999999999999999
# A number is digits alone: anything before or after it is refused alike, a comma included.
bad "--allotment takes whole numbers, not 5," --allotment 5,
bad "--allotment takes whole numbers, not ,5" --allotment ,5
bad "--allotment takes whole numbers, not  5" --allotment " 5"
bad "--allotment takes whole numbers, not 5 " --allotment "5 "
bad "--allotment takes whole numbers, not +5" --allotment +5
bad "--min-pit takes whole numbers, not 2,,3" --min-pit 2,,3
bad "--cars takes whole numbers, not 10,20," --cars 10,20,
bad "--seeds takes whole numbers, or a range of two, not ,1,2" --seeds ,1,2
bad "--seeds takes whole numbers, or a range of two, not 1,2," --seeds 1,2,
bad "--seeds takes whole numbers, or a range of two, not 1,,2" --seeds 1,,2
bad "--seeds takes whole numbers, or a range of two, not ," --seeds ,
bad "--seeds takes whole numbers, or a range of two, not 1-3," --seeds 1-3,

# The largest and the smallest values each option takes run: both ends of a range of 10000 seeds, the highest
# risks, the longest allotment and replenishment, pit stops and names, the shortest of each. A track that is no
# track stops the run after the options were taken (exit 1).
for opts in "--seeds 18446744073709541616-18446744073709551615" "--seeds 0-9999" "--risk 100,25,25,25,25,25" \
            "--allotment 100 --replenishment 100 --min-pit 10 --names 64" \
            "--allotment 1 --replenishment 0 --min-pit 1 --names 0"; do
  # shellcheck disable=SC2086
  timeout 60 "$stats" $opts --tracks "$work/No Ring.trk" --cars 40 --laps 100 >/dev/null 2>"$work/err"
  code=$?
  [ $code -eq 1 ] || miss "$opts exits with $code: $(head -c 300 "$work/err")"
done
[ $failures -eq 0 ] || fail "$failures options taken wrongly"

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
echo "race_stats says how it is used, refuses a bad value and reports a refused file"
