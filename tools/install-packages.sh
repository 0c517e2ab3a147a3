#!/bin/sh
# install-packages.sh PACKAGE...: installs whichever of the Debian packages is missing, without
# questions and without recommends, through sudo when not root. install-packages.sh --update
# refreshes the package lists alone (after a change of apt's sources). An i386 package enables the i386
# architecture first. The package lists are refreshed only when something must be installed.
# While another apt or dpkg run holds one of the package system's locks, it waits, says so, and
# gives up after VORN_APT_WAIT seconds (600 by default) with a message naming the lock.
set -u

wait_limit=${VORN_APT_WAIT:-600}
if [ "$(id -u)" = 0 ]; then sudo=; else sudo=sudo; fi

update_only=
if [ "${1:-}" = --update ]; then update_only=yes; shift; fi

missing=
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    missing="$missing $p"
done
[ -n "$missing$update_only" ] || exit 0
[ -z "$missing" ] || echo "Installing:$missing"

# The locks apt and dpkg take: the front end's, dpkg's own, the package lists' and the
# downloads'. They are fcntl locks, which /proc/locks lists by device and inode. (The tests
# point VORN_APT_LOCKS at files of their own.)
locks=${VORN_APT_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock}

# held_lock: prints the first lock that another process holds, or nothing. /proc/locks names a
# locked file as MAJOR:MINOR:INODE of its file system, major and minor in hex.
held_lock() {
  for f in $locks; do
    dev=$(stat -L -c %d "$f" 2>/dev/null) || continue
    inode=$(stat -L -c %i "$f") || continue
    major=$(( ((dev >> 8) & 0xfff) | ((dev >> 32) & ~0xfff) ))
    minor=$(( (dev & 0xff) | ((dev >> 12) & ~0xff) ))
    id=$(printf '%02x:%02x:%s' "$major" "$minor" "$inode")
    if grep -q " $id " /proc/locks 2>/dev/null; then
      echo "$f"
      return
    fi
  done
}

started=$(date +%s)
said=
# wait_for_locks: returns once no lock is held, or fails once the time is over.
wait_for_locks() {
  while lock=$(held_lock) && [ -n "$lock" ]; do
    if [ $(( $(date +%s) - started )) -ge "$wait_limit" ]; then
      echo "install-packages: another apt or dpkg run has held $lock for more than $wait_limit s; giving up (let it finish, then run the command again)" >&2
      return 1
    fi
    if [ -z "$said" ]; then
      echo "install-packages: waiting for another apt or dpkg run to release $lock (at most $wait_limit s)"
      said=yes
    fi
    sleep 2
  done
}

# apt_run ARGS...: runs apt-get; a run that lost the race for a lock (taken between the check
# and apt's own attempt) is tried again while time remains. apt's own timeout covers the
# front end's lock.
apt_run() {
  log=$(mktemp) || return 1
  while :; do
    wait_for_locks || { rm -f "$log"; return 1; }
    remaining=$(( wait_limit - ($(date +%s) - started) ))
    [ "$remaining" -gt 0 ] || remaining=1
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$remaining" "$@" \
      </dev/null 2>"$log"
    status=$?
    if [ "$status" != 0 ] && grep -Eq 'Could not get lock|Unable to lock|Unable to acquire' "$log" &&
       [ $(( $(date +%s) - started )) -lt "$wait_limit" ]; then
      continue
    fi
    cat "$log" >&2
    rm -f "$log"
    return "$status"
  done
}

if [ -n "$update_only" ]; then
  apt_run update -qq
  exit
fi
case "$missing" in
  *:i386*)
    dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386 ||
      exit 1 ;;
esac
# shellcheck disable=SC2086 # the names are Debian package names, split on blanks on purpose
apt_run update -qq && apt_run install -y -qq --no-install-recommends $missing
