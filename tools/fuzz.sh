#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a bounded time (seconds,
# default 600), two at a time. The seed corpora (fuzz/corpus and the tests' fixtures) are only
# read; new inputs go to build-fuzz/corpus, crashing inputs to build-fuzz/crashes. Prints each fuzzer's
# last status line (executions, coverage).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
"$root/tools/install-deps.sh" $(cat "$root/tools/packages.txt") clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGAVELRY_FUZZ=ON
targets=(fuzz_watchlist fuzz_parsepair fuzz_pagefields fuzz_sessions)
declare -A seeds=([fuzz_watchlist]=tests/data/watchlist [fuzz_parsepair]=fuzz/corpus/fuzz_parsepair
                  [fuzz_pagefields]=tests/data/sites [fuzz_sessions]=fuzz/corpus/fuzz_sessions)
cmake --build "$root/build-fuzz" -j2 --target "${targets[@]}"
mkdir -p "$root/build-fuzz/crashes"
run() {
    local name=$1
    mkdir -p "$root/build-fuzz/corpus/$name"
    ASAN_OPTIONS=detect_leaks=1 "$root/build-fuzz/fuzz/$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$root/build-fuzz/crashes/$name-" \
        "$root/build-fuzz/corpus/$name" "$root/${seeds[$name]}" > "$root/build-fuzz/$name.log" 2>&1 ||
        echo "$name: stopped with a finding, see build-fuzz/$name.log"
    echo "$name: $(grep -E '^#[0-9]+' "$root/build-fuzz/$name.log" | tail -1)"
}
run "${targets[0]}" & run "${targets[1]}" & wait
run "${targets[2]}" & run "${targets[3]}" & wait
