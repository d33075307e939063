"""The music loops: a small sequencer of drums, plucks, pads and bass, and the tune of each page."""

from synth import bell, env, hz, ping, pluck, seed, sound, tone


class Song:
    def __init__(self, bpm, bars, beats=4):
        self.beat = 60.0 / bpm
        self.bar = self.beat * beats
        self.length = self.bar * bars
        self.tones = []

    def add(self, t):
        end = t.get("delay", 0) + t["duration"]
        assert end <= self.length + 1e-6, (t, self.length)
        self.tones.append(t)

    def kick(self, at, g=0.5):
        self.add(tone("Sine", 0.14, delay=at, freq=120, end=42, gain=g, e=env(0.001, 0.03, 0.6, 0.1)))
        self.add(tone("WhiteNoise", 0.005, delay=at, gain=0.15 * g, e=ping(0.005), lp=3000, seed=seed()))

    def snare(self, at, g=0.2):
        self.add(tone("WhiteNoise", 0.12, delay=at, gain=g, e=env(0.001, 0.03, 0.35, 0.085), lp=6000, hp=1200,
                      seed=seed()))
        self.add(tone("Triangle", 0.06, delay=at, freq=190, end=150, gain=0.6 * g, e=ping(0.06)))

    def hat(self, at, g=0.07, dur=0.03):
        self.add(tone("WhiteNoise", dur, delay=at, gain=g, e=ping(dur), hp=7000, seed=seed()))

    def backbeat(self, t0, snare, hat):
        """One bar of kick on the odd beats, snare on the even ones and off-beat hats."""
        for q in range(4):
            if q % 2 == 0:
                self.kick(t0 + q * self.beat, 0.3)
            else:
                self.snare(t0 + q * self.beat, snare)
            self.hat(t0 + q * self.beat + self.beat / 2, hat)

    def pluck(self, f, at, dur, g, lp=3000, octave=0.25):
        self.add(tone("Triangle", dur, delay=at, freq=f, gain=g, e=pluck(dur), lp=lp))
        if octave:
            self.add(tone("Sine", dur * 0.7, delay=at, freq=f * 2, gain=g * octave, e=pluck(dur * 0.7)))

    def pad(self, notes, at, dur, g, a=0.06, rel=0.25, lp=1500, wave="Triangle", twin=True):
        for n in notes:
            f = hz(n)
            for detune in ((1.0, 1.004) if twin else (1.0,)):
                self.add(tone(wave, dur, delay=at, freq=f * detune, gain=g, e=env(a, 0.2, 0.8, rel), lp=lp))

    def bass(self, f, at, dur, g, wave="Triangle", lp=900, duty=None):
        self.add(tone(wave, dur, delay=at, freq=f, gain=g, e=pluck(dur, 0.05, 0.5), lp=lp, duty=duty))

    def melody(self, bar, notes, step, g, dur_max=0.45, **kw):
        """notes: one entry per step, a note name or None (rest); each note lasts until the next."""
        start = bar * self.bar
        idx = [i for i, n in enumerate(notes) if n]
        for k, i in enumerate(idx):
            nxt = idx[k + 1] if k + 1 < len(idx) else len(notes)
            dur = min(dur_max, (nxt - i) * step - 0.01)
            self.pluck(hz(notes[i]), start + i * step, dur, g, **kw)

    def done(self, gain):
        return sound(self.tones, gain=gain)


def music_menu():
    s = Song(120, 4)
    chords = [("C3", ["C4", "E4", "G4"]), ("G2", ["B3", "D4", "G4"]), ("A2", ["C4", "E4", "A4"]),
              ("F2", ["C4", "F4", "A4"])]
    tune = [
        ["E5", None, "G5", None, "A5", "G5", "E5", None],
        ["D5", None, "G5", None, "A5", "G5", "D5", None],
        ["C5", None, "E5", None, "A5", "G5", "E5", "D5"],
        ["C5", None, "D5", None, "E5", None, None, None],
    ]
    for b, (root, chord) in enumerate(chords):
        t0 = b * s.bar
        s.pad(chord, t0, s.bar, 0.05)
        rf = hz(root)
        for q, m in enumerate([1, 1, 1.5, 2]):
            s.bass(rf * m, t0 + q * s.beat, s.beat - 0.02, 0.35)
        s.melody(b, tune[b], s.beat / 2, 0.28)
        s.backbeat(t0, 0.12, 0.06)
    return s.done(0.6)


def music_gun():
    s = Song(120, 4)
    chords = [("A2", ["A3", "C4", "E4"]), ("F2", ["A3", "C4", "F4"]), ("C3", ["G3", "C4", "E4"]),
              ("G2", ["G3", "B3", "D4"])]
    riff = [
        ["A4", None, "C5", None, "E5", None, "D5", "C5"],
        ["A4", None, "C5", None, "F5", "E5", "C5", None],
        ["G4", None, "C5", None, "E5", None, "G5", "E5"],
        ["D5", None, "B4", None, "G4", None, None, None],
    ]
    for b, (root, chord) in enumerate(chords):
        t0 = b * s.bar
        s.pad(chord, t0, s.bar, 0.035, lp=800, wave="Saw")
        rf = hz(root)
        for e8 in range(8):
            m = 2 if e8 in (2, 6) else 1
            s.bass(rf * m, t0 + e8 * s.beat / 2, s.beat / 2 - 0.02, 0.22, wave="Square", lp=600, duty=0.3)
        s.melody(b, riff[b], s.beat / 2, 0.2, lp=2500)
        for q in range(4):
            s.kick(t0 + q * s.beat, 0.35)
            if q % 2 == 1:
                s.snare(t0 + q * s.beat, 0.22)
            s.hat(t0 + q * s.beat + s.beat / 2, 0.09)
            s.hat(t0 + q * s.beat + s.beat / 4, 0.035)
            s.hat(t0 + q * s.beat + 3 * s.beat / 4, 0.035)
    return s.done(0.6)


