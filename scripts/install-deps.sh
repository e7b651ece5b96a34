#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the program need.
# Runs non-interactively as root (or through sudo when available).
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build ccache pkg-config
  # Qt 6
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  # Qt's own dialogs and buttons in Portuguese
  qt6-translations-l10n
  # Firebird: client library and headers, embedded engine, tools, server
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  # libraries
  libxlsxwriter-dev zlib1g-dev libzint-dev libsodium-dev libarchive-dev
  # receipt font
  fonts-liberation
  # tests and looking at output: PDF text, barcode decoding, spreadsheet contents, virtual display
  poppler-utils zbar-tools unzip xvfb xauth
  # end-to-end scenarios: session and accessibility buses, their Python bindings,
  # key presses and screenshots on the virtual display, isql-fb (firebird3.0-utils above)
  dbus at-spi2-core python3-gi gir1.2-atspi-2.0 xdotool imagemagick
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
echo "Dependências instaladas."
