#!/bin/bash
# The Windows zip as a user gets it: its entries, text files with CR LF line ends, and
# vorn-render.exe run under Wine from the unpacked folder, which holds no Vorn.dat, in a
# working folder of its own: --version names the version, its formula and its pictures (BMP,
# SVG, DOT, TeX and JSON) are those of the host's vorn-render, --help and the refusal of a PDF
# name the formats the build writes, its answers about what a proposition means are the host's,
# Ctrl-C in the middle of a picture leaves no temporary file, and web/index.html is the page
# built for the browser. One line per case, then "N passed, N
# failed"; the exit status is 1 when a case failed.
# Uses VORN_ZIP, VORN_VERSION, VORN_HOST_RENDER (the Linux vorn-render), VORN_WEB_PAGE (the
# built page), VORN_LAUNCHER (wine-run.sh) and WINEPREFIX.
set -u

zip=${VORN_ZIP:?VORN_ZIP names the zip}
version=${VORN_VERSION:?VORN_VERSION names the version}
host_render=${VORN_HOST_RENDER:?VORN_HOST_RENDER names the Linux vorn-render}
web_page=${VORN_WEB_PAGE:?VORN_WEB_PAGE names the built page}
launcher=${VORN_LAUNCHER:?VORN_LAUNCHER names wine-run.sh}
folder=vorn-$version-win32
tests_dir=$(cd "$(dirname "$0")/../../tests" && pwd)
work=$(mktemp -d /tmp/vorn-zip-XXXXXX)
passed=0
failed=0
PROPOSITION='alfa & (b | !gama)'

EXPECTED_ENTRIES="$folder/
$folder/LICENSE.txt
$folder/README.txt
$folder/licenses/
$folder/licenses/Allegro.txt
$folder/licenses/DejaVu.txt
$folder/licenses/Emscripten.txt
$folder/licenses/GCC-runtime.txt
$folder/licenses/MinGW-w64.txt
$folder/licenses/PicoSAT.txt
$folder/vorn-render.exe
$folder/vorn.exe
$folder/web/
$folder/web/index.html
$folder/web/manifest.webmanifest
$folder/web/sw.js"

cleanup() {
  wineserver -w 2>/dev/null
}
trap cleanup EXIT

report() {
  if [ -z "$why" ]; then
    passed=$((passed + 1))
    echo "ok   $1"
  else
    failed=$((failed + 1))
    echo "FAIL $1: $why"
  fi
}

# Runs the unpacked vorn-render.exe with ARGS in the working folder $work/run; its output in
# $work/out.txt and $work/err.txt without the CRs of the console's line ends.
run_render() {
  (cd "$work/run" && "$launcher" "$work/unpacked/$folder/vorn-render.exe" "$@" \
     >"$work/out.raw" 2>"$work/err.raw")
  local status=$?
  wineserver -w
  tr -d '\r' <"$work/out.raw" >"$work/out.txt"
  tr -d '\r' <"$work/err.raw" >"$work/err.txt"
  return $status
}

case_entries() {
  local got
  got=$(unzip -Z1 "$zip" | LC_ALL=C sort)
  [ "$got" = "$EXPECTED_ENTRIES" ] || why="the zip holds: $(echo $got)"
}

# Every line of every text file ends in CR LF, and README.txt names the version.
case_line_ends() {
  local text
  for text in $(unzip -Z1 "$zip" | grep '\.txt$'); do
    [ -s "$work/unpacked/$text" ] || { why="$text is empty"; return; }
    if grep -q $'[^\r]$\|^$' "$work/unpacked/$text"; then
      why="$text has a line without CR LF"
      return
    fi
    [ "$(tail -c 2 "$work/unpacked/$text" | od -An -c | tr -d ' ')" = '\r\n' ] ||
      { why="$text does not end with CR LF"; return; }
  done
  grep -q "^Vorn $version for Windows"$'\r'"$" "$work/unpacked/$folder/README.txt" ||
    why="README.txt does not name version $version"
}

