#!/usr/bin/env bash
# Draws the program's pictures into resources/images/ with ImageMagick.
# Rerunnable: every run rewrites the same files. Run from anywhere:
#   scripts/make-images.sh
# Small pictures are drawn at 4x in a coordinate system of their real size
# ("scale 4,4") and reduced with a box filter, which gives clean edges.
set -euo pipefail
cd "$(dirname "$0")/.."

out=resources/images
mkdir -p "$out"

if command -v magick >/dev/null 2>&1; then IM=(magick); else IM=(convert); fi

# Shared palette: a dark blue-grey outline and friendly flat fills.
INK='#34475c'     # outlines, arrows
PAPER='#fffdf6'   # pages
LINE='#9fb0c2'    # faint ruling on pages
RED='#e8553a'
ORANGE='#f29b38'
YELLOW='#f7c843'
GREEN='#4cae6e'
LGREEN='#8fd19e'
BLUE='#4a8fd8'
LBLUE='#a9d0f5'
PURPLE='#9a6fd1'
TEAL='#35b0a5'

SAVE=(-strip -depth 8 -define png:compression-level=9 -define png:compression-filter=5)

# small W H FILE MVG: draws MVG at 4x on a transparent canvas and reduces it.
small() {
  local w=$1 h=$2 file=$3 mvg=$4
  "${IM[@]}" -size $((w * 4))x$((h * 4)) xc:none \
    -draw "scale 4,4 stroke-linejoin round stroke-linecap round $mvg" \
    -filter Box -resize "${w}x${h}!" "${SAVE[@]}" "PNG32:$out/$file"
}

# --- icon0: service record, a calendar page with a clock ---------------------
ICON0="
  stroke $INK stroke-width 1.6
  fill $PAPER roundrectangle 4,6 28,31 3,3
  fill $RED path 'M 4,13 L 4,9 Q 4,6 7,6 L 25,6 Q 28,6 28,9 L 28,13 Z'
  fill none stroke $INK stroke-width 2 line 10,3.5 10,8.5 line 22,3.5 22,8.5
  stroke none fill $LINE
  rectangle 7.5,16 10.5,18.5 rectangle 13,16 16,18.5 rectangle 18.5,16 21.5,18.5 rectangle 24,16 25.5,18.5
  rectangle 7.5,21 10.5,23.5 rectangle 13,21 16,23.5
  rectangle 7.5,26 10.5,28.5
  fill $BLUE rectangle 18.5,21 21.5,23.5
  stroke $INK stroke-width 1.6 fill $YELLOW circle 25.5,26.5 25.5,33.5
  stroke $INK stroke-width 1.6 line 25.5,26.5 25.5,22.5 line 25.5,26.5 28.3,27.8
"
small 36 36 icon0.png "$ICON0"

# --- icon1: return visits, a house with a door and a visitor -----------------
small 36 36 icon1.png "
  stroke $INK stroke-width 1.6
  fill $PAPER rectangle 7,15 25,31
  fill $ORANGE polygon 3.5,17 16,5.5 28.5,17
  fill $LBLUE rectangle 9.5,19.5 13,23
  fill $BLUE rectangle 15.5,21 20.5,31
  stroke none fill $YELLOW circle 19,26.3 19,27.2
  stroke $INK stroke-width 1.6 fill $GREEN
  path 'M 24,34 L 24,29.5 Q 24,25 28.5,25 Q 33,25 33,29.5 L 33,34 Z'
  fill $YELLOW circle 28.5,20.5 28.5,23.7
"

# --- icon2: record review, a ledger with bars under a magnifier --------------
small 36 36 icon2.png "
  stroke $INK stroke-width 1.6
  fill $PAPER roundrectangle 4,3.5 26,31 2.5,2.5
  stroke $LINE stroke-width 1.2 line 8,8.5 22,8.5 line 8,11.5 17,11.5
  stroke $INK stroke-width 1.4
  fill $GREEN rectangle 7.5,20 10.5,27
  fill $BLUE rectangle 12,15 15,27
  fill $ORANGE rectangle 16.5,17.5 19.5,27
  stroke $INK stroke-width 3.2 line 28.5,28.5 33,33
  stroke $INK stroke-width 1.8 fill '#d8ecfbcc' circle 25,25 25,30.5
  stroke none fill '#ffffffcc' path 'M 21.8,24.6 Q 22,21.9 24.6,21.7 L 24.7,23.1 Q 23.3,23.3 23.2,24.7 Z'
"

# --- icon3: quote notebook, a notebook with a sparkle ------------------------
small 36 36 icon3.png "
  stroke $INK stroke-width 1.6
  fill $PURPLE roundrectangle 6,5 27,32 3,3
  fill '#7d55b5' path 'M 9,5 L 9,32 L 6.5,32 Q 6,32 6,29 L 6,8 Q 6,5 9,5 Z'
  stroke none fill $PAPER roundrectangle 12,10 23,16 1,1
  stroke $INK stroke-width 1.4 fill $YELLOW
  path 'M 26,8 Q 27.1,15.9 34,17 Q 27.1,18.1 26,26 Q 24.9,18.1 18,17 Q 24.9,15.9 26,8 Z'
  stroke none fill $YELLOW
  path 'M 16,20 Q 16.5,23.5 19.5,24 Q 16.5,24.5 16,28 Q 15.5,24.5 12.5,24 Q 15.5,23.5 16,20 Z'
  stroke $INK stroke-width 0.9 fill '#ffffff'
  path 'M 31.5,1.8 Q 31.9,4.6 34.2,5 Q 31.9,5.4 31.5,8.2 Q 31.1,5.4 28.8,5 Q 31.1,4.6 31.5,1.8 Z'
