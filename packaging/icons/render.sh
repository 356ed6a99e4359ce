#!/usr/bin/env bash
# Re-renders the application icon's PNG sizes from app.woofsy.Woofsy.svg.
# Development step only: the build installs the committed PNGs.
# Needs rsvg-convert from librsvg2-bin.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for size in 16 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" -f png "$here/app.woofsy.Woofsy.svg" -o "$here/app.woofsy.Woofsy-$size.png"
done