def music_spin():
    s = Song(120, 3)  # 6 s, played once when the wheel page opens
    # the wheel's ticks, slowing down
    at, gap = 0.0, 0.055
    while at < 4.8:
        s.add(tone("Sine", 0.012, delay=at, freq=2100, gain=0.3, e=ping(0.012)))
        s.add(tone("WhiteNoise", 0.005, delay=at, gain=0.2, e=ping(0.005), hp=3000, seed=seed()))
        at += gap
        gap *= 1.055
    # a rising arpeggio over I-IV-V, settling on I
    prog = [["C4", "E4", "G4", "C5"], ["F4", "A4", "C5", "F5"], ["G4", "B4", "D5", "G5"], ["C5", "E5", "G5", "C6"]]
    step = 0.125
    for seg, notes in enumerate(prog[:3]):
        for i in range(8):
            n = notes[i % 4]
            f = hz(n) * (2 if i >= 4 else 1)
            s.pluck(f, seg * 1.0 + i * step, 0.2, 0.08 + 0.03 * seg, octave=0.2)
        s.bass(hz(notes[0]) / 4, seg * 1.0, 0.95, 0.35)
    s.pad(prog[3], 3.0, 2.9, 0.06, a=0.05, rel=1.5)
    s.bass(hz("C2"), 3.0, 2.0, 0.4)
    for i, n in enumerate(prog[3]):
        for e in bell(hz(n), 3.0 + 0.05 * i, 1.2, 0.12):
            s.add(e)
    return s.done(0.6)


def music_complete():
    s = Song(120, 4)
    chords = [("G2", ["B3", "D4", "G4"]), ("E2", ["B3", "E4", "G4"]), ("C3", ["C4", "E4", "G4"]),
              ("D3", ["D4", "F#4", "A4"])]
    tune = [
        ["D5", "G5", "B5", None, "A5", "G5", "D5", None],
        ["E5", "G5", "B5", None, "A5", "G5", "E5", None],
        ["E5", "G5", "C6", None, "B5", "A5", "G5", "E5"],
        ["F#5", None, "A5", None, "D5", None, None, None],
    ]
    for b, (root, chord) in enumerate(chords):
        t0 = b * s.bar
        s.pad(chord, t0, s.bar, 0.045)
        rf = hz(root)
        for q, m in enumerate([1, 1.5, 1, 1.5]):
            s.bass(rf * m, t0 + q * s.beat, s.beat - 0.02, 0.35)
        start = b * s.bar
        for i, n in enumerate(tune[b]):
            if n:
                for e in bell(hz(n), start + i * s.beat / 2, 0.42, 0.2):
                    s.add(e)
        s.backbeat(t0, 0.16, 0.07)
    return s.done(0.6)


def music_fail():
    s = Song(60, 4, beats=2)  # 8 s, a chord every 2 s
    chords = [("D2", ["D4", "F4", "A4"]), ("A#1", ["D4", "F4", "A#4"]), ("G1", ["D4", "G4", "A#4"]),
              ("A1", ["C#4", "E4", "A4"])]
    tune = [["A4", "F4", "D4"], ["F4", "D4", "A#3"], ["G4", "A#4", "D5"], ["C#5", "A4", "E4"]]
    for b, (root, chord) in enumerate(chords):
        t0 = b * s.bar
        s.pad(chord, t0, s.bar, 0.06, a=0.35, rel=0.6, lp=1100)
        s.bass(hz(root) * 2, t0, s.bar - 0.05, 0.35, wave="Sine", lp=0)
        for i, n in enumerate(tune[b]):
            s.pluck(hz(n), t0 + i * 0.6, 0.7 if i < 2 else 0.75, 0.2, lp=2200, octave=0.15)
    return s.done(0.55)


def level_music():
    s = Song(60, 2, beats=4)  # 8 s: two long chords
    chords = [("E2", ["E3", "B3", "D4", "F#4", "G4"]), ("C2", ["C3", "G3", "B3", "E4"])]
    for b, (root, chord) in enumerate(chords):
        t0 = b * s.bar
        s.pad(chord, t0, s.bar, 0.06, a=0.6, rel=0.9, lp=1000, twin=False)
        s.add(tone("Sine", s.bar, delay=t0, freq=hz(root), gain=0.12, e=env(0.4, 0.3, 0.8, 0.9)))
        s.add(tone("Triangle", s.bar, delay=t0, freq=hz(root) * 2, gain=0.1, e=env(0.4, 0.3, 0.8, 0.9), lp=600))
    s.add(tone("PinkNoise", s.length, gain=0.05, e=env(0.05, 0, 1, 0.05), lp=600, hp=100, seed=seed()))
    for n, at in [("E5", 0.5), ("B4", 1.75), ("G5", 3.0), ("F#5", 4.5), ("E5", 5.75), ("B4", 7.0)]:
        for e in bell(hz(n), at, 0.95, 0.1):
            s.add(e)
    return s.done(0.35)


CLIPS = [("music_menu", music_menu), ("music_gun", music_gun), ("music_spin", music_spin),
         ("music_complete", music_complete), ("music_fail", music_fail), ("level_music", level_music)]
