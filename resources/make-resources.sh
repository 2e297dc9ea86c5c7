#!/usr/bin/env bash
# Draws the toolbar buttons, the link indicator, the frame icon and the built-in splash picture,
# and writes the built-in splash and alert sounds. The results are committed; run this only to
# change them.
# Needs ImageMagick and python3.
set -euo pipefail
cd "$(dirname "$0")"
font=DejaVu-Sans-Bold

# button <command id> <background> <glyph>: a rounded tile with a short, readable glyph.
button() {
  convert -size 24x24 xc:none -fill "$2" -stroke '#303030' -strokewidth 1 \
    -draw 'roundrectangle 1,1 22,22 4,4' -fill white -stroke none -font "$font" \
    -pointsize "${4:-11}" -gravity center -annotate +0+0 "$3" "toolbar/$1.png"
}
mkdir -p toolbar
button 1000 '#607080' 'P' 14   # Properties
button 1002 '#2e8b3a' 'ON' 10  # Connect Cluster Now
button 1003 '#b03030' 'OFF' 8  # Disconnect Cluster Now
button 1004 '#c08020' 'BC' 10  # Beacon TX
button 1001 '#2060b0' 'DX' 10  # Ask Dx List
button 1007 '#7040a0' 'AN' 10  # Send Announce
button 1008 '#2080a0' 'SP' 10  # Send Dx Spot
button 1009 '#a07020' 'WV' 10  # Ask WWV
button 1013 '#707070' 'ANT' 7  # Rotate Antena to This
button 1014 '#707070' 'FQ' 10  # Set TRCVR Freq to This
button 1015 '#2a7a6a' 'BM' 10  # Band Map

# Link indicator: image 0 a green lamp with a tick (link up), image 1 a red lamp with a cross.
convert -size 16x16 xc:none -fill '#20b030' -stroke '#105010' -draw 'circle 8,8 8,1' \
  -stroke white -strokewidth 2 -fill none -draw 'polyline 4,8 7,11 12,5' link-up.png
convert -size 16x16 xc:none -fill '#d02020' -stroke '#601010' -draw 'circle 8,8 8,1' \
  -stroke white -strokewidth 2 -draw 'line 5,5 11,11' -draw 'line 11,5 5,11' link-down.png

# Frame icon: a small mast with radiating waves.
convert -size 32x32 xc:'#204070' -stroke white -strokewidth 2 -fill none \
  -draw 'line 16,28 16,10' -draw 'line 10,28 16,10' -draw 'line 22,28 16,10' \
  -draw 'arc 8,2 24,18 200,340' -draw 'arc 3,-3 29,23 205,335' frame.png

# Built-in splash picture, shown when vuxcl.sys is missing or unreadable.
convert -size 400x300 gradient:'#183060'-'#4080c0' -fill white -font "$font" \
  -pointsize 40 -gravity center -annotate +0-40 'DUZEZEVEVO' \
  -pointsize 18 -annotate +0+10 'DX cluster client' -annotate +0+40 'VER 95.20' \
  -stroke white -strokewidth 2 -draw 'line 100,230 300,230' splash.png

# Built-in splash sound: two short tones, 8 kHz mono 16-bit PCM.
python3 - <<'PY'
import math, struct, wave
rate = 8000
frames = bytearray()
for freq, ms in ((880, 120), (0, 40), (1320, 180)):
    for i in range(rate * ms // 1000):
        v = int(9000 * math.sin(2 * math.pi * freq * i / rate)) if freq else 0
        frames += struct.pack('<h', v)
with wave.open('splash.wav', 'wb') as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate); w.writeframes(bytes(frames))
PY

# Built-in alert sound: three quick rising beeps, 8 kHz mono 16-bit PCM.
python3 - <<'PY'
import math, struct, wave
rate = 8000
frames = bytearray()
for freq, ms in ((1000, 70), (0, 30), (1250, 70), (0, 30), (1500, 110)):
    n = rate * ms // 1000
    for i in range(n):
        fade = min(1.0, i / 40, (n - i) / 40)
        v = int(10000 * fade * math.sin(2 * math.pi * freq * i / rate)) if freq else 0
        frames += struct.pack('<h', v)
with wave.open('sounds/alert.wav', 'wb') as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate); w.writeframes(bytes(frames))
PY

# The demo folder carries the splash files under the names the program looks for.
convert splash.png -colors 256 -type Palette BMP3:../demo/vuxcl.sys
cp splash.wav ../demo/vuxw1.sys

# No time stamps in the pictures, so running this again changes nothing that did not change.
mogrify -define png:exclude-chunk=date,time,tIME *.png toolbar/*.png
