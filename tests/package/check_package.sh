#!/bin/bash
# The Debian package as a distribution's checks see it: builds the .deb with
# cpack (into a folder of its own) and runs Debian's tools on it.
#   - lintian prints no error and no warning, and every note it prints (I:,
#     P:) is one that packaging/README.md explains;
#   - hardening-check finds both executables hardened (PIE, stack protector,
#     fortified functions, RELRO, BIND_NOW);
#   - the AppStream metadata passes appstreamcli validate --strict and the
#     desktop entry desktop-file-validate; the metadata's screenshots are
#     pictures of the picture set;
#   - man renders both manual pages without a warning;
#   - the changelog's version is the package's, and the controls' font link
#     leads to the file of a package the .deb depends on.
# Usage: check_package.sh BUILD_DIR
# Exits 77 (skipped) when a tool is missing, except under CI (CI=true).
set -u
BUILD="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
fail() { echo "FAIL: $*"; exit 1; }

for tool in cpack lintian hardening-check appstreamcli desktop-file-validate man dpkg-deb dpkg-parsechangelog; do
  if ! command -v "$tool" > /dev/null; then
    [ "${CI:-}" = true ] && fail "$tool is missing (tools/install-packages.sh installs it)"
    echo "$tool is missing: package checks skipped"; exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/dashlings_*.deb)
dpkg-deb -x "$deb" "$work/root"
echo "== $(basename "$deb")"

# lintian: errors and warnings fail; a note must be explained.
lintian --pedantic --display-info --display-experimental "$deb" 2> /dev/null > "$work/lintian.txt"
cat "$work/lintian.txt"
! grep -q '^[EW]: ' "$work/lintian.txt" || fail "lintian reports errors or warnings"
for tag in $(sed -n 's/^[IPX]: [^ ]*: \([^ ]*\).*/\1/p' "$work/lintian.txt" | sort -u); do
  grep -q "\`$tag\`" "$source_dir/packaging/README.md" || fail "lintian's note $tag is not explained in packaging/README.md"
done

hardening-check --nocfprotection "$work/root/usr/games/dashlings" "$work/root/usr/games/dashlings-xmrender" ||
  fail "the executables are not hardened"

appstreamcli validate --strict --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
desktop-file-validate "$work/root/usr/share/applications/dashlings.desktop" || fail "desktop-file-validate"
# The metadata's screenshots are pictures of the picture set.
shots=$(sed -n 's|.*<image[^>]*>[^<]*/\([^/<]*\)\.png</image>.*|\1|p' "$work"/root/usr/share/metainfo/*.metainfo.xml)
[ "$(echo "$shots" | wc -w)" -ge 2 ] || fail "the metadata shows fewer than two screenshots"
for shot in $shots; do
  grep -q "^$shot " "$source_dir/tests/pictures/expected.txt" || fail "the screenshot $shot.png is not a picture of the picture set"
done

for page in man6/dashlings.6.gz man1/dashlings-xmrender.1.gz; do
  file="$work/root/usr/share/man/$page"
  # (as lintian renders it; the bold letters come overstruck)
  MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$file" > "$work/page.txt" 2> "$work/page.err" ||
    { cat "$work/page.err"; fail "man cannot render $page"; }
  [ ! -s "$work/page.err" ] || { cat "$work/page.err"; fail "man warns about $page"; }
  sed -i 's/.\x08//g' "$work/page.txt"
  grep -q '^NAME' "$work/page.txt" && grep -q '^SYNOPSIS' "$work/page.txt" || fail "$page renders without NAME or SYNOPSIS"
done
echo "== both manual pages render without warnings"

version=$(dpkg-deb -f "$deb" Version)
zcat "$work/root/usr/share/doc/dashlings/changelog.gz" > "$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's latest version is not the package's $version"

font="$work/root/usr/share/games/dashlings/datgui/controls.ttf"
[ -L "$font" ] || fail "the controls' font is not a link"
target=$(realpath -m "/usr/share/games/dashlings/datgui/$(readlink "$font")")
owner=$(dpkg -S "$target" 2> /dev/null | cut -d: -f1)
[ -n "$owner" ] || fail "the controls' font links to $target, which no package holds"
dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -qx " *$owner" || fail "the package does not depend on $owner for $target"
echo "ok: lintian, hardening-check, appstreamcli, desktop-file-validate and man accept the package"
