#!/usr/bin/env bash
# Draws the desktop icons in desktop/icons/ from the fountain picture: the
# round plan cut out of resources/fountain.jpg, with two firing (blue)
# nozzles and an idle (tan) one on it. Each size the desktops ask for is
# drawn at that size from the picture itself, never scaled from another
# icon, and scalable/jettora.svg carries the same plan with vector nozzles.
# The icons are committed; after a change to the picture, run this again
# (it needs ImageMagick's convert).
#
# A further format (say, a Windows .ico) takes the PNGs drawn here:
#   convert desktop/icons/{16x16,24x24,32x32,48x48,256x256}/jettora.png jettora.ico
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
Picture="$Root/resources/fountain.jpg"
Icons="$Root/desktop/icons"
# The sizes of hicolor's fixed-size folders that desktops look in, from a
# menu's 16 to a launcher's 256; desktop/CMakeLists.txt installs the same.
Sizes=(16 24 32 48 64 128 256)
# The fountain's oval fills this part of the picture: the cut lies just
# inside its rim, so that none of the green ground around it shows.
Plan=410x410+41+27
PlanSize=410
Tan='#CEB14D'
# The nozzles, as X% Y% of the icon and their fill.
Nozzles=("72 57 blue" "42 76 blue" "30 27 $Tan")

# radius SIZE: a fourteenth of the icon, but two pixels at least, so that
# the smallest icons still show a disc with an outline.
radius() {
    local R=$(($1 / 14))
    echo $((R < 2 ? 2 : R))
}

png() {
    local S="$1" Out="$2" R C Draw=() Nozzle X Y Fill
    R="$(radius "$S")"
    for Nozzle in "${Nozzles[@]}"; do
        read -r X Y Fill <<<"$Nozzle"
        X=$((S * X / 100)) Y=$((S * Y / 100))
        Draw+=(-fill "$Fill" -draw "circle $X,$Y $((X + R)),$Y")
    done
    mkdir -p "$(dirname "$Out")"
    # The disc touches all four edges: its centre is the middle of the
    # plan, which for its even size lies between two pixels. The plan is cut
    # round at the picture's own size and then brought to the icon's, so
    # that the edge's pixels come out partly opaque (a smooth edge) and take
    # no colour from the green ground outside the cut, which would fringe
    # the icon on a dark panel.
    C="$((PlanSize / 2 - 1)).5"
    convert "$Picture" -crop "$Plan" +repage \
        \( -size "${PlanSize}x${PlanSize}" xc:black -fill white -draw "circle $C,$C $C,-0.5" \) \
        -alpha off -compose CopyOpacity -composite -compose over \
        -resize "${S}x${S}!" \
        -stroke black -strokewidth 1 "${Draw[@]}" \
        -strip "PNG32:$Out"
    echo "drew $Out"
}

# The plan is the picture's own pixels, embedded at the size it has there;
# the round cut and the nozzles are vector shapes over it, placed as in the
# PNGs on a 256 unit square.
svg() {
    local Out="$1" S=256 R Nozzle X Y Fill Plan64
    R="$(radius "$S")"
    Plan64="$(convert "$Picture" -crop "$Plan" +repage -strip -quality 90 JPEG:- | base64 -w 0)"
    mkdir -p "$(dirname "$Out")"
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"$S\" height=\"$S\" viewBox=\"0 0 $S $S\">"
        echo "  <clipPath id=\"plan\"><circle cx=\"$((S / 2))\" cy=\"$((S / 2))\" r=\"$((S / 2))\"/></clipPath>"
        echo "  <image clip-path=\"url(#plan)\" width=\"$S\" height=\"$S\" preserveAspectRatio=\"none\" xlink:href=\"data:image/jpeg;base64,$Plan64\"/>"
        for Nozzle in "${Nozzles[@]}"; do
            read -r X Y Fill <<<"$Nozzle"
            echo "  <circle cx=\"$((S * X / 100))\" cy=\"$((S * Y / 100))\" r=\"$R\" fill=\"$Fill\" stroke=\"#000000\" stroke-width=\"1\"/>"
        done
        echo '</svg>'
    } >"$Out"
    echo "drew $Out"
}

for S in "${Sizes[@]}"; do
    png "$S" "$Icons/${S}x${S}/jettora.png"
done
svg "$Icons/scalable/jettora.svg"
