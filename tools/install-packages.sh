#!/bin/bash
# Installs the Debian packages that building, running and testing Dashlings
# need, when they are missing. Needs root (or sudo) only when something is missing.
#   bash tools/install-packages.sh [--windows] [--deb]
# --windows adds what the Windows build and its tests under wine need; --deb
# what tools/test-deb.sh needs to make a clean Debian root.
set -e
WINDOWS_PACKAGES="g++-mingw-w64-x86-64 libz-mingw-w64-dev wine64 pulseaudio pulseaudio-utils zip unzip nsis"
DEB_TEST_PACKAGES="debootstrap"
# dpkg-dev and file: cpack's Debian package and its library dependencies.
PACKAGES="build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core \
libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0 mesa-utils xvfb xauth xdotool x11-utils libx11-dev \
libstb-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev imagemagick sox clang libclang-rt-14-dev python3 dpkg-dev file strace"
# The package's checkers (tests/package): lintian, appstreamcli,
# desktop-file-validate, hardening-check (devscripts) and man.
CHECK_PACKAGES="lintian appstream desktop-file-utils devscripts man-db"
for option in "$@"; do
  case "$option" in
  --windows) PACKAGES="$PACKAGES $WINDOWS_PACKAGES" ;;
  --deb) PACKAGES="$PACKAGES $DEB_TEST_PACKAGES" ;;
  esac
done
missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || printf ' %s' "$p"
  done
}
missing=$(missing $PACKAGES)
missing_checkers=$(missing $CHECK_PACKAGES)
if [ -n "$missing$missing_checkers" ]; then
  echo "== installing Debian packages:$missing$missing_checkers"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  [ -z "$missing" ] || DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
  # The checkers alone, without what they recommend (devscripts would bring
  # a whole packager's desk).
  [ -z "$missing_checkers" ] || DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing_checkers
fi
