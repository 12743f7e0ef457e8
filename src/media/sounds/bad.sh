# The sound of a poor mark: a gentle falling "oh-oh", not harsh, so it does not scare.
# Usage: sh bad.sh <output.mp3>
set -eu
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tone() { sox -q -n -r 44100 -c 1 "$work/$1.wav" synth "$2" triangle "$3" vol 0.6 fade 0.02 "$2" "$4"; }
tone 1 0.28 E4 0.1
sox -q -n -r 44100 -c 1 "$work/gap.wav" trim 0 0.06
tone 2 0.55 C4 0.35
sox -q "$work/1.wav" "$work/gap.wav" "$work/2.wav" "$work/all.wav" norm -4
lame --quiet -b 96 "$work/all.wav" "$out"
