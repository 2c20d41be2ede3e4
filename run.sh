#!/usr/bin/env bash
# Installs what is missing, builds, and starts Velmora (or Tresca with "./run.sh tresca").
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
. "$top/scripts/common.sh"
vt_install_packages
vt_build "$top"
program=velmora
if [ "${1:-}" = "tresca" ]; then program=tresca; shift; fi
exec "$top/build/program/$program" "$@"
