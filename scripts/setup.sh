#!/usr/bin/env bash
# Installs the Debian packages reravi needs to build, run and be tested, when any is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config lld time
    qt6-base-dev qt6-base-dev-tools libgl-dev libqt6sql6-sqlite qt6-translations-l10n
    libsqlite3-dev sqlite3 qt6-charts-dev libqt6opengl6-dev libfluidsynth-dev timgm6mb-soundfont libxlsxwriter-dev python3-openpyxl
    fonts-noto-cjk clang-format
    xvfb xauth imagemagick poppler-utils
    dpkg-dev desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
