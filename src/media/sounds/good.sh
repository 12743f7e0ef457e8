# The sound of a good mark: two quick rising chimes and a sparkle.
# Usage: sh good.sh <output.mp3>
set -eu
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chime() { sox -q -n -r 44100 -c 1 "$work/$1.wav" synth "$2" sine "$3" sine "$4" remix - fade 0 "$2" "$5"; }
chime 1 0.16 G5 D6 0.08
chime 2 0.22 C6 G6 0.12
chime 3 0.6 E6 C7 0.5
sox -q "$work/1.wav" "$work/2.wav" "$work/3.wav" "$work/all.wav" vol 0.5 reverb 30 norm -3
lame --quiet -b 96 "$work/all.wav" "$out"
