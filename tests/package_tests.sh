#!/bin/bash
# Checks of the Debian package and of the programs it installs, one case per call:
#   package_tests.sh unpack DEB ROOT           ROOT afresh: the package's files (dpkg-deb -x)
#                                              and its control files in ROOT/DEBIAN
#   package_tests.sh lintian DEB               lintian finds no error and no warning
#   package_tests.sh contents ROOT             exactly the files that belong in it, each listed
#                                              in md5sums with its sum; stripped programs; icons
#                                              of their sizes; Depends from the libraries and
#                                              the run-time packages
#   package_tests.sh desktop ROOT              the entry is valid and names an installed
#                                              program and icon
#   package_tests.sh manpages ROOT             man --warnings says nothing about either page
#   package_tests.sh version ROOT              vorn-render --version names the package's version
#   package_tests.sh render ROOT BUILT_RENDER  the installed vorn-render, run from an empty
#                                              folder with no Vorn.dat anywhere, draws what the
#                                              built one draws
#   package_tests.sh page ROOT BUILT_PAGE      the installed page is the built one
# Each case prints what is wrong and exits 1, or exits 0.
set -u

fail() {
  echo "FAIL: $*"
  exit 1
}

# The files that the package installs, every one of them; private libraries go into the
# multiarch folder of the build machine's architecture.
MULTIARCH=$(gcc -print-multiarch)
EXPECTED_FILES="./usr/bin/vorn
./usr/bin/vorn-render
./usr/lib/$MULTIARCH/vorn/vorn-cairo.so
./usr/share/applications/vorn.desktop
./usr/share/doc/vorn/changelog.gz
./usr/share/doc/vorn/copyright
./usr/share/icons/hicolor/128x128/apps/vorn.png
./usr/share/icons/hicolor/256x256/apps/vorn.png
./usr/share/icons/hicolor/48x48/apps/vorn.png
./usr/share/lintian/overrides/vorn
./usr/share/man/man1/vorn-render.1.gz
./usr/share/man/man1/vorn.1.gz
./usr/share/vorn/web/index.html
./usr/share/vorn/web/manifest.webmanifest
./usr/share/vorn/web/sw.js"

# A proposition with every connective and a Greek atom.
PROPOSITION='alfa & (b | !gama)'

case_unpack() {
  local deb=$1 root=$2
  [ -f "$deb" ] || fail "no package $deb"
  rm -rf "$root"
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb cannot unpack $deb"
  dpkg-deb -e "$deb" "$root/DEBIAN" || fail "dpkg-deb cannot unpack the control files of $deb"
}

case_lintian() {
  local deb=$1
  lintian --fail-on error,warning --display-info "$deb" || fail "lintian reported errors or warnings"
}

case_contents() {
  local root=$1 got
  got=$(cd "$root" && find . -path ./DEBIAN -prune -o -type f -print | LC_ALL=C sort)
  [ "$got" = "$EXPECTED_FILES" ] ||
    fail "the package holds other files than expected:$(diff <(echo "$EXPECTED_FILES") <(echo "$got") | sed 's/^/ /')"

  # md5sums names every file, with the right sum.
  [ -f "$root/DEBIAN/md5sums" ] || fail "no md5sums"
  local listed
  listed=$(awk '{ print "./" $2 }' "$root/DEBIAN/md5sums" | LC_ALL=C sort)
  [ "$listed" = "$EXPECTED_FILES" ] || fail "md5sums lists: $listed"
  (cd "$root" && md5sum --check --quiet DEBIAN/md5sums) || fail "a sum in md5sums does not match"

  local program
  for program in vorn vorn-render; do
    file -b "$root/usr/bin/$program" | grep -q 'ELF.*, stripped' ||
      fail "usr/bin/$program is not a stripped executable: $(file -b "$root/usr/bin/$program")"
  done
  for module in "usr/lib/$MULTIARCH/vorn/vorn-cairo.so"; do
    file -b "$root/$module" | grep -q 'ELF.*shared object.*, stripped' ||
      fail "$module is not a stripped shared object: $(file -b "$root/$module")"
  done

  local size
  for size in 48 128 256; do
    file -b "$root/usr/share/icons/hicolor/${size}x$size/apps/vorn.png" |
      grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
      fail "the ${size}x$size icon is $(file -b "$root/usr/share/icons/hicolor/${size}x$size/apps/vorn.png")"
  done

  local depends
  depends=$(sed -n 's/^Depends: //p' "$root/DEBIAN/control")
  for package in x11-utils fonts-dejavu-core liballegro4.4 libcairo2 libpng16-16 libc6; do
    grep -Eq "(^|, )$package( \(|,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
  done
}

