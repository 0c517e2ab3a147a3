#!/bin/bash
# The Windows program under Wine, in an Xvfb of its own: the main screen appears, "Koniec" ends
# the program with status 0, and so does Escape. Run by `make test-windows` until the full GUI
# suite runs there; uses VORN_EXE (the program) and VORN_LAUNCHER (wine-run.sh).
# The pointer is moved with wine-input.sh, which says why absolute moves do not work there.
set -u

exe=${VORN_EXE:?VORN_EXE names the program}
launcher=${VORN_LAUNCHER:?VORN_LAUNCHER names wine-run.sh}
convert=/usr/bin/convert
input=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-input.sh
if ! grep -Eqs '^mouse_accel_factor *= *0' "$(dirname "$exe")/allegro.cfg"; then
  echo "smoke: no allegro.cfg with mouse_accel_factor = 0 beside $exe: the pointer would be accelerated"
  exit 1
fi
work=$(mktemp -d /tmp/vorn-wine-XXXXXX)
failures=0
xvfb_pid=
program_pid=

# The prefix's wineserver and its desktop process outlive the last program by a few seconds;
# they are waited for before the display they use is taken away, so nothing of ours is left.
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  wineserver -w
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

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
[ -n "$xvfb_pid" ] || { echo "smoke: no Xvfb could be started"; exit 1; }

# "r g b" of one screen pixel.
pixel() {
  xwd -root -silent | "$convert" xwd:- -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}

# Pixel (x, y) within 10 of grey level v on every channel.
grey_at() {
  local r g b
  read -r r g b <<<"$(pixel "$1" "$2")"
  [ -n "$b" ] && (( r > $3 - 10 && r < $3 + 10 && g > $3 - 10 && g < $3 + 10 && b > $3 - 10 && b < $3 + 10 ))
}

# The side panel's grey face and the raised "Koniec" button.
main_screen_shown() {
  grey_at 680 300 168 && grey_at 690 570 240 && grey_at 690 590 126
}

click_at() {
  "$input" click "$1" "$2"
}

press_key() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}

# Seconds since a `date +%s.%N` time, to a tenth.
since() {
  awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'
}

# run_case NAME ACTION...: starts the program, waits for the main screen, does ACTION and
# expects the program to end with status 0 within 20 s.
run_case() {
  local name=$1
  shift
  local log=$work/$name.log started ended status
  started=$(date +%s.%N)
  (cd "$work" && exec "$launcher" "$exe" >"$log" 2>&1) &
  program_pid=$!
  local shown=0
  for _ in $(seq 300); do
    if main_screen_shown; then shown=1; break; fi
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$shown" != 1 ]; then
    xwd -root -silent | "$convert" xwd:- "$work/$name-failure.png"
    echo "smoke FAIL $name: no main screen on $DISPLAY (screenshot $work/$name-failure.png, Wine log $log)"
    kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; program_pid=
    failures=$((failures + 1))
    return
  fi
  shown_after=$(since "$started")
  "$@"
  for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "smoke FAIL $name: still running 20 s after the action"
    kill "$program_pid"; wait "$program_pid" 2>/dev/null; program_pid=
    failures=$((failures + 1))
    return
  fi
  wait "$program_pid"
  status=$?
  program_pid=
  ended=$(since "$started")
  if [ "$status" != 0 ]; then
    echo "smoke FAIL $name: exit status $status (Wine log $log)"
    failures=$((failures + 1))
  else
    echo "smoke ok   $name: main screen after $shown_after s, status 0 after $ended s"
  fi
}

run_case koniec click_at 740 580
run_case escape press_key Escape

if [ "$failures" = 0 ]; then
  rm -rf "$work"
  exit 0
fi
echo "smoke: $failures failed; files in $work"
exit 1
