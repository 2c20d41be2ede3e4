#!/bin/sh
# The generators answer --help with their usage and refuse what they do not know, writing nothing:
# "--help" used to be taken as the folder for 13 MB of pictures.
set -u
generate=$1
tracks=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

out=$(QT_QPA_PLATFORM=offscreen "$generate" --help) || fail "vt_generate --help exits with $?"
echo "$out" | grep -q "^usage: vt_generate" || fail "vt_generate --help prints no usage line"
QT_QPA_PLATFORM=offscreen "$generate" --bogus 2>/dev/null && fail "vt_generate takes --bogus"
QT_QPA_PLATFORM=offscreen "$generate" one two 2>/dev/null && fail "vt_generate takes two folders"
out=$(QT_QPA_PLATFORM=offscreen "$tracks" --help) || fail "vt_tracks --help exits with $?"
echo "$out" | grep -q "^usage: vt_tracks" || fail "vt_tracks --help prints no usage line"
QT_QPA_PLATFORM=offscreen "$tracks" --bogus designs 2>/dev/null && fail "vt_tracks takes --bogus"
[ -z "$(ls -A "$work")" ] || fail "files were written: $(ls -A "$work")"
echo "generators refuse unknown options"
