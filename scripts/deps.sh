#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the studio need.
# Does nothing when all of them are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libgtkmm-3.0-dev libwebkit2gtk-4.1-dev
  libsqlite3-dev libpcre2-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils
  python3 python3-aiosmtpd libxml2-utils
  libjs-jquery  # real JavaScript for the highlighting bench
  libssl-dev openssl  # SHA-256 of downloads; the tests' own certificate authority
  sqlite3  # the project file tests read the files with the command-line tool
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
