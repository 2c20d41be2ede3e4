# Shared by test.sh and run.sh: installs what the build needs and configures the build folder.
VT_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libqt6network6 libgtest-dev libgmock-dev \
libgif-dev libbenchmark-dev ccache fonts-dejavu-core chromium qt6-webengine-dev fonts-liberation \
xvfb openbox xdotool x11-utils"

vt_install_packages() {
  local missing=()
  for p in $VT_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (run as root, or install them with apt-get)" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}

vt_build() {
  local top=$1
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$top/build" -j "$(nproc)"
}
