#!/usr/bin/env bash
# Generates the demo service's media, posters and logo into DIR.
# Usage: demo/make-media.sh DIR
# Skips all work when DIR/.complete matches this script and the catalogue.
set -euo pipefail

SCRIPT_VERSION=1
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mkdir -p "$1"
out="$(cd "$1" && pwd)"

# Posters depend on the catalogue, so changing it must invalidate the stamp.
stamp="$SCRIPT_VERSION $(cat "$here/catalog_data.py" | md5sum | cut -d' ' -f1)"
if [ -f "$out/.complete" ] && [ "$(cat "$out/.complete")" = "$stamp" ]; then
  echo "media up to date in $out"
  exit 0
fi
rm -f "$out/.complete"

font_dir=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF
font_bold="$font_dir/Roboto-Black.ttf"
[ -f "$font_bold" ] || font_bold="$font_dir/Roboto-Bold.ttf"
font_text="$font_dir/Roboto-Bold.ttf"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

# Common encode settings: small, 1 s GOP so seeking and HLS cuts land on keyframes.
video_in() { echo "-f lavfi -i testsrc2=size=640x360:rate=25:duration=$1"; }
audio_in() { echo "-f lavfi -i sine=frequency=$2:sample_rate=44100:duration=$1"; }
enc=(-map 0:v -map 1:a -c:v libx264 -preset veryfast -crf 30 -pix_fmt yuv420p
     -g 25 -keyint_min 25 -sc_threshold 0 -c:a aac -b:a 64k -ac 2)

mkdir -p "$out/media/hls" "$out/media/ua" "$out/posters"
rm -f "$out"/media/hls/* "$out"/media/ua/*

cat >"$work/sub.srt" <<'EOF'
1
00:00:00,000 --> 00:00:05,000
Hola, bienvenidos

2
00:00:05,000 --> 00:00:10,000
Esta es una prueba

3
00:00:10,000 --> 00:00:15,000
Los subtítulos funcionan correctamente

4
00:00:15,000 --> 00:00:20,000
Gracias por ver Velorix
EOF

# The encodes are independent; run them side by side.
pids=()
# shellcheck disable=SC2046
ff $(video_in 30) $(audio_in 30 440) "${enc[@]}" \
   -f hls -hls_time 2 -hls_playlist_type vod \
   -hls_segment_filename "$out/media/hls/seg%03d.ts" "$out/media/hls/index.m3u8" & pids+=($!)
# shellcheck disable=SC2046
ff $(video_in 20) $(audio_in 20 660) -i "$work/sub.srt" "${enc[@]}" -map 2:s -c:s mov_text \
   -metadata:s:s:0 language=spa -metadata:s:s:0 title="Español" \
   -movflags +faststart "$out/media/subtitulada.mp4" & pids+=($!)
# shellcheck disable=SC2046
ff $(video_in 3) $(audio_in 3 880) "${enc[@]}" -movflags +faststart "$out/media/corto.mp4" & pids+=($!)
# shellcheck disable=SC2046
ff $(video_in 10) $(audio_in 10 330) "${enc[@]}" \
   -f hls -hls_time 2 -hls_playlist_type vod \
   -hls_segment_filename "$out/media/ua/seg%03d.ts" "$out/media/ua/index.m3u8" & pids+=($!)

convert -size 400x120 xc:none -font "$font_bold" -pointsize 84 -fill '#ff7a00' \
        -gravity center -annotate +0+0 VELORIX "$out/logo.png"

# Every poster and channel logo in a single convert run.
rm -f "$out"/posters/*.png
mapfile -d '' im_args < <(python3 "$here/catalog_data.py" --im-args "$out/posters" "$font_text")
convert "${im_args[@]}"

for p in "${pids[@]}"; do wait "$p"; done

echo "$stamp" >"$out/.complete"
echo "media ready in $out ($(du -sh "$out" | cut -f1))"
