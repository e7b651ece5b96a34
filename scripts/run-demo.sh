#!/usr/bin/env bash
# Creates a demo install root (once) and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
export BALCORA_HOME=${BALCORA_HOME:-$HOME/.local/share/balcora-demo}
mkdir -p "$BALCORA_HOME"
[ -f "$BALCORA_HOME/BALCORA.FDB" ] || "$BUILD_DIR/tools/admin/balcora-admin" create-server "$BALCORA_HOME/BALCORA.FDB"
[ -f "$BALCORA_HOME/STANDALONE.FDB" ] || "$BUILD_DIR/tools/admin/balcora-admin" create-local "$BALCORA_HOME/STANDALONE.FDB"
exec "$BUILD_DIR/src/app/balcora"
