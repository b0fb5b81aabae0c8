#!/usr/bin/env bash
# Writes app/theme/color_roles_table.cpp from the pinned colour library. A developer runs it by
# hand after changing generate_color_roles.mjs; the build only compiles the committed table.
#
#   tools/theme/generate_color_roles.sh
set -euo pipefail

PACKAGE="@material/material-color-utilities"
VERSION="0.4.0"
SHA256="2f0b759749846357dd2d9ce0e1d5e8071e5b51bda24178b3d24ba75afa7f723d"

here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../app/theme/color_roles_table.cpp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$PACKAGE@$VERSION" >/dev/null)
tarball=$(ls "$work"/*.tgz)
echo "$SHA256  $tarball" | sha256sum --check --quiet
tar -xzf "$tarball" -C "$work"
MCU_VERSION="$VERSION" node "$here/generate_color_roles.mjs" "$work/package" > "$work/table.cpp"
mv "$work/table.cpp" "$out"
echo "wrote $out"
