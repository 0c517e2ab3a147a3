#!/bin/sh
# Creates the Wine prefix the Windows tests run in, at the absolute path $1, once: a later call
# finds the marker file and does nothing. The prefix is the tests' own and can be thrown away.
#   - mscoree and mshtml are disabled: Wine would otherwise offer to install .NET and Gecko.
#   - The X11 driver's Managed = N: with no window manager on Xvfb, a managed window makes every
#     program exit wait about 2 s for the window manager's answer.
set -eu

prefix=$1
case "$prefix" in /*) ;; *) echo "wine-prefix.sh: the prefix path must be absolute" >&2; exit 2;; esac
[ -f "$prefix/.vorn-ready" ] && exit 0

rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
log=$prefix.log
export WINEPREFIX="$prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
start=$(date +%s)
wineboot --init >"$log" 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >>"$log" 2>&1
wineserver --wait
touch "$prefix/.vorn-ready"
echo "Wine prefix $prefix made in $(( $(date +%s) - start )) s ($(du -sh "$prefix" | cut -f1))"
