#!/bin/bash
# What `make install` and `make deb` deliver, from a built tree: the files
# installed under a prefix staged in DESTDIR, the installed viewer's
# version, the manual page free of warnings, and the Debian package's
# contents and dependencies.
#
# Usage: install_test.sh BUILD_DIR VERSION
set -eu

build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

expect_file() {
    [ -f "$1" ] || fail "$1 missing"
}

# make install PREFIX=/opt/cellview DESTDIR=$work/stage
DESTDIR=$work/stage cmake --install "$build" --prefix /opt/cellview >"$work/install.log" ||
    { cat "$work/install.log"; exit 1; }
root=$work/stage/opt/cellview
for file in bin/cellview bin/snapshot share/cellview/CELLVIEW.EXE share/man/man1/cellview.1 \
    share/doc/cellview/README.md share/doc/cellview/copyright; do
    expect_file "$root/$file"
done
[ -x "$root/bin/cellview" ] || fail "cellview is not executable"
cmp -s "$root/share/cellview/CELLVIEW.EXE" "$build/dos/CELLVIEW.EXE" || fail "CELLVIEW.EXE differs from the build's"
installed_version=$("$root/bin/cellview" --version) || fail "cellview --version failed"
[ "$installed_version" = "cellview $version" ] || fail "cellview --version says [$installed_version]"
"$root/bin/snapshot" --frame 10 --cells "$work/menu.txt" || fail "the installed snapshot failed"

# The manual page as man -l renders it, with no warning from the checker.
page=$root/share/man/man1/cellview.1
if command -v mandoc >/dev/null; then
    lint=$(mandoc -Tlint -W warning "$page" 2>&1) || fail "mandoc -Tlint: $lint"
elif command -v groff >/dev/null; then
    lint=$(groff -ww -z -man "$page" 2>&1) || true
    [ -z "$lint" ] || fail "groff -ww: $lint"
else
    echo "neither mandoc nor groff is installed"
    exit 77
fi
grep -q "cellview $version" "$page" || fail "the manual page does not carry the version"
for section in SYNOPSIS OPTIONS KEYS "EXIT STATUS" FILES EXAMPLES; do
    grep -q "^\.SH \"*$section" "$page" || fail "the manual page has no $section"
done

# make deb, into a folder of the test's own.
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/deb/cellview_"$version"_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
    fail "no cellview_${version}_*.deb"
else
    contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
    for file in ./usr/bin/cellview ./usr/bin/snapshot ./usr/share/cellview/CELLVIEW.EXE \
        ./usr/share/man/man1/cellview.1 ./usr/share/doc/cellview/copyright; do
        printf '%s\n' "$contents" | grep -qx "$file" || fail "$file not in the package"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    libraries="libc6 libstdc++6 libpng16-16 libarchive13"
    grep -q '^CELLVIEW_WINDOW:INTERNAL=ON' "$build/CMakeCache.txt" && libraries="$libraries libsdl2-2.0-0"
    for library in $libraries; do
        case $depends in *"$library"*) ;; *) fail "Depends [$depends] lacks $library" ;; esac
    done
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "installed files, manual page and Debian package as expected"
