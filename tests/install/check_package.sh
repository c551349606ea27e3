#!/usr/bin/env bash
# Checks a built package without installing it: it holds the programs and the desktop files,
# its dependencies were read from the binaries and name no development package, and lintian
# finds no error in it.
#   check_package.sh PACKAGE.deb
set -euo pipefail
deb=$1
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
# The desktop entry's name is the application's id, which the icon and the metainfo share.
app_id=$(sed -n 's|^/usr/share/applications/\(.*\)\.desktop$|\1|p' <<<"$contents")
[ "$(wc -w <<<"$app_id")" -eq 1 ] || fail "not one desktop entry but '$app_id'"
for f in /usr/bin/zelksampleconv /usr/bin/zelksampleconv-cli \
    "/usr/share/applications/$app_id.desktop" \
    "/usr/share/icons/hicolor/64x64/apps/$app_id.png" \
    "/usr/share/metainfo/$app_id.metainfo.xml" \
    /usr/share/man/man1/zelksampleconv.1.gz /usr/share/man/man1/zelksampleconv-cli.1.gz \
    /usr/share/bash-completion/completions/zelksampleconv-cli \
    /usr/share/doc/zelksampleconv/copyright /usr/share/doc/zelksampleconv/changelog.gz; do
    grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Package names only, without versions and alternatives' bars.
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/ //g' | grep -v '^$')
if grep -E -- '-dev$|^(gcc|g\+\+|cpp|clang|cmake|make)(-[0-9.]+)?$' <<<"$names"; then
    fail "the package depends on a development package or a compiler (above)"
fi
# Read from the binaries, not written by hand: the libraries both programs link are there.
for lib in libc6 libstdc++6 libsndfile1 libsoxr0 librubberband2 libqt6widgets6; do
    grep -qx "$lib" <<<"$names" || fail "Depends lacks $lib, which the programs link"
done

lintian_status=0
lintian_out=$(lintian --fail-on error "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_out" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors (above)"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package $(basename "$deb"): all checks passed"
