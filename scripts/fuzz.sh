#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build directory of their own and runs each of them
# for a while. Fails on any crash, sanitizer report, leak, or input that takes more than 1 s.
#
# Usage: scripts/fuzz.sh [-t SECONDS] [-j JOBS] [--build-only] [TARGET...]
#   -t SECONDS    run time of each target (default 30)
#   -j JOBS       targets run at the same time (default 1)
#   --build-only  build the targets, run nothing
#   TARGET        track_fuzz, cell_fuzz, options_fuzz, geofence_fuzz, site_file_fuzz
#                 (default: all)
# Environment: FUZZ_BUILD, the build directory (default build-fuzz); CXX, the clang to use.
#
# Each target's corpus lives in $FUZZ_BUILD/corpus/TARGET and grows from run to run; it starts
# from copies of fuzz/seeds/TARGET and, for track_fuzz, of the fixture tracks (tests/tracks/fixtures,
# tests/cli/fixtures, data/*.gpx). Findings go to $FUZZ_BUILD/artifacts/TARGET/, the fuzzer's
# output to $FUZZ_BUILD/logs/TARGET.log. A finding replays with $FUZZ_BUILD/fuzz/TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=30
jobs=1
build_only=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds="$2"; shift 2 ;;
    -j) jobs="$2"; shift 2 ;;
    --build-only) build_only=1; shift ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
all_targets=(track_fuzz cell_fuzz options_fuzz geofence_fuzz site_file_fuzz)
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  case " ${all_targets[*]} " in *" $t "*) ;; *) echo "fuzz.sh: no target $t" >&2; exit 2 ;; esac
done

build="${FUZZ_BUILD:-build-fuzz}"
mkdir -p "$build"
build=$(cd "$build" && pwd)
cxx="${CXX:-$(command -v clang++-14 || command -v clang++ || true)}"
if [ -z "$cxx" ]; then
  echo "fuzz.sh: clang++ not found (apt-get install clang libclang-rt-14-dev)" >&2
  exit 2
fi

# The whole tree carries the coverage instrumentation, so that the fuzzer sees into the libraries;
# only the fuzz targets link the fuzzer's main.
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="$sanitize -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_PROJECT_INCLUDE="$root/fuzz/enable_fuzz.cmake" \
  -DBUILD_TESTING=OFF -DSITEWALK_BENCH=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
[ "$build_only" = 1 ] && exit 0

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

seed() {
  local target="$1" corpus="$2"
  if [ "$target" = track_fuzz ]; then
    cp -n tests/tracks/fixtures/* tests/cli/fixtures/* data/*.gpx "$corpus"/
  fi
  if [ -d "fuzz/seeds/$target" ]; then cp -n "fuzz/seeds/$target"/* "$corpus"/; fi
}

run() {
  local target="$1"
  local corpus="$build/corpus/$target" artifacts="$build/artifacts/$target"
  local log="$build/logs/$target.log" scratch="$build/scratch/$target"
  mkdir -p "$corpus" "$artifacts" "$build/logs" "$scratch"
  seed "$target" "$corpus"
  local dict=()
  for d in fuzz/*/"$target.dict"; do [ -f "$d" ] && dict=("-dict=$root/$d"); done
  # From a scratch directory, so that nothing a fuzzed input names lands in the tree.
  if (cd "$scratch" && "$build/fuzz/$target" "$corpus" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=1 -artifact_prefix="$artifacts/" \
    -print_final_stats=1) >"$log" 2>&1; then
    echo "fuzz.sh: $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
      grep -o '[0-9]*$') runs in ${seconds} s, no finding"
  else
    echo "fuzz.sh: $target FAILED; the end of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}

failed=0
running=0
for t in "${targets[@]}"; do
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
