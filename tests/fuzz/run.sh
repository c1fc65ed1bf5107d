#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on
# the whole program) and runs each for SECONDS seconds from its seed corpus, several at once.
#
#   bash tests/fuzz/run.sh [-j JOBS] [SECONDS] [TARGET...]
#
# SECONDS defaults to 600, JOBS (targets running at once) to 5, TARGET to every fuzz_*.cpp
# here. The build goes to $FUZZ_BUILD_DIR (build-fuzz); FUZZ_SKIP_BUILD=1 runs the targets as
# they were last built. The logs, the grown corpora and any
# crash, leak or timeout inputs go to a new folder under the build folder, named on the first
# line of output. Each run is one process: fuzzing stops at the first finding, and the input
# is kept as <target>/crash-*, leak-*, timeout-* or oom-*. Reproduce one with
#   build-fuzz/tests/<target> <input>
# Needs clang and its libFuzzer runtime (Debian: clang, libclang-rt-14-dev).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
build_dir="${FUZZ_BUILD_DIR:-$source_dir/build-fuzz}"

jobs=5
if [ "${1:-}" = "-j" ]; then
    jobs="$2"
    shift 2
fi
seconds="${1:-600}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in "$here"/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
for target in "${targets[@]}"; do
    [ -f "$here/$target.cpp" ] || { echo "run.sh: no fuzz target $target (tests/fuzz/$target.cpp)" >&2; exit 2; }
done

command -v clang++ >/dev/null || { echo "run.sh: clang++ is missing (Debian: apt-get install clang)" >&2; exit 2; }
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>"$probe/err"; then
    echo "run.sh: clang cannot link a fuzzer (Debian: apt-get install libclang-rt-14-dev):" >&2
    cat "$probe/err" >&2
    exit 2
fi

if [ "${FUZZ_SKIP_BUILD:-0}" != 1 ]; then
    if [ ! -f "$build_dir/build.ninja" ]; then
        CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -G Ninja -DHONKAROO_FUZZ=ON \
            -DHONKAROO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
    fi
    cmake --build "$build_dir" -j 4 --target "${targets[@]}"
fi
for target in "${targets[@]}"; do
    [ -x "$build_dir/tests/$target" ] || { echo "run.sh: $build_dir/tests/$target is not built" >&2; exit 2; }
done

logs="$build_dir/fuzz-logs-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$logs"
echo "logs: $logs"

# A finding of UndefinedBehaviorSanitizer stops the run like a crash, so its input is kept.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

run_one() {
    local target="$1" dir="$logs/$1"
    mkdir -p "$dir/corpus"
    local seeds=()
    [ -d "$here/corpus/$target" ] && seeds=("$here/corpus/$target")
    local dict=()
    [ -f "$here/$target.dict" ] && dict=("-dict=$here/$target.dict")
    # The working folder is the target's own log folder: nothing a target writes lands elsewhere.
    (cd "$dir" && "$build_dir/tests/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$dir/" "${dict[@]}" corpus "${seeds[@]}" \
        >"$dir/log.txt" 2>&1) || true
}

running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_one "$target" &
    running=$((running + 1))
done
wait

summary() {
    local target="$1" dir="$logs/$1" log="$logs/$1/log.txt"
    local runs eps last cov ft corpus findings
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    eps="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
    last="$(grep -E '^#[0-9]+' "$log" | tail -1 || true)"
    cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
    ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
    corpus="$(find "$dir/corpus" -type f | wc -l)"
    findings="$(find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
        -o -name 'oom-*' \) | wc -l)"
    printf '%-20s runs %-10s exec/s %-6s cov %-6s ft %-6s corpus %-5s findings %s\n' \
        "$target" "${runs:-?}" "${eps:-?}" "${cov:-?}" "${ft:-?}" "$corpus" "$findings"
}
for target in "${targets[@]}"; do summary "$target"; done | tee "$logs/summary.txt"
