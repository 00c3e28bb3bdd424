#!/bin/bash
# Tests the Debian package as a player gets it: builds the .deb (cpack), makes
# a clean Debian 12 root with debootstrap from Debian's mirror (once; kept as
# a pristine copy in BASE), installs the package there with apt-get (which
# fetches its dependencies: SDL2, GL, GLU, ...), and runs the installed game
# as a fresh ordinary user on a virtual display inside that root. Checks that
# `dashlings` is on the user's PATH, that it draws the textured picture set
# (so it found its data), that it wrote its files only in the user's
# XDG_DATA_HOME/dashlings, that the standard track was copied there, and that
# the installed files are as packaged (dpkg --verify). Before that, the
# package passes Debian's checks (tests/package/check_package.sh).
#
# Needs root (debootstrap, chroot, mounts) and Debian's mirror; takes a few
# minutes the first time. Run by hand:
#   bash tools/test-deb.sh [BUILD_DIR] [BASE]   (defaults: build, /var/tmp/dashlings-deb-base)
set -eu
cd "$(dirname "$0")/.."
source_dir=$(pwd)
build=$(cd "${1:-build}" && pwd)
base=${2:-/var/tmp/dashlings-deb-base}
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
mirror=${mirror:-http://deb.debian.org/debian}

fail() { echo "FAIL: $*" >&2; exit 1; }

bash tools/install-packages.sh --deb
echo "== Debian's checks on the package (lintian, hardening-check, appstreamcli, desktop-file-validate, man)"
bash tests/package/check_package.sh "$build" > "$build/package-checks.log" 2>&1 ||
  { cat "$build/package-checks.log"; fail "the package fails Debian's checks"; }
tail -1 "$build/package-checks.log"
echo "== building the package"
(cd "$build" && cpack -G DEB > cpack.log) || { cat "$build/cpack.log"; fail "cpack failed"; }
deb=$(ls -t "$build"/dashlings_*.deb | head -1)
echo "== $deb"
dpkg-deb -I "$deb" | sed -n 's/^ \(Package\|Version\|Depends\|Section\):/  \1:/p'

if [ ! -x "$base/usr/bin/apt-get" ]; then
  echo "== making a clean Debian 12 root in $base (from $mirror)"
  rm -rf "$base.part"
  debootstrap --variant=minbase bookworm "$base.part" "$mirror" > /tmp/dashlings-debootstrap.log 2>&1 ||
    { tail /tmp/dashlings-debootstrap.log; fail "debootstrap failed (log: /tmp/dashlings-debootstrap.log)"; }
  mv "$base.part" "$base"
fi

# Every run installs into a fresh copy of the pristine root.
root=$(mktemp -d /var/tmp/dashlings-deb-root.XXXXXX)
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
cp -a "$base/." "$root/"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/dashlings.deb"
cp tests/own_display.sh "$root/tmp/own_display.sh"
in_root() { chroot "$root" "$@"; }

echo "== installing the package and a virtual display in the clean root"
in_root apt-get update -qq > /dev/null
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -qq --no-install-recommends /tmp/dashlings.deb xvfb \
  > "$root/tmp/apt.log" 2>&1 || { tail -20 "$root/tmp/apt.log"; fail "apt-get could not install the package"; }
in_root dpkg -s dashlings | grep -q '^Status: install ok installed' || fail "the package is not installed"
in_root useradd -m player
# The controls' font is a link into fonts-dejavu-core, which apt-get brought.
[ -s "$root/usr/share/games/dashlings/datgui/controls.ttf" ] || fail "the controls' font link leads nowhere"

# As the player logs in: Debian's own PATH for ordinary users.
as_player() { in_root su - player -c "$1"; }
where=$(as_player 'command -v dashlings') || fail "dashlings is not on the player's PATH"
[ "$where" = /usr/games/dashlings ] || fail "dashlings found at $where"
as_player 'dashlings --version' | grep -qx 'dashlings [0-9.]*' || fail "dashlings --version"
echo "== $where, $(as_player 'dashlings --version')"

echo "== the installed game draws the picture set as the player"
as_player 'touch /tmp/before; XDG_DATA_HOME=$HOME/xdg SDL_AUDIODRIVER=dummy bash /tmp/own_display.sh dashlings --pictures' \
  > "$root/tmp/pictures.out" 2>&1 || { tail "$root/tmp/pictures.out"; fail "the picture set failed"; }
player="$root/home/player/xdg/dashlings"
shots="$player/screenshots"
[ -s "$shots/menu.png" ] || { tail "$root/tmp/pictures.out"; fail "no pictures in the player's folder"; }
(cd "$shots" && for f in *.png; do printf '%s %s\n' "${f%.png}" "$(identify -format '%#' "$f")"; done) > "$root/tmp/actual.txt"
if diff -q tests/pictures/expected.txt "$root/tmp/actual.txt" > /dev/null; then
  echo "   all $(wc -l < "$root/tmp/actual.txt") pictures pixel for pixel as the build's picture set"
else
  # Another Mesa than the build machine's may round a few pixels otherwise:
  # then the pictures must at least be textured (thousands of colours).
  colours=$(identify -format '%k' "$shots/race-start-chase-racer.png")
  [ "$colours" -gt 2000 ] || fail "the race picture has $colours colours: untextured (no data found?)"
  echo "   pictures differ from the build's by some pixels (another Mesa?); the race shows $colours colours"
fi
cmp -s "$player/maps/test.Map" "$root/usr/share/games/dashlings/maps/test.Map" || fail "the standard track was not copied"
echo "   the standard track was copied to ~/xdg/dashlings/maps/test.Map"

# Nothing written outside the player's folder: no new file anywhere in the
# root but there (and Mesa's shader cache), the package's files as packaged.
stray=$(cd "$root" && find . -xdev -type f -newer tmp/before ! -path './home/player/xdg/dashlings/*' \
  ! -path './tmp/*' ! -path './home/player/.cache/mesa_shader_cache/*' | head -5)
[ -z "$stray" ] || fail "files written outside the player's folder: $stray"
in_root dpkg --verify dashlings || fail "installed files changed"
echo "   files written: $(cd "$player" && find . -type f | wc -l), all in ~/xdg/dashlings; dpkg --verify clean"
echo "ok: the package installs and plays in a clean Debian 12 root"
