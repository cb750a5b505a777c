#!/usr/bin/env bash
# Installs the Debian packages the build needs, when some are missing (sudo when not root),
# then configures and builds the Release tree in build/. Sourced by ./run and ./test.
set -euo pipefail

PACKAGES=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri libstb-dev
  libfreetype-dev libharfbuzz-dev fonts-noto-cjk libbullet-dev libcurl4-openssl-dev
  libcpp-httplib-dev libssl-dev openssl libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless xvfb xauth strace python3)

motodrum_install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# motodrum_build DIR BUILD_TYPE [extra cmake args...] [-- ninja targets...]
motodrum_build() {
  local dir=$1 type=$2
  shift 2
  local cmake_args=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do cmake_args+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift && targets=("$@")
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$MOTODRUM_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${cmake_args[@]}"
  fi
  cmake --build "$dir" --parallel "$(nproc)" -- "${targets[@]}"
}

MOTODRUM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export MOTODRUM_ROOT
