#!/usr/bin/python3
"""The music: a small sequencer in plain Python (standard library only) that plays a melody over a
chord progression per mood with square and triangle voices and noise drums, 32 bars of 4/4 per
track at 22 050 Hz, and writes data/sounds/music/<name>.ogg through sox (OGG Vorbis, quality 3,
mono). The files carry the mixer's own rate, 44 100 Hz: SDL_mixer 2.6 drops the last 1024 frames
of an OGG it has to resample while loading, which would cut every loop short with a click.

Every track starts and ends on its home chord, and notes still sounding at the end of bar 32 are
mixed into the start of bar 1 (the buffer wraps), so the loop has no seam. Each track has its own
seeded pattern. The synthesis uses only the four arithmetic operations (no libm), the noise is a
shift register, and sox runs with -R: a rerun writes the same bytes."""
import array
import os
import random
import subprocess
import sys
import tempfile
import wave

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(REPO, "data", "sounds", "music")

RATE = 22050
FILE_RATE = 44100
BARS = 32
BEATS_PER_BAR = 4
PEAK = 0.7  # about -3 dB: headroom for the encoder's ripples
# Four sections of eight bars: A, A again with a new ending, B, and C, which opens like A and
# comes home to the key's root.
FORM = "AABC"

NOTE_NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
              "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
             "maj7": (0, 4, 7, 11), "sus4": (0, 5, 7), "dim": (0, 3, 6)}
SCALES = {"minor": (0, 2, 3, 5, 7, 8, 10), "harmonic": (0, 2, 3, 5, 7, 8, 11),
          "major": (0, 2, 4, 5, 7, 9, 11), "dorian": (0, 2, 3, 5, 7, 9, 10)}


def frequency(midi):
    """Equal temperament from A4 = 440 Hz, by repeated multiplication (no libm)."""
    ratio = 1.0594630943592953  # the twelfth root of two
    f = 440.0
    for _ in range(abs(midi - 69)):
        f = f * ratio if midi > 69 else f / ratio
    return f


def chord(name, octave):
    """'Am' or 'Cmaj7' -> its root's MIDI number in that octave and its intervals."""
    root = name[:2] if len(name) > 1 and name[1] in "#b" else name[:1]
    return 12 * (octave + 1) + NOTE_NAMES[root], QUALITIES[name[len(root):]]


class Mix:
    """A buffer of one loop's length; what is played past its end comes back at its start."""

    def __init__(self, bpm):
        self.bpm = bpm
        self.beat = 60.0 / bpm * RATE  # samples per beat
        self.length = int(BARS * BEATS_PER_BAR * self.beat + 0.5)
        self.samples = [0.0] * self.length

    def at(self, beats):
        return int(beats * self.beat + 0.5)

    def add(self, start, voice):
        n = self.length
        s = self.samples
        i = start % n
        for value in voice:
            s[i] += value
            i += 1
            if i == n:
                i = 0


def envelope(count, attack, decay, sustain, release):
    """Per-sample gains: a linear attack, an exponential fall towards the sustain level, and a
    linear release over the last samples, so every note starts and ends at silence."""
    gains = []
    level = 0.0
    step = 1.0 / attack if attack else 1.0
    for i in range(count):
        if i < attack:
            level = (i + 1) * step
        else:
            level = sustain + (level - sustain) * decay
        gains.append(level)
    release = min(release, count)
    for k in range(release):
        gains[count - 1 - k] *= k / release
    return gains


def square(freq, count, gains, duty=0.5, smooth=0.35):
    """A pulse wave, its edges rounded by a one-pole low-pass."""
    out = []
    phase = 0.0
    inc = freq / RATE
    y = 0.0
    for g in gains[:count]:
        x = 1.0 if phase < duty else -1.0
        y += smooth * (x - y)
        out.append(y * g)
        phase += inc
        if phase >= 1.0:
            phase -= 1.0
    return out


def triangle(freq, count, gains, sweep_to=None):
    """A triangle wave; with `sweep_to` its pitch falls exponentially towards that frequency."""
    out = []
    phase = 0.25  # starts at zero, rising
    inc = freq / RATE
    target = (sweep_to or freq) / RATE
    for g in gains[:count]:
        x = 4.0 * phase - 1.0 if phase < 0.5 else 3.0 - 4.0 * phase
        out.append(x * g)
        phase += inc
        if phase >= 1.0:
            phase -= 1.0
        inc = target + (inc - target) * 0.9995
    return out


