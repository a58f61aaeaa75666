#!/usr/bin/env bash
# Draws the desktop icons in desktop/icons/ from the fountain picture: the
# round plan cut out of resources/fountain.jpg, with two firing (blue)
# nozzles and an idle (tan) one on it. The icons are committed; after a
# change to the picture, run this again (it needs ImageMagick's convert).
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
Picture="$Root/resources/fountain.jpg"
Tan='#CEB14D'

# nozzle SIZE X% Y%: the draw primitive of one nozzle, a fourteenth of the
# icon in radius, so the nozzles keep their place at every size.
nozzle() {
    local X=$(($1 * $2 / 100)) Y=$(($1 * $3 / 100)) R=$(($1 / 14))
    echo "circle $X,$Y $((X + R)),$Y"
}

for S in 64 128; do
    Dir="$Root/desktop/icons/${S}x${S}"
    mkdir -p "$Dir"
    C=$((S / 2 - 1))
    # The fountain's oval lies in 420x420+37+22 of the picture.
    convert "$Picture" -crop 420x420+37+22 +repage -resize "${S}x${S}!" \
        \( -size "${S}x${S}" xc:none -fill white -draw "circle $C,$C $C,1" \) \
        -alpha off -compose CopyOpacity -composite -compose over \
        -stroke black -strokewidth 1 \
        -fill blue -draw "$(nozzle "$S" 72 57)" \
        -fill blue -draw "$(nozzle "$S" 42 76)" \
        -fill "$Tan" -draw "$(nozzle "$S" 30 27)" \
        -strip "PNG32:$Dir/jettora.png"
    echo "drew $Dir/jettora.png"
done
