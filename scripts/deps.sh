#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the studio need.
# Does nothing when all of them are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  lld  # the linker: several times faster on the large test programs
  libgtkmm-3.0-dev libwebkit2gtk-4.1-dev
  libsqlite3-dev libpcre2-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev
  libgif-dev  # GIF pictures
  libgspell-1-dev hunspell-en-us  # spell checking of text areas, and its English dictionary
  pngcheck libjpeg-turbo-progs libtiff-tools giflib-tools imagemagick  # picture checks in tests
  librsvg2-bin  # rsvg-convert draws the icon glyphs of the pictures (the seed check makes them again)
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxtst-dev  # the editor moves its rows on its X window; the tests of the real executable watch and drive it through the X server
  libxfixes-dev  # the tests read the pointer's cursor as the server shows it
  xvfb xauth x11-utils
  openbox  # a window manager on the test display, for the tests of what it puts around windows
  xdotool  # drives the real studio by hand on a display of its own, to look at its windows
  iproute2  # brings up the loopback of each test program's own network
  python3 python3-aiosmtpd libxml2-utils
  python3-gi gir1.2-webkit2-4.1  # pages laid out by WebKit in tests
  openjdk-17-jre-headless  # runs the page checker of the tests
  poppler-utils  # pdftotext reads the printer tests' pages
  libjs-jquery  # real JavaScript for the highlighting bench
  libx11-dev libxtst-dev  # the editor bench types through the display (XTest)
  libgtksourceview-4-dev  # only the comparison bench measures GtkSourceView; nothing else uses it
  libssl-dev openssl  # SHA-256 of downloads; the tests' own certificate authority
  default-jdk-headless  # keytool, jarsigner and jar for the signing tests
  tzdata        # the time-zone tests read the system's zone data
  sqlite3  # the project file tests read the files with the command-line tool
  nodejs  # the generated web app's scripts are checked with node --check (and the data folder seed's)
  icoutils  # icotool reads the icon files the ICO writer makes
  chromium  # the generated web app is installed and reloaded offline in headless Chromium
  fonts-liberation2  # the interface font: the layouts were drawn for Arial's widths
  fonts-symbola  # symbols the interface shows ("❓") that the other fonts lack
  fonts-firacode  # the code editor's font
  fonts-droid-fallback  # Japanese and Chinese glyphs for the interface in those languages
  wrk nginx-light  # bench only: scripts/http_bench.sh loads the development server and one nginx worker
)

# The page checker of the tests (a Java program shipped as an npm package), in the user's cache;
# without it that check is skipped.
VNU_DIR="${XDG_CACHE_HOME:-$HOME/.cache}/zentavo-studio/vnu"
if [ ! -f "$VNU_DIR/node_modules/vnu-jar/build/dist/vnu.jar" ] && command -v npm >/dev/null; then
  mkdir -p "$VNU_DIR"
  npm install --prefix "$VNU_DIR" --no-audit --no-fund --silent vnu-jar@26.9.27 ||
    echo "vnu-jar was not installed: the tests skip the page check"
fi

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
