#!/usr/bin/env bash
# Draws the house-ad creatives with ImageMagick: one full-screen (540x960) and one banner
# (640x100) image per campaign. Run from anywhere; writes beside this script.
set -euo pipefail
cd "$(dirname "$0")"
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
BODY=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# full ID TOP BOTTOM TITLE TAGLINE ART...
full() {
    local id=$1 top=$2 bottom=$3 title=$4 tagline=$5
    shift 5
    convert -size 540x960 "gradient:${top}-${bottom}" \
        "$@" \
        -font "$FONT" -pointsize 64 -fill white -stroke '#00000055' -strokewidth 2 \
        -gravity north -annotate +0+90 "$title" \
        -stroke none -font "$BODY" -pointsize 28 -fill '#ffffffee' -annotate +0+180 "$tagline" \
        -fill '#ffffff' -draw "roundrectangle 150,800 390,880 40,40" \
        -font "$FONT" -pointsize 34 -fill "$bottom" -gravity north -annotate +0+818 "PLAY FREE" \
        -depth 8 -strip "${id}_full.png"
}

# banner ID LEFT RIGHT TITLE TAGLINE
banner() {
    local id=$1 left=$2 right=$3 title=$4 tagline=$5
    convert -size 100x640 "gradient:${left}-${right}" -rotate -90 \
        -font "$FONT" -pointsize 34 -fill white -gravity west -annotate +24-14 "$title" \
        -font "$BODY" -pointsize 20 -fill '#ffffffdd' -annotate +24+22 "$tagline" \
        -fill white -draw "roundrectangle 500,28 616,72 20,20" \
        -font "$FONT" -pointsize 20 -fill "$right" -gravity west -annotate +537+0 "GET" \
        -depth 8 -strip "${id}_banner.png"
}

full quackdash '#3fb8ff' '#1560bd' 'Quack Dash' 'Race rubber ducks across the pond!' \
    -fill '#ffd83a' -draw "ellipse 270,520 150,110 0,360" -draw "circle 360,400 360,330" \
    -fill '#ff8c1a' -draw "polygon 420,395 500,410 420,430" \
    -fill '#1b1b1b' -draw "circle 380,385 380,370" \
    -fill '#ffffff55' -draw "ellipse 270,690 240,30 0,360"
banner quackdash '#3fb8ff' '#1560bd' 'Quack Dash' 'Ducks. Racing. Splashes.'

full snorelight '#2b1a5c' '#0b0620' 'Snorelight' 'Sleep sounds that actually work' \
    -fill '#fff3b0' -draw "circle 270,480 270,330" -fill '#2b1a5c' -draw "circle 330,440 330,310" \
    -fill '#ffffffcc' -draw "circle 110,320 110,314" -draw "circle 440,620 440,615" \
    -draw "circle 150,680 150,676" -draw "circle 420,300 420,296"
banner snorelight '#2b1a5c' '#0b0620' 'Snorelight' 'Drift off in minutes'

full kazoohero '#ff5d8f' '#a4133c' 'Kazoo Hero' 'Tap the beat. Be the buzz.' \
    -fill '#ffd60a' -draw "polygon 120,560 400,440 430,500 150,620" \
    -fill '#ffc300' -draw "circle 300,495 300,470" \
    -fill '#ffffffaa' -draw "roundrectangle 380,360 400,420 6,6" -draw "roundrectangle 420,330 440,400 6,6" \
    -draw "roundrectangle 460,370 480,430 6,6"
banner kazoohero '#ff5d8f' '#a4133c' 'Kazoo Hero' 'Rhythm game with extra buzz'

full sockmatch '#34c98e' '#0f7a55' 'Sockmatch' 'The laundry puzzle of the year' \
    -fill '#ffffff' -draw "roundrectangle 130,380 210,600 30,30" -draw "roundrectangle 130,540 280,610 30,30" \
    -fill '#ff6b6b' -draw "roundrectangle 320,380 400,600 30,30" -draw "roundrectangle 320,540 470,610 30,30" \
    -fill '#0f7a55' -draw "rectangle 130,420 210,440" -fill '#ffd93d' -draw "rectangle 320,420 400,440"
banner sockmatch '#34c98e' '#0f7a55' 'Sockmatch' 'Pair them all. Relax.'

# Interface pieces of the overlays: a white circle (close button) and a white rounded bar
# (the progress track).
convert -size 256x256 xc:none -fill white -draw "circle 128,128 128,4" -depth 8 -strip PNG32:../ui_circle.png
convert -size 960x72 xc:none -fill white -draw "roundrectangle 0,0 959,71 36,36" -depth 8 -strip PNG32:../ui_bar.png
