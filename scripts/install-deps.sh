#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop checks need. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config python3 clang-format
    libsdl2-dev libsdl2-mixer-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libglm-dev
    librecast-dev libstb-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
    libepoxy-dev fonts-dejavu-core fonts-lato fonts-bebas-neue
    xvfb xauth libgl1-mesa-dri libglx-mesa0
    clang libclang-rt-dev
    python3 python3-matplotlib
    # Tooling only (scripts/tune), never linked into the game.
    python3-optuna python3-distributed
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
