#!/bin/bash
# Runs a Windows program under Wine for the tests: wine-run.sh LOG PROGRAM.exe [ARGS...]
# Wine's and the program's output go to LOG, never into a pipe: the wineserver that the first
# Wine process starts inherits the pipe and holds it open until the server exits, so a reader
# waits seconds after the program ended (forever with a persistent server). The exit status is
# the program's.
# Uses WINEPREFIX (default: build-win/wine-prefix of this work tree, see wine-prefix.sh) and the
# display in DISPLAY. Stopping this script (TERM, INT) stops the program: Wine runs it in
# processes of its own, so the prefix's wineserver is killed.
set -u

if [ $# -lt 2 ]; then
  echo "usage: wine-run.sh LOG PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
log=$1
shift

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX="${WINEPREFIX:-$here/../../build-win/wine-prefix}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"

stop() {
  wineserver -k >/dev/null 2>&1
  exit 143
}
trap stop TERM INT HUP

wine "$@" >"$log" 2>&1 </dev/null &
wait $!
