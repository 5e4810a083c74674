#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for the given number of seconds
# (one fuzzer at a time), starting from the seed corpus kept in the tree.
# Any crash, leak, hang or sanitizer report ends it with a non-zero status;
# the input that caused it is left in build/fuzz/artifacts/.
#   tests/fuzz/run.sh [seconds per target, default 60] [target ...]
# Targets: fill (vec, cvec, mat, cmat, svec on text), readers (getvec ...
# getsvec, skipcomm on file contents, from a file and from a pipe), console
# (the reporter, checkrange, prompt, waitkey, the display menus).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fill readers console)
CXX="${FUZZ_CXX:-clang++}"
out="$root/build/fuzz"
mkdir -p "$out/obj" "$out/artifacts"

flags=(-std=c++17 -g -O1 -fno-omit-frame-pointer -ffp-contract=off
       -fsanitize=address,undefined -fno-sanitize-recover=all
       -Wall -Wextra -Wpedantic -Werror -I"$root/lib" -I"$root/tests/fuzz")

echo "== building the fuzz targets with $CXX"
# The library with coverage for the fuzzer, two sources at a time.
find "$root/lib" -name '*.cpp' | sort | xargs -P 2 -I{} sh -c '
  src="$1"; shift
  obj="'"$out"'/obj/$(echo "$src" | sed "s|'"$root"'/||; s|/|_|g").o"
  exec "$@" -fsanitize=fuzzer-no-link -c "$src" -o "$obj"
' sh {} "$CXX" "${flags[@]}"
for t in "${targets[@]}"; do
  "$CXX" "${flags[@]}" -fsanitize=fuzzer "$root/tests/fuzz/${t}_fuzz.cpp" "$out"/obj/*.o \
    -pthread -o "$out/${t}_fuzz"
done

for t in "${targets[@]}"; do
  echo "== fuzzing $t for $seconds s"
  mkdir -p "$out/corpus/$t"
  # Paths are absolute: the targets work in a folder of their own.
  "$out/${t}_fuzz" "$out/corpus/$t" "$root/tests/fuzz/corpus/$t" \
    -max_total_time="$seconds" -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$out/artifacts/${t}-" -print_final_stats=1 2>"$out/$t.log" || {
    tail -n 60 "$out/$t.log"
    echo "fuzz target $t failed; the input is in $out/artifacts/"
    exit 1
  }
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' "$out/$t.log" || true
done