"

# --- icon4: territory map, a folded map with a pin ---------------------------
MAP="
  stroke $INK stroke-width 1.6
  fill $LGREEN polygon 3,11 12,8 12,32 3,34
  fill '#b9e3c1' polygon 12,8 22,11 22,34 12,32
  fill $LGREEN polygon 22,11 32,8 32,31 22,34
  stroke none fill $BLUE path 'M 12.8,20 Q 17,22 21.2,18.5 L 21.2,21.5 Q 17,25 12.8,23 Z'
  stroke $PAPER stroke-width 1.3 fill none
  path 'M 4,27 Q 9,25 12,27 T 21.5,27.5 T 31,24'
  stroke $INK stroke-width 1.6 fill none
  polygon 3,11 12,8 22,11 32,8 32,31 22,34 12,32 3,34
  line 12,8 12,32 line 22,11 22,34
"
small 36 36 icon4.png "$MAP
  stroke $INK stroke-width 1.6 fill $RED
  path 'M 22,20 Q 15,12.5 15,9 A 7,7 0 1 1 29,9 Q 29,12.5 22,20 Z'
  stroke none fill $PAPER circle 22,9 22,11.6
"

# --- icon5: map index, a gridded map behind a list card ----------------------
small 36 36 icon5.png "
  stroke $INK stroke-width 1.6
  fill $LBLUE polygon 2,6 10,3.5 18,6 26,3.5 26,23 18,25.5 10,23 2,25.5
  stroke '#ffffff' stroke-width 1 fill none
  line 2.8,12.5 25.2,10.5 line 2.8,19 25.2,17
  line 6,5 6,24.5 line 14,5 14,24 line 22,5 22,24
  stroke $INK stroke-width 1.6
  polygon 2,6 10,3.5 18,6 26,3.5 26,23 18,25.5 10,23 2,25.5
  fill $PAPER roundrectangle 14,14 33,33 2.5,2.5
  stroke none
  fill $RED circle 18.5,19 18.5,20.3
  fill $ORANGE circle 18.5,23.8 18.5,25.1
  fill $GREEN circle 18.5,28.6 18.5,29.9
  stroke $INK stroke-width 1.5
  line 21.5,19 29.5,19 line 21.5,23.8 29.5,23.8 line 21.5,28.6 27,28.6
"

# --- marker: the current-notebook marker ------------------------------------
small 12 20 marker.png "
  stroke '#c23d27' stroke-width 1 fill $RED
  path 'M 2,3 Q 2,1.6 3.3,2.3 L 10.4,9.1 Q 11.2,10 10.4,10.9 L 3.3,17.7 Q 2,18.4 2,17 Z'
"

# --- prev / next: month arrows ----------------------------------------------
ARROW_INK='#3e5066'
small 20 20 prev.png "
  stroke $ARROW_INK stroke-width 2.6 fill none
  polyline 12.5,4.5 7,10 12.5,15.5
"
small 20 20 next.png "
  stroke $ARROW_INK stroke-width 2.6 fill none
  polyline 7.5,4.5 13,10 7.5,15.5
"

# --- hand-open / hand-closed: the map's pointers (32x32, hot spot in the middle) --
# Each is drawn twice: first wider in ink for the outline, then narrower in white, so the fingers and the palm
# share one outline.
HAND_PAPER='#ffffff'
small 32 32 hand-open.png "
  stroke $INK stroke-width 5.6 fill none
  line 10.5,16 10.5,6.5  line 14.5,15 14.5,4.5  line 18.5,15 18.5,5  line 22.5,16 22.5,8.5
  line 9,21.5 4.5,15.5
  stroke none fill $INK roundrectangle 7,12 26,30.2 6,6
  stroke $HAND_PAPER stroke-width 3.4
  line 10.5,16 10.5,6.5  line 14.5,15 14.5,4.5  line 18.5,15 18.5,5  line 22.5,16 22.5,8.5
  line 9,21.5 4.5,15.5
  stroke none fill $HAND_PAPER roundrectangle 8.2,13.2 24.8,29 5,5
"
small 32 32 hand-closed.png "
  stroke $INK stroke-width 5.6 fill none
  line 10.5,15 10.5,11.5  line 14.5,14 14.5,10  line 18.5,14 18.5,10  line 22.5,15 22.5,12
  line 9,20 6,16
  stroke none fill $INK roundrectangle 7,11.5 26,28.2 6,6
  stroke $HAND_PAPER stroke-width 3.4
  line 10.5,15 10.5,11.5  line 14.5,14 14.5,10  line 18.5,14 18.5,10  line 22.5,15 22.5,12
  line 9,20 6,16
  stroke none fill $HAND_PAPER roundrectangle 8.2,12.7 24.8,27 5,5
  stroke $INK stroke-width 1 fill none
  line 12.5,13.2 12.5,15.5  line 16.5,12.5 16.5,15  line 20.5,13 20.5,15.5
