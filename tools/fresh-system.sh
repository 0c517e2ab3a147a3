#!/usr/bin/env bash
# fresh-system.sh [--user NAME] [--commit REV] [--cache DIR] [--keep DIR] COMMAND...: runs COMMAND (through
# bash, in a clone of this checkout at REV, HEAD by default) inside a minimal Debian 12 system
# made for this run alone: debootstrap --variant=minbase with git, make and ca-certificates, as
# a new machine has them, so that nothing installed on this machine is seen and a missing
# install step fails as it would there. With --user, the system also has sudo and a user NAME
# who may use it without a password, and the clone is NAME's, in /home/NAME/vorn; COMMAND still
# starts as root (`runuser -u NAME -- ...` runs a step as NAME). Needs root.
#
# The system gets apt's package sources from this machine's apt configuration (the same Debian
# mirror and suites, and the settings of how apt reaches them); its /proc, /sys, /dev and
# /dev/pts, and a /dev/shm and a /tmp of its own, are mounted in a mount and process namespace of
# its own, so that every mount and every process left inside ends with the run, also on a
# failure or a signal. The folder is removed afterwards; never while anything is mounted in it.
# Downloaded packages are kept in DIR (/var/cache/vorn-fresh-system by default) between runs:
# linked into each system's own apt cache, never shared live, so that two systems at once do not
# share apt's locks; each system still installs them itself.
#
# With --keep, when COMMAND fails, what the tests keep of a failure (the screenshots of
# build/gui-output and build/web-output, and the GUI tests' work folders, Wine's too) is copied to DIR on
# this machine before the system goes.
#
# Prints "fresh-system: ready after N s" once the system is made, and exits with COMMAND's
# status, or 125 when the system could not be made.
set -u

usage() {
  echo "usage: tools/fresh-system.sh [--user NAME] [--commit REV] [--cache DIR] [--keep DIR] COMMAND..." >&2
  exit 125
}

user= commit=HEAD cache=/var/cache/vorn-fresh-system inside= keep=
while [ $# -gt 0 ]; do
  case $1 in
    --user) [ $# -ge 2 ] || usage; user=$2; shift 2 ;;
    --commit) [ $# -ge 2 ] || usage; commit=$2; shift 2 ;;
    --cache) [ $# -ge 2 ] || usage; cache=$2; shift 2 ;;
    --keep) [ $# -ge 2 ] || usage; keep=$2; shift 2 ;;
    --inside) [ $# -ge 2 ] || usage; inside=$2; shift 2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || usage
say() { echo "fresh-system: $*"; }
fail() { echo "fresh-system: $*" >&2; exit 125; }

# --- inside the namespaces: make the system, mount, run ----------------------------------

# host_mirror: the Debian archive's URI from this machine's apt sources (deb822 or one-line).
host_mirror() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'tolower($1) == "uris:" { for (i = 2; i <= NF; i++) if ($i ~ /\/debian\/?$/) { print $i; exit } }' "$f"
  done | head -n 1 | grep . && return
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /\/debian\/?$/) { print $i; exit } }' |
    head -n 1 | grep .
}

