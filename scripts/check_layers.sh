#!/usr/bin/env bash
# The rules and the engine run without windows: the lower folders of the game include nothing from a window
# folder, and the rules include nothing from the engine above them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
windows='velmora/(mainwindow|raceview|setup|racefiles|reports|season|seasondisplay|online)/'
bad=$(grep -rnE "#include \"$windows" velmora/data velmora/common velmora/tables velmora/engine || true)
bad+=$(grep -rnE '#include "velmora/engine/' velmora/data velmora/common velmora/tables || true)
bad+=$(grep -rnE '#include "velmora/tables/' velmora/data velmora/common || true)
if [ -n "$bad" ]; then
  echo "Layer check failed: these includes reach a higher layer:" >&2
  echo "$bad" >&2
  exit 1
fi