case_desktop() {
  local root=$1 entry=$1/usr/share/applications/vorn.desktop said
  said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $said"
  [ -z "$said" ] || fail "desktop-file-validate: $said"
  local exec icon
  exec=$(sed -n 's/^Exec=//p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  # The program takes no arguments: the entry passes none.
  [ -x "$root/usr/bin/$exec" ] || fail "Exec=$exec is no installed program"
  [ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "Icon=$icon is no installed icon"
}

case_manpages() {
  local root=$1 page said
  for page in vorn vorn-render; do
    said=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
           man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$said" ] || fail "man --warnings on $page.1: $said"
  done
}

case_version() {
  local root=$1 version said
  version=$(sed -n 's/^Version: //p' "$root/DEBIAN/control")
  [ -n "$version" ] || fail "the control file has no Version"
  said=$("$root/usr/bin/vorn-render" --version) || fail "vorn-render --version failed"
  [ "$said" = "vorn-render $version" ] || fail "vorn-render --version says '$said', the package is $version"
}

case_render() {
  local root=$1 built=$2 work status
  [ -z "$(find "$root" -iname 'vorn.dat')" ] || fail "the package holds a Vorn.dat"
  work=$(mktemp -d /tmp/vorn-package-XXXXXX)
  (cd "$work" && "$built" -o built.bmp -- "$PROPOSITION" >built.out 2>&1) || fail "the built vorn-render failed"
  mkdir "$work/empty"
  (cd "$work/empty" && env -u DISPLAY "$root/usr/bin/vorn-render" --nodes -o ../installed.bmp -- "$PROPOSITION" \
     >../installed.out 2>../installed.err)
  status=$?
  [ "$status" = 0 ] || fail "the installed vorn-render exited with $status: $(cat "$work/installed.err")"
  [ -z "$(ls -A "$work/empty")" ] || fail "the installed vorn-render left files in its folder: $(ls -A "$work/empty")"
  [ "$(head -n 1 "$work/installed.out")" = "(alfa&(b|(!gama)))" ] ||
    fail "the installed vorn-render printed: $(cat "$work/installed.out")"
  cmp -s "$work/built.bmp" "$work/installed.bmp" || fail "the installed vorn-render's picture differs from the built one's"
  # PDF and PNG through the installed module of the cairo writers.
  for format in pdf png; do
    (cd "$work" && "$built" -o "built.$format" -- "$PROPOSITION" >/dev/null 2>&1) ||
      fail "the built vorn-render wrote no $format"
    (cd "$work/empty" && env -u DISPLAY "$root/usr/bin/vorn-render" -o "../installed.$format" -- "$PROPOSITION" \
       >/dev/null 2>../installed.err) || fail "the installed vorn-render wrote no $format: $(cat "$work/installed.err")"
    cmp -s "$work/built.$format" "$work/installed.$format" ||
      fail "the installed vorn-render's $format differs from the built one's"
  done
  rm -rf "$work"
}

case_page() {
  local root=$1 built=$2 name
  for name in index.html manifest.webmanifest sw.js; do
    cmp -s "$root/usr/share/vorn/web/$name" "$(dirname "$built")/$name" ||
      fail "the installed $name is not the one built beside $built"
  done
}

name=${1:-}
shift || true
case "$name" in
  unpack|lintian|contents|desktop|manpages|version|render|page) "case_$name" "$@" ;;
  *) echo "usage: package_tests.sh unpack|lintian|contents|desktop|manpages|version|render|page ARGS"; exit 2 ;;
esac