class Noise:
    """A 15-bit linear feedback shift register: a noise that is the same on every machine."""

    def __init__(self, seed):
        self.state = (seed & 0x7FFF) or 1

    def block(self, count, gains, brightness):
        """Noise through a one-pole high-pass (brightness near 1) or low-pass (near 0)."""
        out = []
        low = 0.0
        state = self.state
        for g in gains[:count]:
            bit = (state ^ (state >> 1)) & 1
            state = (state >> 1) | (bit << 14)
            x = 1.0 if state & 1 else -1.0
            low += (1.0 - brightness) * (x - low)
            out.append((x - low if brightness > 0.5 else low) * g)
        self.state = state
        return out


class Track:
    """One mood: key, progression per section, the voices' patterns and their levels."""

    def __init__(self, name, bpm, seed, scale, tonic, sections, style):
        self.name = name
        self.bpm = bpm
        self.rng = random.Random(seed)
        self.noise = Noise(seed)
        self.scale = SCALES[scale]
        self.tonic = tonic  # MIDI number of the key's root in the melody's octave
        # 32 chord names, one per bar: the form strings the sections together.
        self.chords = [c for part in FORM for c in sections[part]]
        assert len(self.chords) == BARS and self.chords[0] == self.chords[-1]
        self.style = style
        self.mix = Mix(bpm)

    # The voices ------------------------------------------------------------------------------

    def note(self, voice, midi, start_beat, beats, level, **shape):
        mix = self.mix
        start = mix.at(start_beat)
        count = max(1, mix.at(start_beat + beats) - start)
        gains = envelope(count, shape.get("attack", 60), shape.get("decay", 0.9998),
                         shape.get("sustain", 0.6), shape.get("release", 400))
        gains = [g * level for g in gains]
        if voice == "square":
            samples = square(frequency(midi), count, gains, shape.get("duty", 0.5), shape.get("smooth", 0.35))
        else:
            samples = triangle(frequency(midi), count, gains)
        mix.add(start, samples)

    def drum(self, kind, beat, level):
        mix = self.mix
        start = mix.at(beat)
        if kind == "kick":
            count = int(0.22 * RATE)
            gains = envelope(count, 20, 0.9993, 0.0, 300)
            mix.add(start, triangle(130.0, count, [g * level for g in gains], sweep_to=45.0))
        elif kind == "snare":
            count = int(0.16 * RATE)
            gains = envelope(count, 20, 0.9985, 0.0, 300)
            mix.add(start, self.noise.block(count, [g * level for g in gains], 0.8))
            body = envelope(count, 20, 0.998, 0.0, 300)
            mix.add(start, triangle(190.0, count, [g * level * 0.5 for g in body]))
        else:  # hat
            count = int(0.05 * RATE)
            gains = envelope(count, 10, 0.996, 0.0, 200)
            mix.add(start, self.noise.block(count, [g * level for g in gains], 0.95))

    # The parts -------------------------------------------------------------------------------

    def bass(self):
        style = self.style
        for bar, name in enumerate(self.chords):
            root, quality = chord(name, 2)
            first = bar * BEATS_PER_BAR
            for offset, beats, interval in style["bass"]:
                midi = root + (quality[2] if interval == 5 else 12 if interval == 8 else 0)
                self.note("triangle", midi, first + offset, beats * 0.95, style["bass_level"],
                          attack=80, decay=0.99985, sustain=0.7, release=600)

    def harmony(self):
        style = self.style
        for bar, name in enumerate(self.chords):
            root, quality = chord(name, 4)
            tones = [root + i for i in quality]
            first = bar * BEATS_PER_BAR
            for step, (offset, beats) in enumerate(style["comp"]):
                if style["comp_kind"] == "arpeggio":
                    up = tones + [tones[0] + 12]
                    voiced = [up[step % len(up)]]
                else:
                    voiced = tones[:3]
                for midi in voiced:
                    self.note("square", midi, first + offset, beats, style["comp_level"] / len(voiced),
                              duty=0.25, smooth=0.2, attack=60, decay=0.9996, sustain=0.35, release=500)

    def melody(self):
        """A seeded tune over the form: chord tones on the strong beats, steps of the scale between
        them. The second A repeats the first with a new ending, C opens like A and its last note
        is the key's root, which the first bar starts from again."""
        style = self.style
        played = {}
        position = self.tonic
        for bar in range(BARS):
            section, inside = divmod(bar, 8)
            reuse = (section == 1 and inside < 6) or (section == 3 and inside < 4)
            if reuse:
                notes = played[inside]
            else:
                notes = self.melody_bar(bar, position)
            if section == 0:
                played[inside] = notes
            position = notes[-1][2]
            for offset, beats, midi in notes:
                self.note(style["lead"], midi, bar * BEATS_PER_BAR + offset, beats * 0.9, style["lead_level"],
                          duty=style.get("lead_duty", 0.5), smooth=0.3, attack=90, decay=0.99975,
                          sustain=0.55, release=700)

    def melody_bar(self, bar, position):
        style = self.style
        rng = self.rng
        rhythm = style["cadence"] if bar % 4 == 3 else rng.choice(style["rhythms"])
        degrees = [d + 12 * o for o in (-1, 0, 1) for d in self.scale]
        low, high = self.tonic - 5, self.tonic + 14
        root, quality = chord(self.chords[bar], 4)
        chord_tones = [(root + i) % 12 for i in quality]
        notes = []
        for index, (offset, beats) in enumerate(rhythm):
            if bar == BARS - 1 and index == len(rhythm) - 1:
                candidates = [m for m in range(low, high + 1) if (m - self.tonic) % 12 == 0]
            elif offset in (0, 2) or beats >= 1.5:
                candidates = [m for m in range(low, high + 1) if m % 12 in chord_tones]
            else:
                candidates = [self.tonic + d for d in degrees
                              if low <= self.tonic + d <= high and 0 < abs(self.tonic + d - position) <= 4]
            if not candidates:
                candidates = [position]
            # Near notes are likelier: the tune moves mostly by steps.
            weights = [1.0 / (1 + abs(m - position)) ** 2 for m in candidates]
            position = rng.choices(candidates, weights)[0]
            notes.append((offset, beats, position))
        return notes

    def drums(self):
        style = self.style
        for bar in range(BARS):
            first = bar * BEATS_PER_BAR
            section = bar // 8
            for kind, offsets, level, sections in style["drums"]:
                if section not in sections:
                    continue
                for offset in offsets:
                    self.drum(kind, first + offset, level)

    def render(self):
        self.bass()
        self.harmony()
        self.melody()
        self.drums()
        samples = self.mix.samples
        peak = max(max(samples), -min(samples)) or 1.0
        gain = PEAK / peak
        return array.array("h", (int(s * gain * 32767.0 + (0.5 if s >= 0 else -0.5)) for s in samples))


