#!/usr/bin/env bash
# Placeholder sound effects: one sox synthesiser line per sound, mono 22 050 Hz 16-bit WAV,
# normalised to -3 dB. sox runs with -R, so a rerun writes the same bytes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/data/sounds/sfx"
mkdir -p "$out"

# fx NAME EFFECTS... : synthesises data/sounds/sfx/NAME.wav from the null input.
fx() {
    local name="$1"
    shift
    sox -R -n -r 22050 -b 16 -c 1 "$out/$name.wav" "$@" norm -3
}

# The city's variants: the same sound through a narrow, ringing band.
metal="gain -6 bandpass 2200 4q"

fx walk             synth 0.03 pinknoise gain -6 lowpass 1500 fade 0 0.03 0.025 pad 0 0.2 repeat 1
fx walk_city        synth 0.03 pinknoise gain -6 lowpass 1500 fade 0 0.03 0.025 pad 0 0.2 repeat 1 $metal
fx jump             synth 0.18 sine 300-700 fade 0 0.18 0.08
fx jump_city        synth 0.18 sine 300-700 fade 0 0.18 0.08 $metal
fx Landing          synth 0.15 brownnoise gain -6 lowpass 300 fade 0 0.15 0.12
fx Landing_city     synth 0.15 brownnoise gain -6 lowpass 300 fade 0 0.15 0.12 $metal
fx BowCharge        synth 0.6 sawtooth 110-220 gain -6 lowpass 800 fade 0.05 0.6 0.05
fx ShootArrow       synth 0.35 pluck 220 fade 0 0.35 0.3
fx dash             synth 0.3 whitenoise gain -6 lowpass 2000 fade 0.05 0.3 0.2
fx possess          synth 0.8 sine 880 sine 1109 sine 1319 fade 0 0.8 0.7
fx PlayerDie        synth 0.9 triangle 440-110 fade 0 0.9 0.4
fx arrow_break      synth 0.08 whitenoise gain -6 highpass 1500 fade 0 0.08 0.07
fx hit_dirt         synth 0.12 brownnoise gain -6 lowpass 600 fade 0 0.12 0.1
fx hit_metal        synth 0.4 sine 1800 sine 2650 fade 0 0.4 0.38
fx manaExplosion    synth 0.6 whitenoise sine 660-1320 gain -6 highpass 400 fade 0 0.6 0.5
fx ExplosiveArrow   synth 1.2 brownnoise gain -6 lowpass 400 fade 0 1.2 1.0
fx Highlight        synth 0.04 square 1200 fade 0 0.04 0.01
fx Click            synth 0.06 square 700 fade 0 0.06 0.02
fx levitate         synth 1.0 sine 330 tremolo 6 60
fx Pick             synth 0.25 sine 660-1320 fade 0 0.25 0.1
fx enemy_death      synth 0.7 sawtooth 300-60 gain -6 lowpass 1200 fade 0 0.7 0.4
fx hit_enemy        synth 0.12 square 180-90 gain -6 lowpass 1500 fade 0 0.12 0.08
fx Charge_shoot     synth 0.7 sine 200-900 tremolo 12 40 fade 0.05 0.7 0.05
fx Shoot            synth 0.15 square 900-300 fade 0 0.15 0.1
fx shield_charge    synth 0.8 sawtooth 80-160 gain -6 lowpass 600 tremolo 9 50 fade 0.05 0.8 0.2
fx Take_checkpoint  synth 0.6 sine 523 sine 659 sine 784 fade 0 0.6 0.5
fx door_open        synth 0.9 brownnoise gain -6 lowpass 250 tremolo 4 30 fade 0.1 0.9 0.3
fx door_city_open   synth 0.9 brownnoise gain -6 lowpass 250 tremolo 4 30 fade 0.1 0.9 0.3 $metal
fx door_slam        synth 0.3 brownnoise gain -6 lowpass 200 fade 0 0.3 0.28
fx uncharge_dropper synth 0.5 sine 900-300 tremolo 20 30 fade 0 0.5 0.2
fx BullseyeHit      synth 0.3 pluck 660 sine 1320 fade 0 0.3 0.25
fx bad_choice       synth 0.35 square 150 fade 0 0.35 0.05
fx Glass_Break      synth 0.5 whitenoise gain -6 highpass 3000 fade 0 0.5 0.45
fx ShipEngine       synth 1.0 sawtooth 55 sawtooth 57 gain -6 lowpass 300
fx electroshock     synth 0.5 square 60 whitenoise tremolo 30 80 fade 0 0.5 0.1
fx earthquake       synth 9.0 brownnoise gain -6 lowpass 120 tremolo 3 60 fade 0.3 9.0 1.0
fx Insect_Fly       synth 0.5 sawtooth 240 tremolo 40 90 gain -6 lowpass 2000
fx pipe_flow        synth 1.0 brownnoise gain -6 lowpass 500 tremolo 7 70
