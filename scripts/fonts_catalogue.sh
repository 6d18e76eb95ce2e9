#!/bin/sh
# Refreshes resources/fonts/google-fonts.json, the built-in web-font catalogue, from the pinned npm
# package of the font service's family metadata (CC0). Run by hand; the build needs no network.
# The families are written in code-point order, each with its six keys, as plain ASCII.
set -eu
PACKAGE=google-fonts-complete
VERSION=2.2.3
INTEGRITY='sha512-/0EkrmRkh4qdNmlcM55LU6fRp2pdF2tvWA908wqx0cWxzAP3FSNKAZg8SxjynGhkhiPQeM7UxH659cGYbFz3EQ=='

here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/resources/fonts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$PACKAGE@$VERSION" >/dev/null)
tarball="$work/$PACKAGE-$VERSION.tgz"
got="sha512-$(openssl dgst -sha512 -binary "$tarball" | base64 -w0)"
if [ "$got" != "$INTEGRITY" ]; then
  echo "integrity mismatch: $got" >&2
  exit 1
fi
tar -xzf "$tarball" -C "$work"

mkdir -p "$out"
jq --tab 'map({family, variants, subsets, version, lastModified, category})
          | sort_by(.family | explode)' "$work/package/api-response.json" > "$out/google-fonts.json"
cp "$work/package/LICENSE.md" "$out/google-fonts-LICENSE.md"
printf '%s@%s %s\n' "$PACKAGE" "$VERSION" "$INTEGRITY" > "$out/google-fonts.pin"

# Checks: six keys each, unique ignoring case, ASCII only.
jq -e 'all(.[]; keys_unsorted == ["family","variants","subsets","version","lastModified","category"])
       and ((map(.family | ascii_downcase) | unique | length) == length)' \
  "$out/google-fonts.json" >/dev/null
if LC_ALL=C grep -q '[^ -~	]' "$out/google-fonts.json"; then
  echo "non-ASCII bytes in the catalogue" >&2
  exit 1
fi
echo "$(jq length "$out/google-fonts.json") families written to $out/google-fonts.json"
