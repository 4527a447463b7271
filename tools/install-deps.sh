#!/bin/sh
# Installs every Debian 12 package the build, the tests, the benchmarks and
# the demo need. Safe to run again; it installs only what is missing.
set -e
PKGS="build-essential cmake ninja-build pkg-config git
  libtorrent-rasterbar-dev libboost-dev
  qt6-base-dev libqt6test6 libgl-dev qt6-translations-l10n
  libcurl4-openssl-dev
  libgtest-dev libgmock-dev googletest
  fonts-wqy-zenhei fonts-dejavu-core
  iproute2 util-linux python3
  libpugixml-dev libxml2-dev aria2 transmission-cli
  xvfb xcompmgr x11-utils imagemagick xdotool time"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
fi
