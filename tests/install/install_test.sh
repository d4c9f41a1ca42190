#!/bin/bash
# What `make install` and `make deb` deliver, from a built tree: the files
# installed under a prefix staged in DESTDIR, the installed viewer's
# version, the manual pages free of warnings and describing every option,
# and the Debian packages' contents and dependencies, lintian-clean.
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
for file in bin/cellview bin/cellview-snapshot share/cellview/CELLVIEW.EXE share/man/man1/cellview.1.gz \
    share/man/man1/cellview-snapshot.1.gz share/doc/cellview/README.md.gz share/doc/cellview/changelog.gz \
    share/doc/cellview/copyright; do
    expect_file "$root/$file"
done
[ ! -e "$root/bin/snapshot" ] || fail "bin/snapshot is installed under its build name"
[ -x "$root/bin/cellview" ] || fail "cellview is not executable"
cmp -s "$root/share/cellview/CELLVIEW.EXE" "$build/dos/CELLVIEW.EXE" || fail "CELLVIEW.EXE differs from the build's"
installed_version=$("$root/bin/cellview" --version) || fail "cellview --version failed"
[ "$installed_version" = "cellview $version" ] || fail "cellview --version says [$installed_version]"
"$root/bin/cellview-snapshot" --frame 10 --cells "$work/menu.txt" || fail "the installed snapshot failed"
# Installed under the package's name, it speaks under that name.
"$root/bin/cellview-snapshot" --help | head -n 1 | grep -q '^usage: cellview-snapshot ' ||
    fail "cellview-snapshot --help names another command"
said=$("$root/bin/cellview-snapshot" --frame 10 2>&1) && fail "cellview-snapshot with nothing to write succeeded"
case $said in cellview-snapshot:*) ;; *) fail "cellview-snapshot says [$said]" ;; esac

# The manual pages as man renders them, with no warning from the checker,
# the version, the sections, and every option that --help names.
if ! command -v mandoc >/dev/null; then
    echo "SKIPPED: mandoc is missing (Debian package mandoc)"
    exit 77
fi
for program in cellview cellview-snapshot; do
    page=$work/$program.1
    gzip -dc "$root/share/man/man1/$program.1.gz" >"$page"
    lint=$(mandoc -Tlint -W warning "$page" 2>&1) || fail "mandoc -Tlint $program.1: $lint"
    grep -q "cellview $version" "$page" || fail "$program.1 does not carry the version"
    for section in SYNOPSIS OPTIONS "EXIT STATUS" EXAMPLES; do
        grep -q "^\.SH \"*$section" "$page" || fail "$program.1 has no $section"
    done
    text=$(mandoc -Tascii "$page" | sed 's/.\x08//g')
    for option in $("$root/bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        printf '%s\n' "$text" | grep -q -- "$option" || fail "$program.1 does not describe $option"
    done
done

# make deb, into a folder of the test's own: the viewer's package, and the
# window's where the build has it, each free of lintian's errors and
# warnings where lintian is installed.
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/deb/cellview_"$version"_*.deb 2>/dev/null | head -n 1)
window_deb=$(ls "$work"/deb/cellview-window_"$version"_*.deb 2>/dev/null | head -n 1)
window_built=false
grep -q '^CELLVIEW_WINDOW:INTERNAL=ON' "$build/CMakeCache.txt" && window_built=true
if [ -z "$deb" ]; then
    fail "no cellview_${version}_*.deb"
else
    contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
    for file in ./usr/bin/cellview ./usr/bin/cellview-snapshot ./usr/share/cellview/CELLVIEW.EXE \
        ./usr/share/man/man1/cellview.1.gz ./usr/share/man/man1/cellview-snapshot.1.gz \
        ./usr/share/doc/cellview/copyright ./usr/share/doc/cellview/changelog.gz; do
        printf '%s\n' "$contents" | grep -qx "$file" || fail "$file not in the package"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libc6 libstdc++6 libpng16-16 libarchive13; do
        case $depends in *"$library"*) ;; *) fail "Depends [$depends] lacks $library" ;; esac
    done
    case $depends in *sdl*) fail "the viewer's package depends on SDL2: [$depends]" ;; esac
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version"
fi
if [ "$window_built" = true ]; then
    if [ -z "$window_deb" ]; then
        fail "no cellview-window_${version}_*.deb"
    else
        dpkg-deb -c "$window_deb" | awk '{print $6}' | grep -q '/cellview/cellview-window\.so$' ||
            fail "the window module is not in cellview-window"
        depends=$(dpkg-deb -f "$window_deb" Depends)
        for needed in "cellview (= $version)" libsdl2-2.0-0; do
            case $depends in *"$needed"*) ;; *) fail "cellview-window's Depends [$depends] lacks $needed" ;; esac
        done
    fi
fi
if command -v lintian >/dev/null; then
    # Root is warned of; the packages are only read.
    said=$(lintian --pedantic "$deb" ${window_deb:+"$window_deb"} 2>&1 | grep -v '^running with root privileges') || true
    printf '%s\n' "$said" | grep -q '^[EW]: ' && fail "lintian --pedantic: $said"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "installed files, manual pages and Debian packages as expected"
