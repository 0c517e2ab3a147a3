#!/bin/sh
# Makes `apt-get source` work: when no deb-src entry is configured, writes one for the Debian
# archive, with the same URIs, suites, components and key as the configured deb entries of that
# archive (the security archive and third-party repositories are left alone). Prints what it did;
# does nothing when a deb-src entry already exists. Run as root.
set -eu

# APT_ETC points elsewhere only to try the script on a copy of the configuration.
ETC=${APT_ETC:-/etc/apt}
OUT=$ETC/sources.list.d/vorn-deb-src.sources
LISTS=$(ls "$ETC"/sources.list "$ETC"/sources.list.d/*.list 2>/dev/null || true)
STANZAS=$(ls "$ETC"/sources.list.d/*.sources 2>/dev/null || true)

if { [ -n "$LISTS" ] && grep -Eqs '^[[:space:]]*deb-src[[:space:]]' $LISTS; } ||
   { [ -n "$STANZAS" ] && grep -Eqis '^Types:.*deb-src' $STANZAS; }; then
  echo "deb-src: already configured"
  exit 0
fi

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT

# deb822 stanzas: keep those of type deb whose URI is a Debian archive root (.../debian).
if [ -n "$STANZAS" ]; then
  awk '
    function flush() {
      if (is_deb && uris ~ /\/debian\/?$/ && enabled) {
        print "Types: deb-src"; print "URIs: " uris; print "Suites: " suites
        print "Components: " comps; if (key != "") print "Signed-By: " key; print ""
      }
      is_deb = 0; uris = suites = comps = key = ""; enabled = 1
    }
    BEGIN { enabled = 1 }
    /^[[:space:]]*$/ { flush(); next }
    /^#/ { next }
    tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") is_deb = 1 }
    tolower($1) == "uris:" { $1 = ""; uris = substr($0, 2) }
    tolower($1) == "suites:" { $1 = ""; suites = substr($0, 2) }
    tolower($1) == "components:" { $1 = ""; comps = substr($0, 2) }
    tolower($1) == "signed-by:" { $1 = ""; key = substr($0, 2) }
    tolower($1) == "enabled:" { enabled = (tolower($2) != "no") }
    END { flush() }
  ' $STANZAS >>"$tmp"
fi

# One-line entries: deb [options] URI suite components...
if [ -n "$LISTS" ]; then
  awk '
    $1 != "deb" { next }
    {
      i = 2; key = ""
      if ($2 ~ /^\[/) {
        opts = ""
        while (i <= NF) { opts = opts " " $i; if ($i ~ /\]$/) { i++; break } i++ }
        if (match(opts, /signed-by=[^] ]+/)) key = substr(opts, RSTART + 10, RLENGTH - 10)
      }
      uri = $i; suite = $(i + 1); comps = ""
      for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $j
      if (uri !~ /\/debian\/?$/) next
      print "Types: deb-src"; print "URIs: " uri; print "Suites: " suite
      print "Components: " comps; if (key != "") print "Signed-By: " key; print ""
    }
  ' $LISTS >>"$tmp"
fi

if [ ! -s "$tmp" ]; then
  echo "deb-src: no Debian archive among the configured deb entries; add a deb-src line by hand" >&2
  exit 1
fi
install -m 644 "$tmp" "$OUT"
echo "deb-src: wrote $OUT"
cat "$OUT"
