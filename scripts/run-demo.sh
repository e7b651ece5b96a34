#!/usr/bin/env bash
# Creates the demo shop's install root (once) and starts the program on it as
# the server machine, opening the database file with the embedded engine.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
export BALCORA_HOME=${BALCORA_HOME:-$HOME/.local/share/balcora-demo}
# The embedded engine's default lock folder belongs to root.
if [ "$(id -u)" -ne 0 ] && [ -z "${FIREBIRD_LOCK:-}" ]; then
  export FIREBIRD_LOCK="$BALCORA_HOME/tmp/firebird-lock"
  mkdir -p "$FIREBIRD_LOCK"
fi
if [ ! -f "$BALCORA_HOME/BALCORA.FDB" ]; then
  "$BUILD_DIR/tools/admin/balcora-admin" create-demo "$BALCORA_HOME"
fi
exec "$BUILD_DIR/src/app/balcora"
