#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian 12; quiet and idempotent.
set -euo pipefail
PKGS=(cmake ninja-build ccache g++ pkg-config git python3
      libgtest-dev libgmock-dev libbenchmark-dev
      libicu-dev zlib1g-dev libpixman-1-dev libfreetype-dev libharfbuzz-dev libfontconfig-dev
      libsdl2-dev libpng-dev libcairo2-dev
      fonts-wine fonts-liberation fonts-dejavu-core
      clang-14 clang-format libclang-rt-14-dev libfuzzer-14-dev libpugixml-dev libxml2-dev
      libspng-dev libstb-dev libdeflate-dev liblz4-dev
      xvfb xdotool x11-apps imagemagick)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
