# Sourced by install.sh and package.sh, which define fail MESSAGE.
#   check_icons HICOLOR ENTRY
# The desktop entry's icon is in the hicolor theme at HICOLOR at every size
# desktops ask for, each a PNG of exactly its size, and as a scalable SVG
# that GTK's loader (librsvg, as desktops draw it) renders as the 256 pixel
# PNG shows the icon, every PNG with a smooth round edge; the entry's
# StartupWMClass names the window class.
check_icons() {
    local Hicolor="$1" Entry="$2" Name Size Icon Header Width Height Svg Drawn Error
    Name="$(sed -n 's/^Icon=//p' "$Entry")"
    [[ -n "$Name" ]] || { fail "$Entry names no Icon"; return; }
    grep -qxF 'StartupWMClass=jettora' "$Entry" || fail "$Entry lacks StartupWMClass=jettora"
    for Size in 16 24 32 48 64 128 256; do
        Icon="$Hicolor/${Size}x${Size}/apps/$Name.png"
        if [[ ! -f "$Icon" ]]; then
            fail "no icon $Icon"
            continue
        fi
        # A PNG keeps its width and height in the header's first chunk, bytes 16 to 23.
        Header="$(od -An -tx1 -N24 "$Icon" | tr -d ' \n')"
        [[ "${Header:0:16}" == 89504e470d0a1a0a ]] || { fail "$Icon is not a PNG"; continue; }
        Width=$((16#${Header:32:8}))
        Height=$((16#${Header:40:8}))
        ((Width == Size && Height == Size)) || fail "$Icon is ${Width}x${Height}, expected ${Size}x${Size}"
    done
    # The round edge is smooth at every size: partly opaque pixels all round
    # it, and none of the plan's green ground in its more opaque ones to
    # fringe a dark panel.
    if ! Error="$(/usr/bin/python3 - "$Hicolor"/*x*/apps/"$Name.png" 2>&1 <<'PY'
import sys, gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf
for Path in sys.argv[1:]:
    Png = GdkPixbuf.Pixbuf.new_from_file(Path)
    W, H, Stride, Data = Png.get_width(), Png.get_height(), Png.get_rowstride(), Png.get_pixels()
    if Png.get_n_channels() != 4:
        sys.exit(f"{Path} has no alpha channel")
    Pixel = lambda X, Y: Data[Y * Stride + X * 4:Y * Stride + X * 4 + 4]
    Partial = sum(1 for Y in range(H) for X in range(W) if 0 < Pixel(X, Y)[3] < 255)
    if Partial < W:
        sys.exit(f"{Path}: {Partial} partly opaque pixels, too few for a smooth round edge")
    for Y in range(H):
        for X in range(W):
            R, G, B, A = Pixel(X, Y)
            Rim = A >= 128 and any(not (0 <= X + DX < W and 0 <= Y + DY < H) or Pixel(X + DX, Y + DY)[3] == 0
                                for DX, DY in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if Rim and G > R + 16 and G > B + 16:
                sys.exit(f"{Path}: the edge pixel {X},{Y} is green ({R},{G},{B})")
PY
)"; then
        fail "the icons' edge: $Error"
    fi
    Svg="$Hicolor/scalable/apps/$Name.svg"
    [[ -f "$Svg" ]] || { fail "no scalable icon $Svg"; return; }
    Drawn="$(mktemp "${TMPDIR:-/tmp}/jettora-icon.XXXXXX.png")"
    if ! /usr/bin/python3 -c '
import sys, gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf
GdkPixbuf.Pixbuf.new_from_file_at_size(sys.argv[1], 256, 256).savev(sys.argv[2], "png", [], [])
' "$Svg" "$Drawn" 2>"$Drawn.log"; then
        fail "GdkPixbuf cannot draw $Svg: $(head -n 3 "$Drawn.log")"
    elif [[ -f "$Hicolor/256x256/apps/$Name.png" ]]; then
        # The same plan and nozzles: a JPEG inside and another resampling
        # stray about 0.011 of full scale on average, one nozzle missing 0.022.
        Error="$(compare -metric MAE "$Drawn" "$Hicolor/256x256/apps/$Name.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')" || true
        awk -v E="$Error" 'BEGIN { exit !(E + 0 < 0.016) }' \
            || fail "$Svg drawn at 256 pixels is not the 256 pixel icon (mean error $Error)"
    fi
    rm -f "$Drawn" "$Drawn.log"
}
