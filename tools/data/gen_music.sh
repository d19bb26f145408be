#!/usr/bin/env bash
# Placeholder music: each track a short seamless loop of two bars, one chord struck on every
# beat at the track's own tempo, then a second chord, back to the first at the loop. Each beat
# fades out to silence, so the loop point never clicks. OGG Vorbis, quality 3, 22 050 Hz mono;
# sox runs with -R, so a rerun writes the same bytes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/data/sounds/music"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# bar FILE BPM NOTES... : four beats of the chord, each plucked and faded out before the next.
bar() {
    local file="$1" bpm="$2"
    shift 2
    local beat tones=()
    beat="$(awk "BEGIN { printf \"%.6f\", 60 / $bpm }")"
    for note in "$@"; do tones+=(pluck "$note"); done
    sox -R -n -r 22050 -b 16 -c 1 "$file" synth "$beat" "${tones[@]}" fade 0.01 "$beat" 0.12 repeat 3 norm -6
}

# track NAME BPM "FIRST CHORD" "SECOND CHORD"
track() {
    local name="$1" bpm="$2"
    # shellcheck disable=SC2086 # the chords are lists of notes
    bar "$work/$name-1.wav" "$bpm" $3
    # shellcheck disable=SC2086
    bar "$work/$name-2.wav" "$bpm" $4
    sox -R "$work/$name-1.wav" "$work/$name-2.wav" -C 3 "$out/$name.ogg"
}

track BG1 90 "A2 C3 E3" "F2 A2 C3"      # forest: A minor, F major
track BG2 110 "D2 F2 G#2" "C#2 E2 G2"   # tension: diminished chords
track BG3 120 "E2 G#2 B2" "C#2 E2 G#2"  # city: E major, C sharp minor
track Menu 80 "C3 E3 G3 B3" "F2 A2 C3 E3" # calm: C major 7, F major 7