# copy_apt_configuration ROOT: the package sources this machine's apt reads (but the deb-src
# entry that `make windows` writes, which the new system must write itself), the keys they name,
# and the settings of how apt fetches (proxies, the validity of the lists) that are this
# machine's own rather than an installed package's.
copy_apt_configuration() {
  local root=$1 f key
  rm -f "$root/etc/apt/sources.list"
  mkdir -p "$root/etc/apt/sources.list.d" "$root/etc/apt/apt.conf.d"
  [ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$root/etc/apt/"
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    [ "$(basename "$f")" = vorn-deb-src.sources ] && continue
    cp "$f" "$root/etc/apt/sources.list.d/"
    for key in $(awk 'tolower($1) == "signed-by:" { print $2 }' "$f"; grep -o 'signed-by=[^] ]*' "$f" | cut -d= -f2); do
      [ -f "$key" ] && [ ! -e "$root$key" ] && mkdir -p "$root$(dirname "$key")" && cp "$key" "$root$key"
    done
  done
  # This machine's own settings (no package's) of how apt fetches.
  for f in /etc/apt/apt.conf.d/*; do
    [ -f "$f" ] && ! dpkg -S "$f" >/dev/null 2>&1 &&
      grep -v '^[[:space:]]*\(//\|#\)' "$f" | grep -q 'Acquire' && cp "$f" "$root/etc/apt/apt.conf.d/"
  done
  # Downloaded packages stay in the system's cache, to be kept for the next run.
  echo 'Binary::apt::APT::Keep-Downloaded-Packages "true";' >"$root/etc/apt/apt.conf.d/10vorn-keep-packages"
}

run_inside() {
  local root=$1 began mirror home dir mnt
  shift
  began=$(date +%s)
  mirror=$(host_mirror) || fail "no Debian archive among this machine's apt sources"
  mkdir -p "$root.debootstrap-cache"
  cp -al "$cache/archives/." "$root.debootstrap-cache/" 2>/dev/null
  rm -rf "$root.debootstrap-cache/partial" "$root.debootstrap-cache/lock"
  say "making a minimal Debian 12 in $root (from $mirror)"
  if ! debootstrap --variant=minbase --include="git,make,ca-certificates${user:+,sudo}" \
        --cache-dir="$root.debootstrap-cache" bookworm "$root" "$mirror" >"$root.log" 2>&1; then
    tail -n 20 "$root.log"
    fail "debootstrap failed"
  fi
  cp /etc/resolv.conf /etc/hosts "$root/etc/" 2>/dev/null
  copy_apt_configuration "$root"
  # The system is thrown away after the run: dpkg need not sync every file it unpacks.
  echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/vorn-unsafe-io"
  cp -al "$root.debootstrap-cache/." "$root/var/cache/apt/archives/" 2>/dev/null
  rm -rf "$root/var/cache/apt/archives/lock" "$root/var/cache/apt/archives/partial"
  mkdir -p "$root/var/cache/apt/archives/partial"

  for mnt in proc sys dev dev/pts dev/shm tmp; do mkdir -p "$root/$mnt"; done
  # The system's / is a mount point of its own, as on every machine, so that what changes the
  # propagation of / (unshare --mount) works inside as it does there.
  mount --bind "$root" "$root" &&
    mount -t proc proc "$root/proc" &&
    mount -t sysfs sysfs "$root/sys" &&
    mount --bind /dev "$root/dev" &&
    mount --bind /dev/pts "$root/dev/pts" &&
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" &&
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp" || fail "cannot mount the system's file systems"

  if [ -n "$user" ]; then
    chroot "$root" useradd --create-home --shell /bin/bash "$user" || fail "cannot add the user $user"
    chmod 755 "$root/home/$user"
    echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
    chmod 440 "$root/etc/sudoers.d/$user"
    home=/home/$user
  else
    home=/root
  fi
  dir=$home/vorn
  git clone -q --no-checkout "$repo" "$root$dir" && git -C "$root$dir" checkout -q "$commit" ||
    fail "cannot clone $repo at $commit"
  [ -z "$user" ] || chroot "$root" chown -R "$user:$user" "$dir"
  say "ready after $(( $(date +%s) - began )) s; running: $*"
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd $(printf '%q' "$dir") && $*" </dev/null
  status=$?
  if [ "$status" != 0 ] && [ -n "$keep" ]; then
    mkdir -p "$keep"
    for f in "$root$dir"/build*/gui-output "$root$dir"/build*/web-output "$root"/tmp/vorn-gui-* \
             "$root"/tmp/vorn-wine-*; do
      [ -e "$f" ] && cp -a "$f" "$keep/" 2>/dev/null
    done
    say "kept what the failed tests left in $keep"
  fi
  return "$status"
}

repo=$(git rev-parse --show-toplevel 2>/dev/null) || fail "run it inside the project's checkout"
if [ -n "$inside" ]; then
  run_inside "$inside" "$@"
  exit
fi

# --- outside: the folder, the namespaces, and what is left afterwards ----------------------

[ "$(id -u)" = 0 ] || fail "needs root (debootstrap, chroot, mounts)"
commit=$(git -C "$repo" rev-parse --verify "$commit^{commit}") || fail "no commit $commit"
command -v debootstrap >/dev/null || sh "$repo/tools/install-packages.sh" debootstrap >/dev/null ||
  fail "cannot install debootstrap"
mkdir -p "$cache/archives" || fail "cannot make the package cache $cache"
root=$(mktemp -d /var/tmp/vorn-fresh-system.XXXXXX) || fail "cannot make a folder in /var/tmp"
# The system's / : every user must be able to go through it (mktemp makes it 0700).
chmod 755 "$root"

child=
cleanup() {
  local f
  trap '' INT TERM HUP
  [ -z "$child" ] || { kill -KILL "$child" 2>/dev/null; wait "$child" 2>/dev/null; }
  # Keep what this run downloaded for the next one: new names only, as links where possible.
  for f in "$root"/var/cache/apt/archives/*.deb "$root.debootstrap-cache"/*.deb; do
    [ -f "$f" ] && [ ! -e "$cache/archives/${f##*/}" ] &&
      { ln "$f" "$cache/archives/" 2>/dev/null || cp "$f" "$cache/archives/"; }
  done
  # The namespaces ended with their last process, and their mounts with them; a mount that is
  # still seen here would lead rm into this machine's own files.
  if findmnt -rn -o TARGET | grep -q "^$root\(/\|\$\)"; then
    echo "fresh-system: $root still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$root" "$root.debootstrap-cache"
  fi
  rm -f "$root.log"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# unshare's child is the namespace's first process: when it ends, every process left in the
# namespace is killed, and when unshare is killed, so is it.
unshare --mount --pid --fork --propagation private --kill-child \
  "$repo/tools/fresh-system.sh" --inside "$root" ${user:+--user "$user"} --commit "$commit" \
  --cache "$cache" ${keep:+--keep "$keep"} -- "$@" &
child=$!
wait "$child"
status=$?
child=
exit "$status"
