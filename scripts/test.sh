#!/usr/bin/env bash
# Runs every test. Tests that need a Firebird server on 127.0.0.1 get one
# started here (and stopped afterwards).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}

work=$(mktemp -d /tmp/balcora-test.XXXXXX)
export FIREBIRD_LOCK="$work/lock"
mkdir -p "$FIREBIRD_LOCK"

server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    # A busy server may take its time; never let that hold up the run.
    for _ in $(seq 1 100); do
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

source scripts/firebird-test-server.sh
start_test_server "$work"

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
