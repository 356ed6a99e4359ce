#!/usr/bin/env bash
# Writes the three attention whistles, resources/whistle1.mp3 .. whistle3.mp3:
# short, high, dog-catching calls drawn from sine tones, so they are ours and
# need no recording. Only needed to change the sounds; the build ships the
# committed files.
#
# Needs (Debian): sox libsox-fmt-mp3 lame
#   apt-get install sox libsox-fmt-mp3 lame
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rate=44100

# encode NAME: WAV in $work to a mono 128 kbit/s MP3 beside the other resources.
encode() {
  sox "$work/$1.wav" -c 1 "$work/$1-mono.wav" norm -1
  lame --quiet -m m -b 128 --resample 44.1 "$work/$1-mono.wav" "$1.mp3"
  echo "$1.mp3: $(soxi -D "$1.mp3") s"
}

# 1: the classic rising call: a quick sweep up, a breath, a longer sweep up.
sox -n -r $rate "$work/a.wav" synth 0.28 sine 1800-3600 fade q 0.02 0.28 0.06
sox -n -r $rate "$work/b.wav" synth 0.12 sine 0
sox -n -r $rate "$work/c.wav" synth 0.55 sine 1600-4200 fade q 0.02 0.55 0.12
sox "$work/a.wav" "$work/b.wav" "$work/c.wav" "$work/whistle1.wav" gain -3
encode whistle1

# 2: a warble: a high tone trilled by a fast vibrato, with a short fall at the end.
sox -n -r $rate "$work/whistle2.wav" synth 0.9 sine 3000 synth 0.9 sine fmod 3000-2600 \
  tremolo 14 40 fade q 0.03 0.9 0.15 gain -4
encode whistle2

# 3: two short chirps and a long rise, like a "whee-whee-wheeo".
sox -n -r $rate "$work/d.wav" synth 0.16 sine 2400-3400 fade q 0.01 0.16 0.04
sox -n -r $rate "$work/e.wav" synth 0.08 sine 0
sox -n -r $rate "$work/f.wav" synth 0.5 sine 2200-3800 tremolo 9 30 fade q 0.02 0.5 0.14
sox "$work/d.wav" "$work/e.wav" "$work/d.wav" "$work/e.wav" "$work/f.wav" "$work/whistle3.wav" gain -3
encode whistle3
