#!/bin/bash
# The Windows program under Wine, in an Xvfb of its own, used as a person uses it: the main
# screen, "Koniec" and Escape, the Info box, the editor, the tree page, save / load / export
# through the library's file selector, and the largest picture shown and exported. Each case
# starts the program afresh, ends it with "Koniec" (or Escape) and expects status 0. One line
# per case, then "N passed, N failed"; the exit status is 1 when a case failed. Uses VORN_EXE
# (the program), VORN_LAUNCHER (wine-run.sh) and WINEPREFIX; VORN_WIN_CASES may name the cases.
# The reference pictures come from vorn-render: the Linux build/vorn-render when it is built,
# else vorn-render.exe beside the program under Wine (before the program starts: one program per
# prefix at a time); the largest one always from vorn-render.exe.
# The pointer is moved with wine-input.sh, which says why absolute moves do not work there.
set -u

exe=${VORN_EXE:?VORN_EXE names the program}
launcher=${VORN_LAUNCHER:?VORN_LAUNCHER names wine-run.sh}
convert=/usr/bin/convert
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
input=$here/wine-input.sh
if ! grep -Eqs '^mouse_accel_factor *= *0' "$(dirname "$exe")/allegro.cfg"; then
  echo "gui-tests: no allegro.cfg with mouse_accel_factor = 0 beside $exe: the pointer would be accelerated"
  exit 1
fi
work=$(mktemp -d /tmp/vorn-wine-XXXXXX)
passed=0
failed=0
xvfb_pid=
program_pid=
PROPOSITION='a & (b | !c)'

# The prefix's wineserver and its desktop process outlive the last program by a few seconds;
# they are waited for before the display they use is taken away, so nothing of ours is left.
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  wineserver -w
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# The Windows path of a file under Wine's drive Z:, which maps the root of the file system, in
# lower case: Wine finds the folders whatever their case, and no Shift is needed to type it.
windows_path() {
  local path=${1,,}
  printf 'z:%s' "${path//\//\\}"
}

# --- The reference pictures, made before any display or program is up ------------------------

# 255 atoms joined by '&': the largest picture of all, 25,500 x 20,420 pixels (1.5 GB as BMP).
# Its page's top-left is that of a chain of 60 atoms, whose picture is small enough to crop: the
# layout of the first levels no longer depends on the chain's length.
LARGEST=a
for _ in $(seq 254); do LARGEST+='&a'; done
CHAIN_60=a
for _ in $(seq 59); do CHAIN_60+='&a'; done
printf '%s\n' "$LARGEST" >"$work/largest.vrn"

# picture_differences IMAGE PICTURE: the page area (0, 0)-(674, 599) of IMAGE against the
# top-left of PICTURE: the count of channel values that differ by more than 12.
picture_differences() {
  "$convert" "$1" -crop 675x600+0+0 +repage -depth 8 "rgb:$work/page.rgb" &&
    "$convert" "$2" -crop 675x600+0+0 +repage -depth 8 "rgb:$work/reference.rgb" ||
    { echo -1; return; }
  # cmp -l lists the differing bytes, in octal.
  cmp -l "$work/page.rgb" "$work/reference.rgb" 2>/dev/null |
    awk 'function oct(s,  v, i) { v = 0; for (i = 1; i <= length(s); i++) v = v * 8 + substr(s, i, 1); return v }
         { a = oct($2); b = oct($3); if (a - b > 12 || b - a > 12) n++ } END { print n + 0 }'
}

# render OUTPUT PROPOSITION [RENDER]: the picture of PROPOSITION by the Linux build/vorn-render
# when it is built, else (or with RENDER=exe) by vorn-render.exe beside the program under Wine.
render() {
  if [ "${3:-}" != exe ] && [ -x "$here/../../build/vorn-render" ]; then
    "$here/../../build/vorn-render" -o "$1" -- "$2" >>"$work/render.log" 2>&1
  else
    (cd "$work" && "$launcher" "$(dirname "$exe")/vorn-render.exe" -o "$(windows_path "$1")" \
       -- "$2" >>"$work/render.log" 2>&1)
    wineserver -w
  fi
  [ -s "$1" ] || { echo "gui-tests: vorn-render wrote no $1 (see $work/render.log)"; exit 1; }
}
reference=$work/reference.bmp
render "$reference" "$PROPOSITION"
chain_reference=$work/chain-60.bmp
render "$chain_reference" "$CHAIN_60"
# The comparison of pages below must tell two trees apart.
[ "$(picture_differences "$chain_reference" "$reference")" -gt 1000 ] ||
  { echo "gui-tests: the page comparison does not tell two pictures apart"; exit 1; }
