#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR under an unusual prefix and checks the tree as a
# desktop and a user would meet it: the programs run from there, the desktop entry and the
# metainfo validate and name files that are there, the manual pages render without a warning
# and say what --help says, the icon is a 64 x 64 PNG.
#   check_install_tree.sh BUILD_DIR APP_ID VERSION_TEXT
set -euo pipefail
build_dir=$1 app_id=$2 version_text=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=/opt/zelksampleconv
destdir=$work/root
top=$destdir$prefix
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

DESTDIR=$destdir cmake --install "$build_dir" --prefix "$prefix" >/dev/null

# Nothing may land outside the prefix: the package puts the same rules under /usr.
outside=$(find "$destdir" -mindepth 1 \( -path "$destdir$prefix" -prune \) -o -type f -print)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

expected=(
    bin/zelksampleconv
    bin/zelksampleconv-cli
    "share/applications/$app_id.desktop"
    "share/icons/hicolor/64x64/apps/$app_id.png"
    "share/metainfo/$app_id.metainfo.xml"
    share/man/man1/zelksampleconv.1.gz
    share/man/man1/zelksampleconv-cli.1.gz
    share/bash-completion/completions/zelksampleconv-cli
    share/doc/zelksampleconv/copyright
    share/doc/zelksampleconv/changelog.gz
)
for f in "${expected[@]}"; do
    [ -f "$top/$f" ] || fail "missing $f"
done

# ---- the programs run from the installed tree ----
for program in zelksampleconv zelksampleconv-cli; do
    out=$("$top/bin/$program" --version 2>&1) || fail "$program --version exited with $?"
    # The version text alone on the first line, then the licence.
    [ "$(head -n 1 <<<"$out")" = "$version_text" ] ||
        fail "$program --version printed '$out', not '$version_text' first"
    grep -q '^License GPL-3.0-or-later' <<<"$out" || fail "$program --version names no licence"
done

# ---- desktop entry and metainfo ----
desktop=$top/share/applications/$app_id.desktop
# Its "will be fatal in the future" errors leave the exit status at 0: any output fails.
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Categories=AudioVideo;Audio;' "$desktop" || fail "desktop entry: categories"
grep -q '^Name\[ja\]=' "$desktop" || fail "desktop entry: no Japanese name"
grep -q '^Comment\[ja\]=' "$desktop" || fail "desktop entry: no Japanese comment"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$top/bin/$exec_program" ] || fail "desktop entry runs '$exec_program', not installed"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$top/share/icons/hicolor/64x64/apps/$icon.png" ] || fail "desktop entry's icon '$icon'"

metainfo=$top/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.txt")"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
grep -q '<release version="[0-9.]*" date="[0-9-]*"' "$metainfo" || fail "metainfo: no release"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "metainfo: no project licence"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$top/share/doc/zelksampleconv/copyright" || fail "copyright: not in the machine-readable format"

# ---- the icon ----
file "$top/share/icons/hicolor/64x64/apps/$app_id.png" | grep -q 'PNG image data, 64 x 64,' ||
    fail "icon: $(file "$top/share/icons/hicolor/64x64/apps/$app_id.png")"

# ---- manual pages: no warning even in the plain C locale ----
for page in zelksampleconv zelksampleconv-cli; do
    warnings=$(LC_ALL=C man --warnings -l "$top/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings $page: $warnings"
done

# ---- the window's manual page: all the window does and keeps, and a footer that reads ----
# At the 80 columns of a terminal the footer's version, date and title stand apart.
footer=$(MANWIDTH=80 LC_ALL=C man -l "$top/share/man/man1/zelksampleconv.1.gz" 2>/dev/null |
    tail -n 1)
[[ $footer =~ [^\ ]\ +[0-9]{4}-[0-9]{2}-[0-9]{2}\ +[^\ ] ]] ||
    fail "the footer of zelksampleconv(1) runs into its date: '$footer'"
window_page=$(MANWIDTH=10000 LC_ALL=C man -l "$top/share/man/man1/zelksampleconv.1.gz" \
    2>/dev/null | tr -s ' ')
for phrase in "Shaping a slot" "Ctrl+S" "Ctrl+Shift+S" "Ctrl+N" "Recent files" "Recovery" \
    "ZelkSampleConv.conf" "recovery/recovery-ID.zsc" "recovery-ID.lock" ".zsc"; do
    [[ $window_page == *"$phrase"* ]] || fail "the manual page of zelksampleconv lacks '$phrase'"
done

# ---- the CLI's manual page says what its --help says ----
# Rendered without line breaks (so without hyphenation) and with single blanks, the page must
# hold every command, every option and every line of the help's footer.
cli=$top/bin/zelksampleconv-cli
page=$(MANWIDTH=10000 LC_ALL=C man -l "$top/share/man/man1/zelksampleconv-cli.1.gz" 2>/dev/null |
    tr -s ' ')
has() { [[ $page == *"$1"* ]] || fail "the manual page of zelksampleconv-cli lacks '$1'"; }
help=$("$cli" --help)
commands=$(sed -n '/^Subcommands:$/,/^$/{/^  [^ ]/s/^  \([^ ]*\).*/\1/p}' <<<"$help")
[ -n "$commands" ] || fail "no commands found in zelksampleconv-cli --help"
has "--version"
for command in $commands; do
    has "$command"
    for option in $("$cli" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        has "$option"
    done
done
# The footer: every entry's label and text, blanks squeezed.
footer=$(sed -n '/^Subcommands:$/,$p' <<<"$help" | sed '1,/^$/d')
[ -n "$footer" ] || fail "no footer in zelksampleconv-cli --help"
for command in $commands; do
    grep -q "^  zelksampleconv-cli $command " <<<"$footer" ||
        fail "the footer of zelksampleconv-cli --help has no example of $command"
done
while IFS= read -r line; do
    line=$(sed 's/^ *//' <<<"$line")
    [[ -z $line || $line == *: ]] && continue
    while IFS= read -r part; do
        has "$(tr -s ' ' <<<"$part")"
    done < <(sed 's/   */\n/g' <<<"$line")
done <<<"$footer"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installed tree under $prefix: all checks passed"
