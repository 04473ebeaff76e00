#!/usr/bin/env bash
# An update pass over 200 copies of a raw eBay page served at 50 ms a page, beside urlwatch
# reading the same pages with lxml in the same run. Prints each program's wall time and CPU
# time per item. Installs urlwatch (Debian's package) when it is missing.
#   bash bench/compare-urlwatch.sh [PAGE]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
page="${1:-$root/../shared/fixtures/sites/ebay-buynow-raw-full.html}"
items=200
delay_ms=50
"$root/tools/install-deps.sh" $(cat "$root/tools/packages.txt") urlwatch
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j2 --target bench_pageserver bench_realpass bench_fields >/dev/null

work="$(mktemp -d)"
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
"$root/build/bench/bench_pageserver" "$page" "$delay_ms" >"$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port="$(head -1 "$work/port")"

"$root/build/bench/bench_fields" "$page"
"$root/build/bench/bench_realpass" "$port" "$items" "$delay_ms"

# urlwatch: one job per item, its pages read with lxml through the same selectors.
for i in $(seq 0 $((items - 1))); do
    cat >>"$work/urls.yaml" <<JOB
name: item $i
url: http://127.0.0.1:$port/itm/$((100000000 + i))
filter:
  - css: h1.x-item-title__mainTitle span.ux-textspans--BOLD, .x-price-primary, .ux-timer__time-left
---
JOB
done
printf 'display:\n  new: false\n  error: true\n  unchanged: false\nreport:\n  stdout:\n    enabled: false\n' >"$work/urlwatch.yaml"
touch "$work/hooks.py"
TIMEFORMAT='%R %U %S'
{ time urlwatch --urls "$work/urls.yaml" --config "$work/urlwatch.yaml" --hooks "$work/hooks.py" \
    --cache "$work/cache.db" >"$work/urlwatch.out" 2>&1; } 2>"$work/urlwatch.time"
if ! read -r real user sys <"$work/urlwatch.time" || grep -qi error "$work/urlwatch.out"; then
    echo "urlwatch failed:" >&2
    head -20 "$work/urlwatch.out" >&2
    exit 1
fi
awk -v r="$real" -v u="$user" -v s="$sys" -v n="$items" -v d="$delay_ms" 'BEGIN {
    limit = int((n + 5) / 6) * d / 1000
    printf "urlwatch pass %.3f s  ratio to the six-connection limit (%.2f s) %.2f  CPU %.2f ms per item (whole process)\n",
           r, limit, r / limit, (u + s) * 1000 / n }'
