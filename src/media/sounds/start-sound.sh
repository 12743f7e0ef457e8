# The start sound: a bright rising arpeggio (C E G C) with a soft chord at the end.
# Usage: sh start-sound.sh <output.mp3>
set -eu
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
note() { sox -q -n -r 44100 -c 1 "$work/$1.wav" synth "$2" pluck "$3" pluck "$3" vol 0.7 fade 0 "$2" 0.06; }
note 1 0.13 C5
note 2 0.13 E5
note 3 0.13 G5
sox -q -n -r 44100 -c 1 "$work/4.wav" synth 0.7 pluck C6 pluck E5 pluck G5 remix - vol 0.6 fade 0 0.7 0.45
sox -q "$work/1.wav" "$work/2.wav" "$work/3.wav" "$work/4.wav" "$work/all.wav" vol 0.6 reverb 25 norm -3
lame --quiet -b 96 "$work/all.wav" "$out"
