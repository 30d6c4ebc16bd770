#!/usr/bin/env bash
# Unpacks Debian's GeographicLib source package into DIR for the WebAssembly build, once: a DIR
# that already holds it is left alone. The deb-src index lives in a scratch directory of its own,
# built from the system's mirrors, so the system's apt setup and lists stay untouched; root is not
# needed. Usage: scripts/geographiclib_source.sh DIR
set -euo pipefail

dest=${1:?usage: $0 DIR}
[ -f "$dest/include/GeographicLib/Config.h.in" ] && exit 0

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/lists/partial" "$scratch/cache/archives/partial" "$scratch/parts" \
         "$scratch/unpack"

# The same mirrors and keys as the system's binary packages, as source entries.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    > "$scratch/deb-src.sources"
  list="$scratch/deb-src.sources"
else
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list > "$scratch/deb-src.list"
  list="$scratch/deb-src.list"
fi

apt_private=(-o "Dir::Etc::SourceList=$list" -o "Dir::Etc::SourceParts=$scratch/parts"
             -o "Dir::State::Lists=$scratch/lists" -o "Dir::Cache=$scratch/cache")
# As root apt would hand the download to its sandbox user, who cannot enter the private scratch
# directory, and fall back to root with a warning; it downloads as root straight away instead.
[ "$(id -u)" = 0 ] && apt_private+=(-o "APT::Sandbox::User=root")
apt-get "${apt_private[@]}" update -qq
(cd "$scratch/unpack" && apt-get "${apt_private[@]}" source -qq geographiclib)

# Moved into place only once complete, so that an interrupted fetch is simply repeated.
mkdir -p "$(dirname "$dest")"
mv -T "$scratch"/unpack/geographiclib-*/ "$dest"
