#!/usr/bin/env bash
# Runs every benchmark of the project and prints one table: each benchmark in a process of its
# own (so that its peak memory is its own), in the build folder (where Vorn.dat lies), and the
# main loop's benchmarks once on a 16-bit and once on a 24-bit Xvfb display started here; under
# the table, the archive step's ratio to one load_datafile and the time to the first frame.
# Benchmarks measure; nothing here fails on a time. The exit status is 1 only when a benchmark
# could not run or reported an error, and the table shows which.
#
#   bench/run_benchmarks.sh BUILD_DIR     (after: cmake --build BUILD_DIR --target benchmarks)
set -u

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
list=$build/bench/benchmarks.list
peak=$build/bench/bench_peak_memory
if [ ! -r "$list" ] || [ ! -x "$peak" ]; then
  echo "$0: no benchmarks in $build; build them with: cmake --build $1 --target benchmarks" >&2
  exit 2
fi

# Executables whose benchmarks need a display, and the display depths they run on.
DISPLAY_BENCHMARKS="bench_main_loop bench_tree_page"
DISPLAY_DEPTHS="16 24"

work=$(mktemp -d)
xvfb_pids=""
cleanup() {
  for pid in $xvfb_pids; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

# start_xvfb DEPTH: an 800x600 X server of DEPTH bits on a free display; sets xvfb_display to
# its name, or to "" when none could be started.
start_xvfb() {
  local depth=$1 number_file=$work/xvfb$1.number
  xvfb_display=""
  command -v Xvfb >/dev/null 2>&1 || return 1
  Xvfb -displayfd 3 -screen 0 "800x600x$depth" -nolisten tcp 3>"$number_file" \
    >"$work/xvfb$depth.log" 2>&1 &
  xvfb_pids="$xvfb_pids $!"
  for _ in $(seq 100); do
    if [ -s "$number_file" ]; then
      xvfb_display=":$(head -n 1 "$number_file")"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

declare -A display_of
for depth in $DISPLAY_DEPTHS; do
  start_xvfb "$depth"
  display_of[$depth]=$xvfb_display
done

rows=$work/rows.tsv
: >"$rows"
failed=0

# run_one EXE NAME DEPTH: one benchmark in its own process; DEPTH "-" runs it with no display.
# Appends a tab-separated row: name, display, time, CPU, iterations, rate, peak, notes.
run_one() {
  local exe=$1 name=$2 depth=$3 display="" status
  local pattern
  pattern="^$(printf '%s' "$name" | sed 's/[][\\.*^$+?(){}|]/\\&/g')\$"
  if [ "$depth" != "-" ]; then
    display=${display_of[$depth]}
    if [ -z "$display" ]; then
      printf '%s\t%s bit\t\t\t\t\t\tnot run: no Xvfb could be started\n' "$name" "$depth" >>"$rows"
      failed=1
      return
    fi
  fi
  rm -f "$work/peak" "$work/out.csv"
  (cd "$build" && if [ -n "$display" ]; then export DISPLAY=$display; else unset DISPLAY; fi &&
    "$peak" "$work/peak" "$exe" --benchmark_filter="$pattern" --benchmark_format=csv \
      >"$work/out.csv" 2>"$work/err.txt")
  status=$?
  local peak_kb
  peak_kb=$(cat "$work/peak" 2>/dev/null || echo "")
  awk -F, -v display="$([ "$depth" = "-" ] && echo "-" || echo "$depth bit")" \
      -v peak_kb="$peak_kb" -v status="$status" -v fallback="$name" '
    function unquote(s) { gsub(/^"|"$/, "", s); return s }
    # A time in the unit that keeps it between 1 and 1000, to three figures.
    function human(value, unit,    ns, scaled, names, i) {
      ns = value * (unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1)
      split("ns us ms s", names, " ")
      scaled = ns
      for (i = 1; i < 4 && scaled >= 1000; i++) scaled /= 1000
      return sprintf(scaled >= 100 ? "%.0f %s" : scaled >= 10 ? "%.1f %s" : "%.2f %s", scaled, names[i])
    }
    function rate(bytes, items) {
      if (bytes != "") return sprintf("%.1f MB/s", bytes / 1e6)
      if (items != "") return sprintf("%.0f items/s", items)
      return ""
    }
    header == "" && /^name,/ { header = $0; n = split($0, columns, ","); next }
    header != "" && NF >= 10 {
      notes = ""
      for (i = 11; i <= n; i++)
        if (i <= NF && $i != "") notes = notes sprintf("%s=%g ", unquote(columns[i]), $i)
      if (unquote($8) != "") notes = notes unquote($8) " "
      if ($9 == "true") notes = "ERROR: " unquote($10)
      peak = peak_kb == "" ? "" : sprintf("%.1f", peak_kb / 1024)
      if ($9 == "true")
        printf "%s\t%s\t\t\t\t\t%s\t%s\n", unquote($1), display, peak, notes
      else
        printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", unquote($1), display, human($3, $5), \
               human($4, $5), $2, rate($6, $7), peak, notes
      rows++
      if ($9 == "true") bad = 1
    }
    END {
      if (rows == 0) {
        printf "%s\t%s\t\t\t\t\t\tnot run: exit status %s\n", fallback, display, status
        bad = 1
      }
      exit bad
    }' "$work/out.csv" >>"$rows" || failed=1
  if [ "$status" -ne 0 ]; then
    failed=1
    sed 's/^/    /' "$work/err.txt" | tail -n 5 >&2
  fi
}

while IFS= read -r exe; do
  [ -n "$exe" ] || continue
  if [ ! -x "$exe" ]; then
    printf '%s\t-\t\t\t\t\t\tnot run: not built\n' "$(basename "$exe")" >>"$rows"
    failed=1
    continue
  fi
  depths="-"
  case " $DISPLAY_BENCHMARKS " in *" $(basename "$exe") "*) depths=$DISPLAY_DEPTHS ;; esac
  names=$(cd "$build" && "$exe" --benchmark_list_tests 2>/dev/null)
  for name in $names; do
    for depth in $depths; do
      run_one "$exe" "$name" "$depth"
    done
  done
done <"$list"

# The table, each column as wide as its widest cell.
awk -F'\t' '
  BEGIN {
    split("benchmark|display|time|CPU|iterations|rate|peak MiB|notes", title, "|")
    for (i = 1; i <= 8; i++) { cell[0, i] = title[i]; width[i] = length(title[i]) }
  }
  {
    count++
    for (i = 1; i <= 8; i++) {
      cell[count, i] = $i
      if (length($i) > width[i]) width[i] = length($i)
    }
  }
  END {
    for (r = 0; r <= count; r++) {
      line = ""
      for (i = 1; i <= 8; i++) {
        right = (i >= 3 && i <= 7)
        line = line (i > 1 ? "  " : "") sprintf(right ? "%" width[i] "s" : "%-" width[i] "s", cell[r, i])
      }
      sub(/ +$/, "", line)
      print line
      if (r == 0) {
        rule = ""
        for (i = 1; i <= 8; i++) rule = rule (i > 1 ? "  " : "") sprintf("%" width[i] "s", "") 
        gsub(/ /, "-", rule)
        print rule
      }
    }
  }' "$rows"

# Start-up in two figures under the table: the archive step (read, check and load of Vorn.dat)
# as a multiple of one plain load_datafile, measured side by side, and start to first frame.
awk -F'\t' '
  $1 ~ /^archive_step_over_load_datafile\// && match($8, /ratio=[0-9.e+-]+/) {
    split($1, part, "/")
    value = substr($8, RSTART + 6, RLENGTH - 6)
    ratio = ratio sprintf("%s%.2f x at %s bit", ratio == "" ? "" : ", ", value, part[2])
  }
  $1 ~ /^start_to_first_frame/ && $3 != "" {
    frame = frame sprintf("%s%s on the %s display", frame == "" ? "" : ", ", $3, $2)
  }
  END {
    if (ratio != "" || frame != "") print ""
    if (ratio != "") print "archive step / one load_datafile: " ratio " (goal: at most 1.3 x)"
    if (frame != "") print "start to first frame:             " frame
  }' "$rows"

exit "$failed"
