#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
. "$top/scripts/common.sh"
"$top/scripts/check_layers.sh"
vt_install_packages
vt_build "$top"
cd "$top/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300