# The moods. Rhythms are (beat offset, length in beats) within a bar of four beats.
EIGHTHS = [(i * 0.5, 0.5) for i in range(8)]
TRACKS = [
    # Forest, calm: A minor, a plucked arpeggio, a soft hat and kick from the second section on.
    dict(name="BG1", bpm=90, seed=101, scale="minor", tonic=69,
         sections={"A": ["Am", "F", "C", "G", "Am", "F", "Em", "E"],
                   "B": ["F", "G", "Em", "Am", "Dm", "Em", "F", "E"],
                   "C": ["Am", "F", "C", "G", "Am", "F", "E", "Am"]},
         style=dict(lead="triangle", lead_level=0.34,
                    bass=[(0, 2, 1), (2, 2, 5)], bass_level=0.30,
                    comp=EIGHTHS, comp_kind="arpeggio", comp_level=0.10,
                    rhythms=[[(0, 1.5), (1.5, 0.5), (2, 2)], [(0, 1), (1, 1), (2, 1), (3, 1)],
                             [(0, 2), (2, 1), (3, 0.5), (3.5, 0.5)], [(0.5, 1.5), (2, 2)]],
                    cadence=[(0, 3), (3, 1)],
                    drums=[("hat", [0.5, 1.5, 2.5, 3.5], 0.06, (1, 2, 3)),
                           ("kick", [0, 2], 0.22, (1, 2, 3))])),
    # Tension: D harmonic minor, pulsing eighths in the bass, stabs, a driving beat.
    dict(name="BG2", bpm=110, seed=202, scale="harmonic", tonic=62,
         sections={"A": ["Dm", "Dm", "Bb", "A", "Dm", "Gm", "A", "A7"],
                   "B": ["Bb", "C", "A", "Dm", "Gm", "Bb", "A", "A7"],
                   "C": ["Dm", "Dm", "Bb", "A", "Dm", "Gm", "A7", "Dm"]},
         style=dict(lead="square", lead_level=0.16, lead_duty=0.5,
                    bass=[(i * 0.5, 0.5, 8 if i % 4 == 3 else 1) for i in range(8)], bass_level=0.30,
                    comp=[(0, 0.75), (1.5, 0.5), (2.5, 0.75), (3.5, 0.5)], comp_kind="stab",
                    comp_level=0.16,
                    rhythms=[[(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 0.5), (3, 1)],
                             [(0, 1.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)],
                             [(0, 1), (1, 0.5), (1.5, 0.5), (2, 2)]],
                    cadence=[(0, 1), (1, 1), (2, 2)],
                    drums=[("kick", [0, 1, 2, 3], 0.26, (0, 1, 2, 3)),
                           ("snare", [1, 3], 0.16, (1, 2, 3)),
                           ("hat", [i * 0.5 for i in range(8)], 0.05, (0, 1, 2, 3))])),
    # City, drive: E minor, octave bass in eighths, off-beat chords, sixteenth hats.
    dict(name="BG3", bpm=120, seed=303, scale="minor", tonic=64,
         sections={"A": ["Em", "C", "G", "D", "Em", "C", "D", "B7"],
                   "B": ["Am", "C", "G", "D", "Am", "C", "B7", "B7"],
                   "C": ["Em", "C", "G", "D", "Em", "C", "B7", "Em"]},
         style=dict(lead="square", lead_level=0.15, lead_duty=0.25,
                    bass=[(i * 0.5, 0.5, 8 if i % 2 else 1) for i in range(8)], bass_level=0.30,
                    comp=[(0.5, 0.4), (1.5, 0.4), (2.5, 0.4), (3.5, 0.4)], comp_kind="stab",
                    comp_level=0.14,
                    rhythms=[[(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 1), (2.5, 0.5), (3, 1)],
                             [(0, 1), (1, 0.5), (1.5, 0.5), (2, 0.5), (2.5, 1.5)],
                             [(0, 0.75), (0.75, 0.75), (1.5, 0.5), (2, 2)]],
                    cadence=[(0, 0.5), (0.5, 0.5), (1, 3)],
                    drums=[("kick", [0, 1, 2, 3], 0.28, (0, 1, 2, 3)),
                           ("snare", [1, 3], 0.17, (0, 1, 2, 3)),
                           ("hat", [i * 0.25 for i in range(16)], 0.035, (1, 2, 3))])),
    # Menu, calm: C major sevenths, a slow arpeggio, a gentle hat.
    dict(name="Menu", bpm=80, seed=404, scale="major", tonic=72,
         sections={"A": ["Cmaj7", "Am7", "Fmaj7", "G", "Cmaj7", "Am7", "Dm7", "G"],
                   "B": ["Fmaj7", "G", "Em7", "Am7", "Dm7", "Em7", "Fmaj7", "G"],
                   "C": ["Cmaj7", "Am7", "Fmaj7", "G", "Cmaj7", "Am7", "G", "Cmaj7"]},
         style=dict(lead="triangle", lead_level=0.30,
                    bass=[(0, 4, 1)], bass_level=0.26,
                    comp=[(i * 0.5, 1.0) for i in range(8)], comp_kind="arpeggio", comp_level=0.09,
                    rhythms=[[(0, 2), (2, 2)], [(0, 1.5), (1.5, 0.5), (2, 2)], [(0, 1), (1, 1), (2, 2)]],
                    cadence=[(0, 4)],
                    drums=[("hat", [1, 3], 0.04, (1, 2, 3))])),
]


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        if sys.byteorder != "little":
            samples.byteswap()
        out.writeframes(samples.tobytes())


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for spec in TRACKS:
            track = Track(spec["name"], spec["bpm"], spec["seed"], spec["scale"], spec["tonic"],
                          spec["sections"], spec["style"])
            wav = os.path.join(work, track.name + ".wav")
            write_wav(wav, track.render())
            subprocess.run(["sox", "-R", wav, "-r", str(FILE_RATE), "-C", "3",
                            os.path.join(OUT, track.name + ".ogg")], check=True)


if __name__ == "__main__":
    main()
