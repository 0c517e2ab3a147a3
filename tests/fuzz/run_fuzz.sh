#!/bin/sh
# Runs every libFuzzer target of a build for a bounded time, each over a copy of its seeds in a
# temporary folder, so that neither the checkout nor the build folder is written. Fails on any
# crash, leak, hang or broken invariant, and then keeps the temporary folder with the failing
# input.
# A target fuzz_NAME takes its seeds from corpus/NAME/ and from BUILD_DIR/fuzz-seeds/NAME/ (seeds
# that the build writes), its dictionary from NAME.dict and further libFuzzer flags, one a line,
# from NAME.options, each when present.
# Usage: tests/fuzz/run_fuzz.sh BUILD_DIR SECONDS
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR SECONDS" >&2
    exit 2
fi
build_dir=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)

targets=$(find "$build_dir" -type f -name 'fuzz_*' -perm -u+x | sort)
if [ -z "$targets" ]; then
    echo "run_fuzz: no fuzz targets in $build_dir" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-fuzz.XXXXXX")
status=0
for target in $targets; do
    name=$(basename "$target")
    name=${name#fuzz_}
    mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
    for seeds in "$here/corpus/$name" "$build_dir/fuzz-seeds/$name"; do
        if [ -d "$seeds" ]; then
            cp "$seeds"/* "$work/$name/corpus/"
        fi
    done
    set -- -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$work/$name/artifacts/"
    if [ -f "$here/$name.dict" ]; then
        set -- "$@" -dict="$here/$name.dict"
    fi
    if [ -f "$here/$name.options" ]; then
        while IFS= read -r option; do
            [ -n "$option" ] && set -- "$@" "$option"
        done <"$here/$name.options"
    fi
    echo "run_fuzz: $name for $seconds s"
    if "$target" "$@" "$work/$name/corpus" >"$work/$name/log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$work/$name/log" || true
    else
        tail -n 40 "$work/$name/log"
        echo "run_fuzz: $name failed; its log and failing input are in $work/$name" >&2
        status=1
    fi
done

if [ "$status" -eq 0 ]; then
    rm -rf "$work"
fi
exit "$status"
