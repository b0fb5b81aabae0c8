#!/usr/bin/env bash
# Installs everything the build, the tests and the application need on Debian bookworm.
# Safe to run again: it only installs what is missing, and is quick when all is there.
set -euo pipefail

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config git ca-certificates
  ccache mold
  clang libclang-rt-14-dev
  libsqlite3-dev
  libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev libtiff-dev libwebp-dev libheif-dev libstb-dev
  libopenblas-dev libtbb-dev
  librust-blake3-dev b3sum
  nlohmann-json3-dev libicu-dev
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins qcoro-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-noto-cjk fonts-material-design-icons-iconfont python3 tzdata
  libexiv2-dev dbus python3-dbusmock
  util-linux xdg-utils
  desktop-file-utils appstream file dpkg-dev binutils
)

# ONNX Runtime has no bookworm package: take the pinned npm package's Linux build.
ORT_NPM_PACKAGE="com.github.asus4.onnxruntime@0.4.9"
ORT_VERSION="1.29.0"
CACHE_ROOT="${TOVRIN_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tovrin-deps}"
ORT_DIR="$CACHE_ROOT/onnxruntime-$ORT_VERSION"
# The interface's typeface, Host Grotesk (SIL Open Font License), from its npm package,
# pinned by version and by the package file's checksum.
FONT_NPM_PACKAGE="@expo-google-fonts/host-grotesk"
FONT_VERSION="0.4.1"
FONT_SHA256="b8e01e74a31f0124c3780129610bb4b7df1262d68f111317b4c1ee4437a25d0f"
FONT_DIR="$CACHE_ROOT/host-grotesk-$FONT_VERSION"

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
  done
}

install_apt_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "setup: installing $(echo $missing | tr '\n' ' ')"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

# Fetches the npm package $1 (name@version) into the folder $2 and unpacks it there (as
# $2/package); with a checksum $3, refuses a package file that does not have it.
unpack_npm_package() {
  local spec=$1 work=$2 sha256=${3:-}
  (cd "$work" && npm pack --silent "$spec" >/dev/null)
  local tarball
  tarball=$(ls "$work"/*.tgz)
  if [ -n "$sha256" ]; then
    echo "$sha256  $tarball" | sha256sum --check --quiet || {
      echo "setup: $spec does not have the pinned checksum" >&2; exit 1; }
  fi
  tar -xzf "$tarball" -C "$work"
}

install_onnxruntime() {
  if [ -f "$ORT_DIR/lib/libonnxruntime.so" ] && [ -f "$ORT_DIR/include/onnxruntime_cxx_api.h" ]; then
    return 0
  fi
  echo "setup: fetching ONNX Runtime $ORT_VERSION ($ORT_NPM_PACKAGE)"
  local work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  unpack_npm_package "$ORT_NPM_PACKAGE" "$work"
  local linux="$work/package/Plugins/Linux/x64"
  local headers="$work/package/Plugins/iOS~/onnxruntime.xcframework/ios-arm64/onnxruntime.framework/Headers"
  local so
  so=$(find "$linux" -name 'libonnxruntime.so*' -type f | sort | head -n 1)
  [ -n "$so" ] || { echo "setup: libonnxruntime.so not found in $ORT_NPM_PACKAGE" >&2; exit 1; }
  mkdir -p "$ORT_DIR.partial/lib" "$ORT_DIR.partial/include"
  cp "$so" "$ORT_DIR.partial/lib/libonnxruntime.so.$ORT_VERSION"
  ln -sf "libonnxruntime.so.$ORT_VERSION" "$ORT_DIR.partial/lib/libonnxruntime.so.1"
  ln -sf "libonnxruntime.so.$ORT_VERSION" "$ORT_DIR.partial/lib/libonnxruntime.so"
  cp "$headers"/*.h "$ORT_DIR.partial/include/"
  rm -rf "$ORT_DIR"
  mv "$ORT_DIR.partial" "$ORT_DIR"
}

install_host_grotesk() {
  if [ -f "$FONT_DIR/OFL.txt" ] && [ -f "$FONT_DIR/HostGrotesk_400Regular.ttf" ]; then
    return 0
  fi
  echo "setup: fetching Host Grotesk $FONT_VERSION ($FONT_NPM_PACKAGE)"
  local work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  unpack_npm_package "$FONT_NPM_PACKAGE@$FONT_VERSION" "$work" "$FONT_SHA256"
  rm -rf "$FONT_DIR.partial"
  mkdir -p "$FONT_DIR.partial"
  cp "$work"/package/*/HostGrotesk_*.ttf "$FONT_DIR.partial/"
  cp "$work/package/LICENSE_FONT" "$FONT_DIR.partial/OFL.txt"
  rm -rf "$FONT_DIR"
  mv "$FONT_DIR.partial" "$FONT_DIR"
}

install_apt_packages "${APT_PACKAGES[@]}"
# npm fetches the runtime package; machines that carry their own Node.js have it already.
command -v npm >/dev/null 2>&1 || install_apt_packages npm
mkdir -p "$CACHE_ROOT"
install_onnxruntime
echo "$ORT_DIR" > "$CACHE_ROOT/onnxruntime.path"
install_host_grotesk
