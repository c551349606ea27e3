#!/usr/bin/env bash
# Builds the Debian package zelksampleconv_<version>_<arch>.deb into the project's root (or
# $PACKAGE_DIR), from build/ (or $BUILD_DIR): only what gets installed is built, not the tests.
# Its dependencies come from the programs themselves (dpkg-shlibdeps). Prints the package's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
package_dir=${PACKAGE_DIR:-$root}

if [ "$(id -u)" -eq 0 ]; then
  bash "$root/scripts/install-deps.sh"
else
  echo "not root: skipping the package install (run scripts/install-deps.sh as root once)" >&2
fi

cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
# Progress on standard error: standard output carries only the package's path.
cmake --build "$build_dir" -j "$(nproc)" --target zelk_installables >&2
mkdir -p "$package_dir"
(cd "$build_dir" && cpack -G DEB -B "$package_dir/_cpack" >&2)
deb=$(find "$package_dir/_cpack" -maxdepth 1 -name 'zelksampleconv_*.deb' -print -quit)
mv -f "$deb" "$package_dir/"
rm -rf "$package_dir/_cpack"
echo "$package_dir/$(basename "$deb")"
