#!/usr/bin/env bash
# Installs what the WebAssembly build and the page's tests need and is missing (Debian packages, as
# root or through sudo), then fetches GeographicLib's source package into DEPS_DIR once.
# Usage: scripts/web_deps.sh [DEPS_DIR]   (default: build-web/deps)
set -euo pipefail
cd "$(dirname "$0")/.."
deps_dir=${1:-build-web/deps}

packages=(cmake make emscripten dpkg-dev libfmt-dev libglm-dev libgtest-dev libgmock-dev
          chromium fonts-dejavu-core)
# A node that is already there, Debian's or not, is kept as it is; one without npm gets Debian's.
if ! command -v node > /dev/null; then
  packages+=(nodejs npm)
elif ! command -v npm > /dev/null; then
  packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$package" 2> /dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  # Waits for another apt run to finish instead of failing on its lock.
  apt_get=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  "${apt_get[@]}" update -qq
  "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

scripts/geographiclib_source.sh "$deps_dir/geographiclib"
