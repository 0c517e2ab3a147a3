#!/bin/bash
# Input for a Windows program under Wine in full screen, through xdotool on DISPLAY:
#   wine-input.sh move X Y               puts the program's pointer on (X, Y)
#   wine-input.sh press [BUTTON]         holds the button (1 by default) 80 ms where the pointer is
#   wine-input.sh type TEXT [DELAY]      types TEXT (a US keyboard map, as Xvfb has), DELAY ms
#                                        between keys (25 by default; the file selector takes
#                                        each key slowly under Wine and needs more)
#
# Pointer: the library reads relative DirectInput motion and moves its pointer by half of it
# (its default mouse speed), so an absolute xdotool move does not land where it is sent. A far
# move to the top-left pins the pointer at (0, 0); a relative move of twice (X, Y) from there
# lands on (X, Y) exactly, given allegro.cfg's mouse_accel_factor = 0 beside the program.
#
# Typing: the library turns a key into a character with the keyboard state of its window thread,
# which under Wine lags behind xdotool's quick Shift press and release: "&" would arrive as "7".
# Characters that need Shift are typed with Shift held down for a moment around the key.
set -u

pause() { sleep "$1"; }

move() {
  xdotool mousemove_relative -- -4000 -4000
  pause 0.1
  xdotool mousemove_relative -- $(( 2 * $1 )) $(( 2 * $2 ))
  pause 0.1
}

# The unshifted key that gives character $1 with Shift, or nothing.
shifted_base() {
  local c=$1
  case "$c" in
    [A-Z]) printf '%s' "${c,,}" ;;
    '!') echo 1 ;; '@') echo 2 ;; '#') echo 3 ;; '$') echo 4 ;; '%') echo 5 ;;
    '^') echo 6 ;; '&') echo 7 ;; '*') echo 8 ;; '(') echo 9 ;; ')') echo 0 ;;
    '_') echo minus ;; '+') echo equal ;; '{') echo bracketleft ;; '}') echo bracketright ;;
    '|') echo backslash ;; ':') echo semicolon ;; '"') echo apostrophe ;; '<') echo comma ;;
    '>') echo period ;; '?') echo slash ;; '~') echo grave ;;
  esac
}

type_text() {
  local text=$1 delay=${2:-25} plain="" c base i
  for (( i = 0; i < ${#text}; i++ )); do
    c=${text:i:1}
    base=$(shifted_base "$c")
    if [ -z "$base" ]; then
      plain+=$c
      continue
    fi
    if [ -n "$plain" ]; then
      xdotool type --delay "$delay" -- "$plain"
      plain=""
    fi
    xdotool keydown Shift_L
    pause 0.05
    xdotool key "$base"
    pause 0.05
    xdotool keyup Shift_L
    pause 0.03
  done
  [ -n "$plain" ] && xdotool type --delay "$delay" -- "$plain"
  return 0
}

case "${1:-}" in
  move)  [ $# = 3 ] || exit 2; move "$2" "$3" ;;
  press) [ $# -le 2 ] || exit 2
         xdotool mousedown "${2:-1}"; pause 0.08; xdotool mouseup "${2:-1}" ;;
  type)  [ $# = 2 ] || [ $# = 3 ] || exit 2; type_text "$2" "${3:-25}" ;;
  *)     echo "usage: wine-input.sh move X Y | press [BUTTON] | type TEXT [DELAY]" >&2; exit 2 ;;
esac
