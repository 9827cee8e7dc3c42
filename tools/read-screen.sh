#!/usr/bin/env bash
# Reads the text of a screenshot (or of a part of it) by OCR: the picture is
# turned grey and enlarged four times with smoothing on a white margin,
# since the device's text is small and tesseract misreads the blocks of a
# plain enlargement; prints the words tesseract reads, a line each.
# Usage: read-screen.sh <screenshot.png> [<left> <top> <width> <height>]
set -euo pipefail
picture=${1:?usage: read-screen.sh <screenshot.png> [<left> <top> <width> <height>]}
crop=()
[ $# -eq 5 ] && crop=(-crop "${4}x${5}+${2}+${3}" +repage)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert "$picture" "${crop[@]}" -colorspace Gray -filter Triangle -resize 400% \
  -bordercolor white -border 20 "$work/enlarged.png"
tesseract "$work/enlarged.png" stdout --psm 4 2>/dev/null | sed '/^[[:space:]]*$/d'
