#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quarn need, when
# they are missing. Usage: scripts/install-deps.sh [extra package ...]
set -euo pipefail

packages=(
  cmake g++ make          # the build
  libgtest-dev libgmock-dev  # the test suite
  libspng-dev zlib1g-dev  # PNG in the quarn tool; zlib also inflates compressed ACE textures
  libjpeg62-turbo-dev     # JPEG reading in the quarn tool
  libstb-dev              # stb_image_write (the tool's TGA and BMP output), stb_image (the suite's PNG images)
  binutils                # nm, for the export-table check
  pybind11-dev python3-dev python3-numpy python3-pytest  # the Python module and its tests
  libsquish-dev           # a peer encoder of the benchmark (bench/, optional build)
  python3-pil             # the speed benchmark's reading peer (bench/, run as a black box)
  libpng-dev              # the PNG writer the benchmark compares the tool's with (bench/, optional)
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
