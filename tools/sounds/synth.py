"""The building blocks of the synthesizer text: note names, envelopes, tones, a clip, and the
struck bell the interface and the music share. Noise seeds are handed out in call order, so the
clips must be made in the order the files list them."""

NOTE_INDEX = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(name):
    letter = name[0]
    rest = name[1:]
    semis = NOTE_INDEX[letter]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def r(x, d=4):
    v = round(float(x), d)
    return int(v) if v == int(v) and abs(v) >= 1 else v


def env(a, d, s, rel):
    return {"attack": r(a), "decay": r(d), "sustain": r(s), "release": r(rel)}


def tone(wave, dur, delay=0.0, gain=1.0, freq=None, end=None, e=None, lp=0, hp=0, seed=None, duty=None):
    t = {"wave": wave}
    if freq is not None:
        t["frequency"] = r(freq, 2)
    if end is not None:
        t["endFrequency"] = r(end, 2)
    t["duration"] = r(dur)
    if delay:
        t["delay"] = r(delay)
    if gain != 1.0:
        t["gain"] = r(gain)
    if duty is not None:
        t["dutyCycle"] = r(duty)
    if e is not None:
        t["envelope"] = e
    if lp:
        t["lowPass"] = r(lp, 1)
    if hp:
        t["highPass"] = r(hp, 1)
    if seed is not None:
        t["seed"] = seed
    return t


def ping(dur):
    """Struck: instant attack, linear fall to nothing."""
    return env(0.0005, dur - 0.0005, 0, 0)


def pluck(dur, fast=0.06, s=0.3):
    """Two-segment fall that approximates an exponential decay."""
    a = 0.004
    fast = min(fast, dur * 0.4)
    return env(a, fast, s, max(0.001, dur - a - fast))


def sound(tones, rate=22050, gain=0.9, normalize=True, lp=0, hp=0):
    d = {"sampleRate": rate}
    if normalize:
        d["normalize"] = True
    d["gain"] = r(gain)
    if lp:
        d["lowPass"] = lp
    if hp:
        d["highPass"] = hp
    d["tones"] = tones
    return d


seed_counter = [100]


def seed():
    seed_counter[0] += 1
    return seed_counter[0]


def bell(f, at, dur, g):
    """A struck bell: the note with its octave and a faint inharmonic partial."""
    return [
        tone("Sine", dur, delay=at, freq=f, gain=g, e=pluck(dur, 0.05, 0.35)),
        tone("Sine", dur * 0.6, delay=at, freq=f * 2, gain=0.35 * g, e=pluck(dur * 0.6, 0.03, 0.25)),
        tone("Sine", dur * 0.3, delay=at, freq=f * 2.76, gain=0.15 * g, e=ping(dur * 0.3)),
    ]
