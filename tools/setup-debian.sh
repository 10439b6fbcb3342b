#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the application need, and nothing else
# (with --fuzz, also the compiler of the fuzz targets). Safe to run again: it only installs what
# is missing, and finds that out in one query.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  # Xlib: how held keys repeat on the X server (platform/qt/KeyRepeat.cpp); xcb: other programs'
  # requests for a clipboard picture held back until it is made (platform/qt/SelectionWaits.cpp).
  libx11-dev libxcb1-dev
  # The toolkit's own dialogs and buttons in Japanese and Chinese (qtbase_ja.qm, qtbase_zh_CN.qm).
  qt6-translations-l10n
  liblcms2-dev liblua5.1-0-dev libtinyxml-dev libsnappy-dev zlib1g-dev
  libpng-dev libjpeg-dev libtiff-dev libboost-dev libharfbuzz-dev
  libgtest-dev libgmock-dev libbenchmark-dev dbus-daemon
  # A key held on a virtual X server in the tests, pressed through its test extension.
  libxtst6
  xvfb xauth fonts-dejavu-core fonts-wqy-microhei fonts-ipafont-gothic fonts-ipafont-mincho locales
  # The PSD exchange tests open and write layered files with another program's reader and writer;
  # the end-to-end checks (tests/e2e) read the screen with it.
  imagemagick
  # The PSD exchange tests read our merged pictures as psd-tools shows them.
  python3-psd-tools
  # The end-to-end checks: a window manager on the private X server, and real pointer and keys;
  # xwininfo reads the windows' frames as the window manager placed them.
  openbox xdotool x11-utils
  # The clipboard checks read what the program offers other programs as another program would.
  xclip
  # The colour profiles ghostscript uses, in a sub-folder of the system's colour folder: the
  # end-to-end check of colour management chooses its RGB and CMYK profiles among them.
  libgs-common
)

# The libFuzzer targets (fuzz/*/build.sh, run by hand) need a clang whose C++20 support covers
# the image core's constrained members, with its sanitizer and fuzzer runtimes.
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang-16 libclang-rt-16-dev)
fi

# One dpkg query for the whole list; packages it does not know are simply not printed.
declare -A installed=()
while read -r name state; do
  [ "$state" = "installed" ] && installed[${name%%:*}]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Number texts must not change with the user's locale; the tests check that under these two.
locales=$(locale -a 2>/dev/null || true)
for loc in de_DE fr_FR; do
  if ! grep -qix "${loc}\.utf-\?8" <<<"$locales"; then
    "${sudo_cmd[@]}" localedef -i "$loc" -f UTF-8 "$loc.UTF-8" || echo "Could not generate $loc.UTF-8"
  fi
done
