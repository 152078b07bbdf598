#!/usr/bin/env bash
# Installs everything the project needs to build and test on a fresh Debian 12
# machine (run as root): the Debian packages, then the pinned npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build ccache pkg-config git ca-certificates
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-tools-dev qt6-l10n-tools
  qt6-tools-dev-tools qt6-translations-l10n libxkbcommon-dev libgl-dev fonts-dejavu-core fonts-noto-color-emoji
  libhpdf-dev libboost-dev nlohmann-json3-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev poppler-utils xvfb xdotool x11-apps imagemagick chromium
  nodejs curl
)

export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm ships with Debian's nodejs only as a separate package; use it when the
# node on PATH came without one.
if ! command -v npm >/dev/null 2>&1; then
  $SUDO apt-get install -y -qq --no-install-recommends npm
fi

if [ ! -d node_modules/@commapp/sqlcipher-amalgamation ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