case_version() {
  run_render --version || { why="exit status $? ($(cat "$work/err.txt"))"; return; }
  [ "$(cat "$work/out.txt")" = "vorn-render $version" ] || why="--version said '$(cat "$work/out.txt")'"
}

case_picture() {
  (cd "$work" && "$host_render" -o host.bmp -- "$PROPOSITION" >host.txt 2>&1) ||
    { why="the host's vorn-render failed: $(cat "$work/host.txt")"; return; }
  run_render -o picture.bmp -- "$PROPOSITION" || { why="exit status $? ($(cat "$work/err.txt"))"; return; }
  [ "$(cat "$work/out.txt")" = "(alfa&(b|(!gama)))" ] || { why="it printed '$(cat "$work/out.txt")'"; return; }
  cmp -s "$work/run/picture.bmp" "$work/host.bmp" || why="its picture differs from the host's vorn-render's"
}

# Ctrl-C while the largest picture (1.5 GB) is written over an old one, once its temporary file
# is there and growing; Wine hands a SIGINT to the console's handlers as Ctrl-C. The temporary
# file is removed and the old picture is whole.
case_ctrl_c() {
  local dir=$work/ctrl-c largest=a i pid temporary size=0 now grown=
  mkdir -p "$dir"
  printf 'old picture' >"$dir/old.bmp"
  for i in $(seq 254); do largest="$largest&a"; done
  (cd "$dir" && exec "$launcher" "$work/unpacked/$folder/vorn-render.exe" -o old.bmp "$largest" \
     >"$work/ctrl-c.out" 2>"$work/ctrl-c.err") &
  pid=$!
  for i in $(seq 6000); do
    temporary=$(ls "$dir" | grep '^old\.bmp\.tmp' | head -n 1)
    if [ -n "$temporary" ]; then
      now=$(stat -c %s "$dir/$temporary" 2>/dev/null || echo 0)
      if [ "$size" -gt 0 ] && [ "$now" -gt "$size" ]; then grown=1; break; fi
      size=$now
    fi
    sleep 0.01
  done
  kill -INT "$pid" 2>/dev/null
  wait "$pid"
  wineserver -w
  [ -n "$grown" ] || { why="no temporary file grew: $(ls "$dir" | tr '\n' ' ')"; return; }
  [ "$(ls "$dir")" = "old.bmp" ] || { why="left behind: $(ls "$dir" | tr '\n' ' ')"; return; }
  [ "$(cat "$dir/old.bmp")" = "old picture" ] || why="the old picture was changed"
}

# The documents made without fonts are the host's, byte for byte.
case_documents() {
  for format in svg dot tex json; do
    (cd "$work" && "$host_render" -o "host.$format" -- "$PROPOSITION" >host.txt 2>&1) ||
      { why="the host's vorn-render failed: $(cat "$work/host.txt")"; return; }
    run_render -o "picture.$format" -- "$PROPOSITION" ||
      { why="$format: exit status $? ($(cat "$work/err.txt"))"; return; }
    cmp -s "$work/run/picture.$format" "$work/host.$format" ||
      { why="its $format picture differs from the host's vorn-render's"; return; }
  done
}

# --help names the formats this build writes, and a PDF is refused with them.
case_formats() {
  run_render --help || { why="--help: exit status $?"; return; }
  grep -qx "This build writes bmp, svg, dot, tex and json pictures." "$work/out.txt" ||
    { why="--help does not end with the formats of the Windows build"; return; }
  local status=0
  run_render -o picture.pdf -- "$PROPOSITION" || status=$?
  [ "$status" = 2 ] || { why="a PDF gave exit status $status"; return; }
  grep -qx "vorn-render: this build does not write pdf pictures; it writes bmp, svg, dot, tex and json (see vorn-render --help)" "$work/err.txt" ||
    why="a PDF was refused with '$(cat "$work/err.txt")'"
}

# Seeded cases of what a proposition means, one a line (tests/meaning_cases.awk, which the
# page's tests read too): the values, the compared proposition and the proposition, parted by
# tabs. The generator is Park and Miller's, exact in awk's doubles, so that a seed gives the
# same cases everywhere.
meaning_cases() {
  awk -v seed="$1" -v count="$2" -f "$tests_dir/meaning_cases.awk"
}

