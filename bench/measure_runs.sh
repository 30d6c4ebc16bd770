#!/bin/sh
# Whole-process figures of `sitewalk run` on generated walks: CPU seconds (user + system) and peak
# resident memory, as /usr/bin/time -v reports them.
#
#   bench/measure_runs.sh BUILD_DIR [HOURS...]     (default hours: 1 24 72)
# SITEWALK=PROGRAM measures another build of the command on the same logs.
set -eu
build=${1:?usage: bench/measure_runs.sh BUILD_DIR [HOURS...]}
shift
[ $# -gt 0 ] || set -- 1 24 72
logs=$build/bench/logs
mkdir -p "$logs"
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
printf '%-6s %-5s %10s %12s\n' format hours cpu_s peak_MiB
for hours in "$@"; do
  for format in nmea gpx; do
    log=$logs/walk_${hours}h.$format
    [ -s "$log" ] || "$build/bench/make_track_log" "$format" "$hours" >"$log"
    /usr/bin/time -v "${SITEWALK:-$build/src/cli/sitewalk}" run --track "$log" --settings-dir "$settings" \
      >/dev/null 2>"$logs/time.txt"
    awk -v f="$format" -v h="$hours" '
      /User time/ { cpu += $NF } /System time/ { cpu += $NF }
      /Maximum resident/ { rss = $NF / 1024 }
      END { printf "%-6s %-5s %10.2f %12.1f\n", f, h, cpu, rss }' "$logs/time.txt"
  done
done
