#!/usr/bin/env bash
# Each manual page renders without a warning from man and groff (a bad
# request, a line that cannot be broken), and the pages' version is the
# build's.
set -euo pipefail

BUILD_DIR=${BUILD_DIR:?}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
version=$(sed -n 's/^#define BRONVELT_VERSION "\(.*\)"$/\1/p' "$BUILD_DIR/generated/core/version.h")
for page in bronvelt.1 bronvelt-locate.1 bronvelt-export.1 devsim.1 bronvelt.conf.5 bronvelt-files.5; do
  file=$BUILD_DIR/packaging/man/$page
  [ -f "$file" ] || fail "no $file"
  warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  text=$(MANWIDTH=80 man -l "$file" 2>/dev/null)
  grep -q "^NAME" <<<"$text" && grep -q "^SYNOPSIS" <<<"$text" || fail "$page lacks NAME or SYNOPSIS"
  grep -qF "bronvelt $version" <<<"$text" || fail "$page does not carry version $version"
done
echo "manual pages: all checks passed"