# The answers of --values with --nodes, --classify and --compare are the host vorn-render's, byte
# for byte, with its exit status and standard error: the seeded cases, a compared proposition
# that is refused, values that are refused, and large propositions that only a solver answers.
# The cases run one after another, and Wine's server is waited for once at the end.
case_meaning() {
  local dir=$work/meaning wide= i=0 k n status line values other proposition all
  local -a args
  local us=$'\x1f' # parts each case's arguments, any of which may be empty
  mkdir -p "$dir"
  for k in $(seq 50); do wide="$wide${wide:+|}x$k"; done
  {
    meaning_cases 31005 40 | while IFS=$'\t' read -r values other proposition; do
      echo "--values$us$values$us--nodes$us--classify$us--compare$us$other$us--$us$proposition"
    done
    echo "--compare${us}a &${us}a | b"
    echo "--values${us}a=1,A=0${us}a | b"
    echo "--values${us}x=1${us}a | b"
    echo "--classify$us($wide)&(p|q)&(!p|q)&(p|!q)&(!p|!q)"
    echo "--classify$us--compare${us}q$us($wide)&q"
  } >"$dir/cases"
  while IFS= read -r line; do
    i=$((i + 1))
    IFS=$us read -r -a args <<<"$line"
    status=0
    (cd "$dir" && "$host_render" "${args[@]}" >"host-$i.out" 2>"host-$i.err") || status=$?
    echo "$status" >>"$dir/host-$i.out"
    status=0
    (cd "$dir" && "$launcher" "$work/unpacked/$folder/vorn-render.exe" "${args[@]}" \
       >"win-$i.raw" 2>"win-$i.rawerr") || status=$?
    tr -d '\r' <"$dir/win-$i.raw" >"$dir/win-$i.out"
    tr -d '\r' <"$dir/win-$i.rawerr" >"$dir/win-$i.err"
    echo "$status" >>"$dir/win-$i.out"
  done <"$dir/cases"
  wineserver -w
  n=$i
  [ "$n" = 45 ] || { why="$n cases ran, not 45"; return; }
  for i in $(seq "$n"); do
    if ! cmp -s "$dir/host-$i.out" "$dir/win-$i.out" ||
       ! cmp -s "$dir/host-$i.err" "$dir/win-$i.err"; then
      why="case $i ($(sed -n "${i}p" "$dir/cases" | tr "$us" ' ')) differs from the host's"
      return
    fi
  done
  # The set holds every kind and both answers of a comparison, so that every form is compared.
  all=$(cat "$dir"/host-*.out)
  for line in "Vyrok je tautologia." "Vyrok je kontradikcia." "Vyrok je kontingencia." \
              "Vyroky nie su ekvivalentne." "Vyroky su ekvivalentne: v kazdom riadku maju rovnaku hodnotu." \
              "Hodnota vyroku: 1" "Hodnota vyroku: 0" "Hodnota vyroku: ?"; do
    grep -qxF "$line" <<<"$all" || { why="no case gave '$line'"; return; }
  done
}

# The page as it was built, byte for byte, and its manifest and service worker beside it.
case_page() {
  local name
  for name in index.html manifest.webmanifest sw.js; do
    cmp -s "$work/unpacked/$folder/web/$name" "$(dirname "$web_page")/$name" ||
      why="web/$name is not the one built beside $web_page"
  done
}

mkdir -p "$work/unpacked" "$work/run"
if ! unzip -q "$zip" -d "$work/unpacked"; then
  echo "zip-tests: cannot unpack $zip"
  exit 1
fi
if [ -n "$(find "$work/unpacked" -iname 'vorn.dat')" ]; then
  echo "zip-tests: the zip holds a Vorn.dat"
  exit 1
fi
for name in entries line_ends version picture documents formats meaning ctrl_c page; do
  why=
  "case_$name"
  report "zip $name"
done

echo "$passed passed, $failed failed"
if [ "$failed" = 0 ]; then
  rm -rf "$work"
  exit 0
fi
echo "zip-tests: files in $work"
exit 1
