#!/usr/bin/env bash
# The Debian package as someone setting up the ship's laptop gets it: made by
# CPack from the tree already built, holding the programs, manual pages, menu
# entry, icon and demo, passing Debian's package checker, and running from
# the unpacked files alone.
set -euo pipefail

BUILD_DIR=${BUILD_DIR:?}
SOURCE_DIR=${SOURCE_DIR:?}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
work=$(mktemp -d /tmp/bronvelt-package-XXXXXX)
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^#define BRONVELT_VERSION "\(.*\)"$/\1/p' "$BUILD_DIR/generated/core/version.h")
[ -n "$version" ] || fail "no version in $BUILD_DIR/generated/core/version.h"

cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -20 "$work/cpack.log")"
debs=("$work"/out/bronvelt_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one bronvelt_*.deb, got: $(ls "$work/out")"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "bronvelt_${version}_${arch}.deb" ] || fail "package file named $(basename "$deb")"

# The control fields: the version of the build, and dependencies worked out
# from the libraries the programs link (the window layer's Qt, the settings
# reader, GDAL for the export), not an empty list.
[ "$(dpkg-deb -f "$deb" Package)" = bronvelt ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), build $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libinih1 'libgdal[0-9]'; do
  grep -Eq "(^|, )$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# The files, with their owner and mode.
dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' >"$work/contents"
expect() { # mode, then the path
  grep -qxF -- "$1 root/root ./$2" "$work/contents" || fail "no $1 ./$2 in the package: $(cat "$work/contents")"
}
for program in bronvelt devsim bronvelt-locate bronvelt-export; do
  expect -rwxr-xr-x "usr/bin/$program"
  expect -rw-r--r-- "usr/share/man/man1/$program.1.gz"
done
for page in bronvelt.conf bronvelt-files; do
  expect -rw-r--r-- "usr/share/man/man5/$page.5.gz"
done
expect -rw-r--r-- usr/share/applications/bronvelt.desktop
expect -rw-r--r-- usr/share/icons/hicolor/scalable/apps/bronvelt.svg
expect -rw-r--r-- usr/share/doc/bronvelt/copyright
expect -rw-r--r-- usr/share/doc/bronvelt/changelog.gz
expect -rwxr-xr-x usr/share/bronvelt/demo
expect -rw-r--r-- usr/share/bronvelt/BRONVELT2.INP
# Nothing of the build or the tests goes in.
if grep -E 'test_|bench_|window_demo|\.a$|/include/' "$work/contents"; then fail "build or test files in the package"; fi

# Debian's package checker: no errors (its status says so). Its warnings are
# shown for a reader of the test's output.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 ||
  fail "lintian reports errors: $(cat "$work/lintian.txt")"
cat "$work/lintian.txt"

# Unpacked without installing: the programs run from there, with nothing of
# the build tree on the library path.
dpkg -x "$deb" "$work/root"
bin=$work/root/usr/bin
out=$(env -u LD_LIBRARY_PATH "$bin/bronvelt" --version) || fail "bronvelt --version failed"
[ "$out" = "bronvelt $version" ] || fail "bronvelt --version printed '$out'"
env -u LD_LIBRARY_PATH "$bin/bronvelt" --help >"$work/help.txt" || fail "bronvelt --help: exit $?"
grep -q '^Usage: bronvelt' "$work/help.txt" || fail "bronvelt --help"
for tool in devsim bronvelt-locate bronvelt-export; do
  env -u LD_LIBRARY_PATH "$bin/$tool" --help >"$work/help" || fail "$tool --help failed"
  grep -q "^Usage: $tool" "$work/help" || fail "$tool --help printed: $(head -3 "$work/help")"
  out=$(env -u LD_LIBRARY_PATH "$bin/$tool" --version) || fail "$tool --version failed"
  [ "$out" = "$tool $version" ] || fail "$tool --version printed '$out', want '$tool $version'"
done
status=0
env -u LD_LIBRARY_PATH "$bin/bronvelt" --no-such-option 2>"$work/err" || status=$?
[ "$status" -eq 2 ] && grep -q "bronvelt: unexpected argument '--no-such-option'" "$work/err" ||
  fail "an unknown argument: status $status, $(cat "$work/err")"

# The menu entry is valid, and the changelog's newest entry is this version.
validation=$(desktop-file-validate "$work/root/usr/share/applications/bronvelt.desktop" 2>&1) ||
  fail "desktop entry: $validation"
if grep -v ': hint: ' <<<"$validation" | grep -q .; then fail "desktop entry: $validation"; fi
zcat "$work/root/usr/share/doc/bronvelt/changelog.gz" | head -1 | grep -qF "bronvelt ($version)" ||
  fail "the changelog's newest entry is not $version: $(zcat "$work/root/usr/share/doc/bronvelt/changelog.gz" | head -1)"
echo "package: all checks passed"