"

# --- app: the application icon ----------------------------------------------
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"${IM[@]}" -size 256x256 gradient:'#5fa4ea-#2f6fba' -alpha set \
  \( -size 256x256 xc:none -fill white -draw "roundrectangle 8,8 247,247 48,48" \) \
  -compose DstIn -composite \
  \( -size 256x256 xc:none -fill none -stroke '#ffffff55' -strokewidth 4 \
     -draw "roundrectangle 10,10 245,245 46,46" \) -compose Over -composite \
  "$tmp/base.png"
"${IM[@]}" -size 184x184 xc:none \
  -draw "scale 5.111,5.111 stroke-linejoin round stroke-linecap round $ICON0" \
  "$tmp/motif.png"
"${IM[@]}" "$tmp/base.png" \
  \( "$tmp/motif.png" -background '#10305a' -shadow 40x5+0+5 \) -geometry +32+40 -compose Over -composite \
  "$tmp/motif.png" -geometry +36+34 -compose Over -composite \
  "$tmp/app256.png"
"${IM[@]}" "$tmp/app256.png" -filter Box -resize 64x64 "${SAVE[@]}" "PNG32:$out/app.png"
# The same icon at full size for the desktop's menu (installed, not compiled in).
mkdir -p resources/desktop
"${IM[@]}" "$tmp/app256.png" "${SAVE[@]}" "PNG32:resources/desktop/reravi.png"

# --- splash: the start picture (no text; the program writes its title) -------
# Drawn at 2x (960x540) and reduced. Calm deep blue in the upper left, a dawn
# glow low on the right, soft hills and a path winding towards the light.
W=960 H=540
# Sky: deep blue above, a warm dawn glow low on the right.
"${IM[@]}" -size ${W}x${H} gradient:'#132a58-#5b97d2' \
  \( -size 1000x1000 radial-gradient:'#ffbe78d8-#ffbe7800' \) -geometry +240+10 -compose Over -composite \
  \( -size 420x420 radial-gradient:'#fff1d6-#fff1d600' \) -geometry +530+270 -compose Over -composite \
  "$tmp/sky.png"
# Sun rays: faint wedges from the sun (740,480), kept to the right half.
"${IM[@]}" -size ${W}x${H} xc:none -fill '#fff3dc' -draw "
  polygon 740,480 470,0 530,0
  polygon 740,480 650,0 700,0
  polygon 740,480 820,0 865,0
  polygon 740,480 960,20 960,75
  polygon 740,480 960,200 960,245
  " -channel A -evaluate multiply 0.11 +channel -blur 0x14 "$tmp/rays.png"
"${IM[@]}" -size ${W}x${H} xc:none -fill '#fff6e3' -draw "circle 740,490 740,436" \
  -blur 0x8 "$tmp/sun.png"
# Hills, far to near.
"${IM[@]}" -size ${W}x${H} xc:none \
  -fill '#6a92c4cc' -draw "path 'M 0,400 C 160,350 300,360 460,395 C 600,425 760,370 960,385 L 960,540 L 0,540 Z'" \
  -fill '#4574ace6' -draw "path 'M 0,445 C 180,400 360,420 520,455 C 680,490 820,440 960,430 L 960,540 L 0,540 Z'" \
  -fill '#2b5590' -draw "path 'M 0,490 C 200,460 420,480 600,505 C 740,525 860,500 960,490 L 960,540 L 0,540 Z'" \
  "$tmp/hills.png"
# A path winding from the front towards the light, fading with distance.
"${IM[@]}" -size ${W}x${H} xc:none -fill '#ffdfae' -draw "path '
  M 300,540 C 380,505 520,500 560,478 C 600,458 560,445 640,430 C 680,423 700,418 712,410
  L 718,411 C 708,420 690,428 655,437 C 590,452 640,470 600,490 C 560,512 470,520 440,540 Z'" \
  -blur 0x1.2 \
  \( -size ${W}x${H} gradient:'#ffffff30-#ffffffe0' \) -compose DstIn -composite "$tmp/road.png"
# A few very soft circles of light on the right.
"${IM[@]}" -size ${W}x${H} xc:none -fill '#ffffff' -draw "
  circle 620,130 620,175  circle 860,110 860,170  circle 800,250 800,280
  " -channel A -evaluate multiply 0.05 +channel -blur 0x12 "$tmp/bokeh.png"
"${IM[@]}" "$tmp/sky.png" "$tmp/rays.png" -compose Screen -composite \
  "$tmp/sun.png" -compose Over -composite \
  "$tmp/bokeh.png" -compose Over -composite \
  "$tmp/hills.png" -compose Over -composite \
  "$tmp/road.png" -compose Over -composite \
  -filter Triangle -resize 480x270! "${SAVE[@]}" "PNG24:$out/splash.png"

ls -l "$out"
