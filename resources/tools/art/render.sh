#!/usr/bin/env bash
# Re-renders the onboarding pictures resources/Intro1.png .. Intro3.png from the SVG sources beside this script.
# Development step only: the build ships the committed PNGs.
# Needs rsvg-convert from librsvg2-bin (Debian/Ubuntu: apt-get install -y librsvg2-bin).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$(cd "$here/../.." && pwd)

if ! command -v rsvg-convert >/dev/null; then
  echo "render.sh: rsvg-convert not found; install librsvg2-bin" >&2
  exit 1
fi

for name in Intro1 Intro2 Intro3; do
  rsvg-convert -w 1170 -h 2532 -f png "$here/$name.svg" -o "$out/$name.png"
  echo "$out/$name.png ($(stat -c %s "$out/$name.png") bytes)"
done
