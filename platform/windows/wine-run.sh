#!/bin/bash
# Runs a Windows program under Wine for the tests: wine-run.sh PROGRAM.exe [ARGS...]
# The process becomes the program (exec), so its exit status is the program's and a signal sent
# to this process reaches the program itself.
#
# Wine's output must go to a file, never into a pipe: the wineserver that the first Wine process
# starts inherits the pipe and holds it open until the server exits, so the reader waits for
# seconds after the program has ended (for ever with a persistent server). The script refuses to
# start with a pipe on its standard output or error.
#
# Uses WINEPREFIX (default: build-win/wine-prefix of this work tree, made by wine-prefix.sh) and
# the display in DISPLAY.
set -u

if [ $# -lt 1 ]; then
  echo "usage: wine-run.sh PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
if [ -p /dev/stdout ] || [ -p /dev/stderr ]; then
  echo "wine-run.sh: standard output or error is a pipe; redirect them to a file" >&2
  exit 2
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX="${WINEPREFIX:-$here/../../build-win/wine-prefix}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
exec wine "$@" </dev/null