# The Windows build's own vorn-render: the largest picture is what Export must write.
largest_reference=$work/largest-reference.bmp
render "$largest_reference" "$LARGEST" exe

# --- Display -------------------------------------------------------------------------------

# A display number of its own, far above those that `Xvfb -displayfd` hands out from 0 to the
# GUI tests running at the same time.
for number in $(seq 150 199); do
  [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
  Xvfb ":$number" -screen 0 800x600x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$number" ]; then
    export DISPLAY=":$number"
    break
  fi
  kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=
done
[ -n "$xvfb_pid" ] || { echo "gui-tests: no Xvfb could be started"; exit 1; }

# --- Screen ----------------------------------------------------------------------------------

shot=$work/shot.xwd

snap() {
  xwd -root -silent >"$shot" 2>>"$work/xwd.log"
}

# Keeps the last screenshot as NAME.png for the failure message.
keep_shot() {
  "$convert" "xwd:$shot" "$work/$1.png" 2>/dev/null
  printf '%s' "$work/$1.png"
}

# matches POINT...: every "x,y,r,g,b" of the last screenshot within 12 on each channel (16-bit
# colour rounds to 5-6-5).
matches() {
  local format="" point x y
  local -a want=()
  for point in "$@"; do
    IFS=, read -r x y r g b <<<"$point"
    format+="%[fx:int(255*p{$x,$y}.r+0.5)] %[fx:int(255*p{$x,$y}.g+0.5)] %[fx:int(255*p{$x,$y}.b+0.5)] "
    want+=("$r" "$g" "$b")
  done
  local -a got
  read -r -a got <<<"$("$convert" "xwd:$shot" -format "$format" info: 2>/dev/null)"
  [ "${#got[@]}" = "${#want[@]}" ] || return 1
  local i d
  for (( i = 0; i < ${#want[@]}; i++ )); do
    d=$(( got[i] - want[i] ))
    (( d > 12 || d < -12 )) && return 1
  done
  return 0
}

# How long any condition may take, also on a loaded machine (Wine under the suite's own load
# draws a frame in seconds, not milliseconds).
WAIT=30

# wait_for SECONDS POINT...: until a screenshot matches, at most SECONDS (a screenshot every
# 0.2 s or so); fails at once when the program has ended.
wait_for() {
  local deadline=$(( SECONDS + $1 ))
  shift
  while :; do
    snap
    matches "$@" && return 0
    kill -0 "$program_pid" 2>/dev/null || return 1
    (( SECONDS < deadline )) || return 1
    sleep 0.2
  done
}

# The side panel's grey face and the raised "Koniec" button.
MAIN_SCREEN=(680,300,168,168,168 690,570,240,240,240 690,590,126,126,126)
# The editor: its frame in (50, 50, 50) with a black shadow and its face. The field paints its
# grey row only while it has the focus, which follows the pointer.
EDITOR=(150,240,50,50,50 648,358,50,50,50 649,300,0,0,0 155,340,228,228,228)
FIELD_FOCUSED=(620,287,128,128,128)
# A message box: white, over the editor's face.
ALERT=(310,260,255,255,255 490,345,255,255,255)
# The tabs' top edges: a pressed button's face is dark at the top, a raised one light.
INTRO_PRESSED=(690,10,126,126,126 690,35,240,240,240)
TREE_PRESSED=(690,10,240,240,240 690,35,126,126,126)
# The file selector: a white box over the panel's face.
SELECTOR=(700,300,255,255,255 680,120,255,255,255)
# The Info box's black frame over the intro page, and the page's white there once it is closed.
INFO_BOX=(293,260,0,0,0 293,340,0,0,0 505,260,0,0,0 505,340,0,0,0 450,350,0,0,0)
INFO_GONE=(293,260,255,255,255 293,340,255,255,255 505,260,255,255,255 505,340,255,255,255)

# wait_for_pointer SECONDS X Y: until the program's arrow shows with its tip at (X, Y): black at
# the tip and down its left edge, white inside, black on its right edge.
wait_for_pointer() {
  local x=$2 y=$3
  wait_for "$1" "$x,$y,0,0,0" "$x,$((y + 8)),0,0,0" "$((x + 1)),$((y + 2)),255,255,255" \
    "$((x + 3)),$((y + 6)),255,255,255" "$((x + 6)),$((y + 6)),0,0,0"
}

# --- Input -----------------------------------------------------------------------------------

move_to() { "$input" move "$1" "$2"; }
type_text() { "$input" type "$1"; }

# click_at X Y: moves the pointer there and, once the program shows it there, holds the left
# button as a person does.
click_at() {
  move_to "$1" "$2"
  wait_for_pointer "$WAIT" "$1" "$2" ||
    { why="the pointer did not come to ($1, $2) ($(keep_shot pointer-$1-$2))"; return 1; }
  "$input" press
}

press_key() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}

# Opens the editor with "Vyrok"; focus follows the pointer, so it goes over the field.
open_editor() {
  click_at 737 455 || return 1
  wait_for "$WAIT" "${EDITOR[@]}" || { why="no editor after Vyrok ($(keep_shot no-editor))"; return 1; }
  move_to 600 310
  wait_for "$WAIT" "${FIELD_FOCUSED[@]}" || { why="the editor field took no focus ($(keep_shot no-focus))"; return 1; }
}

# Types TEXT into the open editor and closes it with Enter; the intro page comes back.
enter_text() {
  type_text "$1"
  press_key Return
  wait_for "$WAIT" "${MAIN_SCREEN[@]}" "${INTRO_PRESSED[@]}" ||
    { why="the editor did not close on \"$1\" and Enter ($(keep_shot editor-open))"; return 1; }
}

# The selector's path field: under Wine it takes each key slowly (the list follows the field),
# so keys queue up. field_settled waits until the field has not changed for a second, at most
# 30 s; field_empty until it shows no text (white beyond the cursor), at most 30 s.
field_settled() {
  local last= now i
  for (( i = 0; i < 60; i++ )); do
    snap
    now=$("$convert" "xwd:$shot" -crop 560x20+50+118 +repage rgb:- | md5sum)
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.5
  done
  return 1
}

field_empty() {
  local i
  for (( i = 0; i < 150; i++ )); do
    snap
    [ "$("$convert" "xwd:$shot" -crop 520x16+75+121 -format '%[fx:minima]' info:)" = 1 ] && return 0
    sleep 0.2
  done
  return 1
}

# Opens the file selector with the button at y, replaces its path with PATH and confirms it.
# Keys are sent slowly, as the library's key buffer holds 64 of them, and each step waits for
# the field to catch up: it is seen empty before the path is typed, and the path is confirmed
# once the field has taken it. The pointer, which gives the field the focus, stays at its right
# end, out of the way.
choose_file() {
  click_at 737 "$1" || return 1
  wait_for "$WAIT" "${SELECTOR[@]}" || { why="no file selector ($(keep_shot no-selector))"; return 1; }
  move_to 612 128
  xdotool key --repeat 200 --delay 30 BackSpace
  field_empty || { why="the selector's field was not cleared ($(keep_shot field-not-empty))"; return 1; }
  "$input" type "$2" 100
  field_settled || { why="the selector's field kept changing ($(keep_shot field-busy))"; return 1; }
  keep_shot "$case_name-typed-$1" >/dev/null
  press_key Return
  wait_for "$WAIT" "${MAIN_SCREEN[@]}" || { why="the selector did not close on $2 ($(keep_shot selector-open))"; return 1; }
}

# --- Cases -----------------------------------------------------------------------------------

# The main screen as it comes up: the intro page with "Uvod" pressed.
case_koniec() {
  wait_for "$WAIT" "${INTRO_PRESSED[@]}" || { why="Uvod not pressed ($(keep_shot start))"; return 1; }
}

case_escape() {
  quit_with=escape
}

# Escape closes the Info box and must not also end the program: the box opened again shows that
# the loop went on after it. "o" closes the box, and a fresh Escape ends the program.
case_info_escape() {
  click_at 737 555 || return 1
  wait_for "$WAIT" "${INFO_BOX[@]}" || { why="no Info box ($(keep_shot no-info))"; return 1; }
  press_key Escape
  wait_for "$WAIT" "${MAIN_SCREEN[@]}" "${INFO_GONE[@]}" ||
    { why="Escape did not close the Info box or ended the program ($(keep_shot info-escape))"; return 1; }
  click_at 737 555 || return 1
  wait_for "$WAIT" "${INFO_BOX[@]}" || { why="no Info box after the Escape that closed one ($(keep_shot no-info-again))"; return 1; }
  press_key o
  wait_for "$WAIT" "${MAIN_SCREEN[@]}" "${INFO_GONE[@]}" || { why="o did not close the Info box ($(keep_shot info-open))"; return 1; }
  quit_with=escape
}

case_editor_accepts() {
  open_editor || return 1
  enter_text "$PROPOSITION"
}

# "a&" is refused: the validation box replaces the editor; "o" closes it and the editor is back
# on the same text, which accepted once completed.
case_editor_refuses() {
  open_editor || return 1
  type_text 'a&'
  press_key Return
  wait_for "$WAIT" "${ALERT[@]}" || { why="no message box on \"a&\" ($(keep_shot no-alert))"; return 1; }
  press_key o
  wait_for "$WAIT" "${EDITOR[@]}" 310,260,228,228,228 || { why="no editor after the message closed ($(keep_shot no-editor-back))"; return 1; }
  move_to 600 310
  wait_for "$WAIT" "${FIELD_FOCUSED[@]}" || { why="the editor field took no focus after the message ($(keep_shot no-focus-back))"; return 1; }
  enter_text b
}


# --- Cases: tree page and files --------------------------------------------------------------

# page_differences [PICTURE]: the last screenshot's page area against PICTURE (the reference
# picture by default).
page_differences() {
  picture_differences "xwd:$shot" "${1:-$reference}"
}

# show_tree [PICTURE]: "Strom" shows the top-left of PICTURE (the reference picture by default)
# with the tab pressed; the pointer waits over the panel.
show_tree() {
  click_at 737 45 || return 1
  wait_for "$WAIT" "${TREE_PRESSED[@]}" || { why="Strom not pressed ($(keep_shot no-tree))"; return 1; }
  move_to 780 300
  local n deadline=$(( SECONDS + WAIT ))
  while :; do
    snap
    n=$(page_differences "${1:-}")
    [ "$n" = 0 ] && return 0
    (( SECONDS < deadline )) || break
    sleep 0.2
  done
  why="the page differs from vorn-render's picture in $n channel values ($(keep_shot tree-page))"
  return 1
}

case_tree_page() {
  open_editor || return 1
  enter_text "$PROPOSITION" || return 1
  show_tree
}

# Saved under another extension: the file written is saved.vrn, one line with a CR LF end.
case_save() {
  open_editor || return 1
  enter_text "$PROPOSITION" || return 1
  choose_file 505 "$(windows_path "$work/saved.txt")" || return 1
  [ -f "$work/saved.vrn" ] || { why="no saved.vrn ($(ls "$work" | tr '\n' ' '))"; return 1; }
  printf '%s\r\n' "$PROPOSITION" >"$work/expected.vrn"
  cmp -s "$work/saved.vrn" "$work/expected.vrn" ||
    { why="saved.vrn holds $(od -c "$work/saved.vrn" | head -n 3 | tr -s ' ' | tr '\n' '|')"; return 1; }
}

# load_and_accept FILE: "Nahrat" with FILE; Enter accepts the text in the editor.
load_and_accept() {
  choose_file 480 "$(windows_path "$1")" || return 1
  wait_for "$WAIT" "${EDITOR[@]}" || { why="no editor after the load ($(keep_shot no-editor-load))"; return 1; }
  move_to 600 310
  wait_for "$WAIT" "${FIELD_FOCUSED[@]}" || { why="the editor field took no focus ($(keep_shot no-focus-load))"; return 1; }
  press_key Return
  wait_for "$WAIT" "${MAIN_SCREEN[@]}" "${INTRO_PRESSED[@]}" ||
    { why="the editor did not accept the loaded text ($(keep_shot load-editor-open))"; return 1; }
}

# A prepared file (CR LF, a second line that is ignored) opens the editor on its text; Enter
# accepts it and the tree page then shows its tree.
case_load() {
  printf '%s\r\nb & c\r\n' "$PROPOSITION" >"$work/prepared.vrn"
  load_and_accept "$work/prepared.vrn" || return 1
  show_tree
}

# wait_for_export BMP REFERENCE: until BMP has REFERENCE's size (the temporary file replaces it
# only when complete), at most 120 s; then the two must hold the same bytes.
wait_for_export() {
  local want
  want=$(stat -c %s "$2")
  for _ in $(seq 600); do [ "$(stat -c %s "$1" 2>/dev/null)" = "$want" ] && break; sleep 0.2; done
  [ -s "$1" ] || { why="no $(basename "$1")"; return 1; }
  [ "$(stat -c %s "$1")" = "$want" ] ||
    { why="$(basename "$1") is $(stat -c %s "$1") bytes, vorn-render's $want"; return 1; }
  # The same picture at the same depth, drawn by the same code: the same bytes.
  cmp -s "$1" "$2" || { why="$(basename "$1") differs from vorn-render's picture"; return 1; }
}

# Export on the tree page writes picture.bmp (the extension forced): vorn-render's picture.
case_export() {
  open_editor || return 1
  enter_text "$PROPOSITION" || return 1
  show_tree || return 1
  choose_file 530 "$(windows_path "$work/picture.txt")" || return 1
  wait_for_export "$work/picture.bmp" "$reference"
}

# The largest picture in a 32-bit process: loaded from a file, its tree page shows, and Export
# writes the 1.5 GB that vorn-render.exe writes for it.
case_largest() {
  load_and_accept "$work/largest.vrn" || return 1
  show_tree "$chain_reference" || return 1
  choose_file 530 "$(windows_path "$work/largest.bmp")" || return 1
  wait_for_export "$work/largest.bmp" "$largest_reference"
  local written=$?
  rm -f "$work/largest.bmp"
  return $written
}

# run_case NAME: starts the program, waits for the main screen, runs case_NAME and ends the
# program with "Koniec" (or Escape when the case sets quit_with=escape), expecting status 0.
# Ends the program of the case if it still runs, and waits for Wine to let go of the prefix.
stop_program() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; program_pid=
    wineserver -w
  fi
}

run_case() {
  local name=$1 log=$work/$1.log started status
  case_name=$name
  why=
  quit_with=koniec
  started=$(date +%s)
  (cd "$work" && exec "$launcher" "$exe" >"$log" 2>&1) &
  program_pid=$!
  if ! wait_for 30 "${MAIN_SCREEN[@]}"; then
    why="no main screen ($(keep_shot "$name-start"), Wine log $log)"
  else
    # Over the panel, out of the page's way; the program's pointer starts at the centre.
    move_to 780 300
    wait_for_pointer "$WAIT" 780 300 ||
      why="the pointer does not follow ($(keep_shot "$name-pointer"))"
  fi
  if [ -z "$why" ] && "case_$name"; then
    if [ "$quit_with" = escape ]; then press_key Escape; else click_at 740 580; fi
    for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    if [ -n "$why" ]; then
      :
    elif kill -0 "$program_pid" 2>/dev/null; then
      why="still running 20 s after $quit_with ($(keep_shot "$name-end"))"
    else
      wait "$program_pid"
      status=$?
      program_pid=
      [ "$status" = 0 ] || why="exit status $status after $quit_with (Wine log $log)"
    fi
  fi
  stop_program
  if [ -z "$why" ]; then
    passed=$((passed + 1))
    echo "ok   $name ($(( $(date +%s) - started )) s)"
  else
    failed=$((failed + 1))
    echo "FAIL $name ($(( $(date +%s) - started )) s): $why"
  fi
}

for name in ${VORN_WIN_CASES:-koniec escape info_escape editor_accepts editor_refuses tree_page save load export largest}; do
  run_case "$name"
done

echo "$passed passed, $failed failed"
rm -f "$largest_reference"
if [ "$failed" = 0 ]; then
  rm -rf "$work"
  exit 0
fi
echo "gui-tests: files in $work"
exit 1
