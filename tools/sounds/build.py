#!/usr/bin/env python3
"""Writes the shipped sound definitions, assets/sounds/*.json: every clip as synthesizer text."""
import json
import math
import os
import random
import sys

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds"))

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


# ---------------------------------------------------------------- weapons

def gun_fire():
    t = [
        # supersonic crack
        tone("WhiteNoise", 0.008, gain=1.0, e=ping(0.008), hp=2500, seed=seed()),
        tone("WhiteNoise", 0.004, delay=0.002, gain=0.7, e=ping(0.004), hp=4000, seed=seed()),
        # muzzle blast
        tone("WhiteNoise", 0.32, gain=0.9, e=env(0.0005, 0.04, 0.3, 0.28), lp=3200, seed=seed()),
        # body
        tone("PinkNoise", 0.6, gain=1.0, e=env(0.001, 0.09, 0.35, 0.5), lp=700, seed=seed()),
        tone("Sine", 0.28, freq=150, end=38, gain=0.9, e=env(0.001, 0.05, 0.6, 0.22)),
        # tail: the shot rolling off distant hills
        tone("PinkNoise", 1.25, delay=0.16, gain=0.32, e=env(0.06, 0.25, 0.4, 0.9), lp=900, hp=80, seed=seed()),
        tone("WhiteNoise", 0.16, delay=0.3, gain=0.16, e=env(0.002, 0.05, 0.3, 0.1), lp=1800, hp=250, seed=seed()),
        tone("WhiteNoise", 0.2, delay=0.58, gain=0.08, e=env(0.004, 0.06, 0.3, 0.13), lp=1200, hp=200, seed=seed()),
    ]
    return sound(t, gain=0.95)


def bullet_whoosh():
    t = [
        tone("PinkNoise", 1.6, gain=1.0, e=env(0.7, 0.15, 0.75, 0.7), lp=1300, hp=180, seed=seed()),
        # the air hiss of the approach, higher, then a lower rush as it passes
        tone("WhiteNoise", 1.0, delay=0.15, gain=0.28, e=env(0.55, 0.1, 0.5, 0.35), lp=4000, hp=1800, seed=seed()),
        tone("PinkNoise", 0.95, delay=0.62, gain=0.8, e=env(0.25, 0.1, 0.7, 0.55), lp=450, hp=60, seed=seed()),
        # the spin's whistle, bending down as it goes by
        tone("Sine", 1.35, delay=0.1, freq=430, end=170, gain=0.12, e=env(0.55, 0.1, 0.8, 0.65)),
        tone("Sine", 1.35, delay=0.1, freq=866, end=342, gain=0.04, e=env(0.55, 0.1, 0.8, 0.65)),
    ]
    return sound(t, gain=0.85)


def shell_drop():
    modes = [(3150, 1.0), (4420, 0.6), (5960, 0.45), (7310, 0.25)]
    bounces = [(0.0, 1.0, 0.22), (0.15, 0.55, 0.12), (0.255, 0.38, 0.09), (0.325, 0.25, 0.07),
               (0.37, 0.16, 0.05), (0.4, 0.1, 0.04)]
    t = []
    for i, (at, g, ring) in enumerate(bounces):
        t.append(tone("WhiteNoise", 0.006, delay=at, gain=0.5 * g, e=ping(0.006), hp=2000, seed=seed()))
        for j, (f, mg) in enumerate(modes):
            # each bounce rings the tube slightly differently
            detune = 1.0 + 0.004 * ((i * 3 + j) % 5 - 2)
            t.append(tone("Sine", ring * (1.0 - 0.15 * j), delay=at, freq=f * detune, gain=g * mg * 0.4,
                          e=ping(ring * (1.0 - 0.15 * j))))
    return sound(t, gain=0.7)


def scope_zoom():
    t = [
        tone("WhiteNoise", 0.008, gain=0.5, e=ping(0.008), hp=1500, seed=seed()),
        tone("WhiteNoise", 0.22, gain=0.22, e=env(0.03, 0.05, 0.6, 0.08), lp=2500, hp=800, seed=seed()),
        tone("Triangle", 0.22, freq=380, end=620, gain=0.14, e=env(0.03, 0.05, 0.7, 0.08), lp=1500),
        tone("WhiteNoise", 0.01, delay=0.215, gain=0.55, e=ping(0.01), hp=1800, seed=seed()),
        tone("Sine", 0.025, delay=0.215, freq=2300, gain=0.25, e=ping(0.025)),
    ]
    return sound(t, gain=0.55)


def metal_clack(at, g, f1, f2, sd):
    return [
        tone("WhiteNoise", 0.018, delay=at, gain=g, e=ping(0.018), lp=6000, hp=1200, seed=sd),
        tone("Sine", 0.05, delay=at, freq=f1, gain=0.35 * g, e=ping(0.05)),
        tone("Sine", 0.035, delay=at, freq=f2, gain=0.25 * g, e=ping(0.035)),
    ]


def bolt_open():
    t = metal_clack(0.0, 1.0, 1850, 2750, seed())
    t.append(tone("WhiteNoise", 0.09, delay=0.025, gain=0.25, e=env(0.01, 0.03, 0.6, 0.04), lp=3500, hp=900,
                  seed=seed()))
    t += metal_clack(0.115, 0.8, 1500, 2300, seed())
    return sound(t, gain=0.6)


def bolt_close():
    t = [tone("WhiteNoise", 0.09, gain=0.25, e=env(0.01, 0.03, 0.6, 0.04), lp=3500, hp=900, seed=seed())]
    t += metal_clack(0.09, 1.0, 1650, 2500, seed())
    t += metal_clack(0.17, 0.7, 2100, 3100, seed())
    t.append(tone("Sine", 0.06, delay=0.09, freq=180, end=110, gain=0.4, e=ping(0.06)))
    return sound(t, gain=0.6)


def reload_start():
    t = metal_clack(0.0, 0.8, 1400, 2200, seed())
    t.append(tone("WhiteNoise", 0.12, delay=0.03, gain=0.2, e=env(0.02, 0.03, 0.5, 0.06), lp=2500, hp=600,
                  seed=seed()))
    return sound(t, gain=0.55)


def reload_end():
    t = [tone("WhiteNoise", 0.08, gain=0.2, e=env(0.02, 0.03, 0.5, 0.04), lp=2500, hp=600, seed=seed())]
    t += metal_clack(0.075, 1.0, 1250, 1950, seed())
    t.append(tone("Sine", 0.07, delay=0.075, freq=160, end=100, gain=0.45, e=ping(0.07)))
    return sound(t, gain=0.6)


# ---------------------------------------------------------------- impacts

def bottle_break():
    rng = random.Random(7)
    t = [
        tone("WhiteNoise", 0.035, gain=1.0, e=ping(0.035), hp=2200, seed=seed()),
        tone("WhiteNoise", 0.16, gain=0.45, e=env(0.0005, 0.04, 0.35, 0.11), hp=3800, seed=seed()),
        tone("Sine", 0.06, freq=1900, gain=0.35, e=ping(0.06)),
    ]
    # shards: many short high partials, thinning out as pieces land
    for _ in range(26):
        at = min(0.42, rng.expovariate(1 / 0.1))
        dur = rng.uniform(0.04, 0.22)
        g = rng.uniform(0.12, 0.32) * (1.0 - 0.9 * at)
        t.append(tone("Sine", dur, delay=at, freq=rng.uniform(2600, 9000), gain=g, e=ping(dur)))
    for _ in range(12):
        at = rng.uniform(0.04, 0.5)
        t.append(tone("WhiteNoise", 0.018, delay=at, gain=rng.uniform(0.12, 0.3) * (1.0 - 0.8 * at),
                      e=ping(0.018), hp=5000, seed=seed()))
    return sound(t, rate=44100, gain=0.85, hp=300)


def champagne_pop():
    rng = random.Random(11)
    t = [
        tone("Sine", 0.045, freq=520, end=170, gain=1.0, e=ping(0.045)),
        tone("WhiteNoise", 0.028, gain=0.8, e=ping(0.028), lp=3200, hp=300, seed=seed()),
        tone("Sine", 0.12, delay=0.005, freq=265, gain=0.3, e=ping(0.12)),
        # fizz
        tone("WhiteNoise", 1.2, delay=0.02, gain=0.22, e=env(0.02, 0.3, 0.35, 0.8), hp=4200, seed=seed()),
    ]
    for _ in range(24):
        at = 0.05 + rng.expovariate(1 / 0.3)
        if at > 1.1:
            continue
        t.append(tone("Sine", 0.012, delay=at, freq=rng.uniform(2500, 6500), gain=rng.uniform(0.05, 0.12),
                      e=ping(0.012)))
    return sound(t, gain=0.85)


def pot_break():
    rng = random.Random(23)
    t = [
        tone("PinkNoise", 0.09, gain=1.0, e=ping(0.09), lp=2200, hp=150, seed=seed()),
        tone("WhiteNoise", 0.02, gain=0.5, e=ping(0.02), lp=4000, hp=800, seed=seed()),
        tone("Triangle", 0.1, freq=330, gain=0.4, e=ping(0.1)),
        tone("Sine", 0.07, freq=720, gain=0.3, e=ping(0.07)),
        tone("Sine", 0.05, freq=1150, gain=0.2, e=ping(0.05)),
        tone("PinkNoise", 0.42, delay=0.02, gain=0.18, e=env(0.01, 0.1, 0.25, 0.28), lp=800, hp=200, seed=seed()),
    ]
    # crumbling fragments, dull and dry
    for _ in range(16):
        at = 0.03 + rng.expovariate(1 / 0.12)
        if at > 0.42:
            continue
        dur = rng.uniform(0.015, 0.04)
        t.append(tone("WhiteNoise", dur, delay=at, gain=rng.uniform(0.15, 0.5) * (1.0 - at),
                      e=ping(dur), lp=2400, hp=400, seed=seed()))
    for _ in range(6):
        at = rng.uniform(0.05, 0.4)
        t.append(tone("Sine", 0.03, delay=at, freq=rng.uniform(900, 1800), gain=rng.uniform(0.08, 0.18),
                      e=ping(0.03)))
    return sound(t, gain=0.85)


def wood_knock(at=0.0, g=1.0):
    return [
        tone("WhiteNoise", 0.03, delay=at, gain=0.8 * g, e=ping(0.03), lp=2000, hp=300, seed=seed()),
        tone("Sine", 0.13, delay=at, freq=215, end=150, gain=0.8 * g, e=env(0.001, 0.03, 0.4, 0.1)),
        tone("Triangle", 0.06, delay=at, freq=620, gain=0.3 * g, e=ping(0.06)),
        tone("Triangle", 0.04, delay=at, freq=1130, gain=0.15 * g, e=ping(0.04)),
    ]


def wood_hit():
    return sound(wood_knock(), gain=0.85)


def wood_break():
    rng = random.Random(31)
    t = wood_knock()
    t.append(tone("WhiteNoise", 0.022, gain=0.9, e=ping(0.022), hp=1500, seed=seed()))
    t.append(tone("Saw", 0.2, delay=0.02, freq=92, end=58, gain=0.2, e=env(0.01, 0.05, 0.5, 0.12), lp=500))
    # splinters
    for _ in range(14):
        at = 0.02 + rng.expovariate(1 / 0.1)
        if at > 0.36:
            continue
        dur = rng.uniform(0.01, 0.03)
        t.append(tone("WhiteNoise", dur, delay=at, gain=rng.uniform(0.2, 0.6) * (1.0 - 1.5 * at),
                      e=ping(dur), lp=3500, hp=600, seed=seed()))
    # pieces landing
    t.append(tone("Sine", 0.06, delay=0.3, freq=180, end=120, gain=0.3, e=ping(0.06)))
    t.append(tone("Sine", 0.05, delay=0.42, freq=200, end=140, gain=0.18, e=ping(0.05)))
    return sound(t, gain=0.85)


def animal_hit():
    t = [
        tone("PinkNoise", 0.08, gain=1.0, e=ping(0.08), lp=700, seed=seed()),
        tone("Sine", 0.15, freq=120, end=55, gain=0.9, e=env(0.001, 0.04, 0.5, 0.1)),
        tone("WhiteNoise", 0.012, gain=0.4, e=ping(0.012), lp=3000, hp=500, seed=seed()),
        # a short grunt
        tone("Saw", 0.26, delay=0.04, freq=180, end=110, gain=0.22, e=env(0.02, 0.08, 0.5, 0.14), lp=600),
        tone("Saw", 0.26, delay=0.04, freq=183.5, end=112, gain=0.18, e=env(0.02, 0.08, 0.5, 0.14), lp=600),
    ]
    return sound(t, gain=0.85)


def giant_hit():
    t = [
        tone("Sine", 0.5, freq=90, end=32, gain=1.0, e=env(0.001, 0.1, 0.5, 0.35)),
        tone("PinkNoise", 0.3, gain=0.9, e=env(0.0005, 0.08, 0.3, 0.2), lp=400, seed=seed()),
        tone("WhiteNoise", 0.02, gain=0.4, e=ping(0.02), lp=2500, seed=seed()),
        # a deep groan
        tone("Saw", 0.7, delay=0.06, freq=95, end=62, gain=0.32, e=env(0.08, 0.2, 0.6, 0.3), lp=450),
        tone("Saw", 0.7, delay=0.06, freq=97, end=63.5, gain=0.28, e=env(0.08, 0.2, 0.6, 0.3), lp=450),
        tone("Square", 0.6, delay=0.06, freq=48, end=33, gain=0.15, e=env(0.08, 0.2, 0.6, 0.3), lp=220),
        tone("PinkNoise", 0.8, delay=0.05, gain=0.45, e=env(0.02, 0.2, 0.5, 0.5), lp=150, seed=seed()),
    ]
    return sound(t, gain=0.9)


# ---------------------------------------------------------------- crowd

def cheer(length, voices, claps, whistles, rng, swell=0.4):
    t = [
        tone("PinkNoise", length, gain=0.7, e=env(swell, 0.3, 0.7, length * 0.45), lp=2600, hp=350,
             seed=seed()),
        tone("WhiteNoise", length * 0.9, delay=0.05, gain=0.25, e=env(swell, 0.3, 0.7, length * 0.4), lp=1300,
             hp=600, seed=seed()),
    ]
    # many voices shouting, each rising a little
    for _ in range(voices):
        at = rng.uniform(0.0, length * 0.45)
        dur = rng.uniform(0.6, 1.5)
        dur = min(dur, length - at)
        f = rng.uniform(170, 480)
        t.append(tone("Saw", dur, delay=at, freq=f, end=f * rng.uniform(1.05, 1.25), gain=rng.uniform(0.04, 0.08),
                      e=env(0.15, 0.2, 0.7, dur * 0.5), lp=rng.uniform(700, 1100)))
    for _ in range(claps):
        at = rng.uniform(0.1, length * 0.85)
        t.append(tone("WhiteNoise", 0.016, delay=at, gain=rng.uniform(0.12, 0.3), e=ping(0.016), lp=4500, hp=900,
                      seed=seed()))
    for i in range(whistles):
        at = rng.uniform(0.2, length * 0.5)
        top = rng.uniform(2400, 2900)
        t.append(tone("Sine", 0.22, delay=at, freq=top * 0.6, end=top, gain=0.08, e=env(0.03, 0.05, 0.8, 0.05)))
        t.append(tone("Sine", 0.4, delay=at + 0.22, freq=top, end=top * 0.8, gain=0.08, e=env(0.01, 0.1, 0.8, 0.2)))
    return t


def crowd_start():
    return sound(cheer(2.6, 14, 30, 1, random.Random(41)), gain=0.8)


def crowd_finish():
    return sound(cheer(4.0, 24, 70, 3, random.Random(43), swell=0.3), gain=0.85)


def crowd_loop():
    rng = random.Random(47)
    L = 4.0
    t = [
        tone("PinkNoise", L, gain=0.8, e=env(0.1, 0, 1, 0.1), lp=1800, hp=300, seed=seed()),
    ]
    for _ in range(18):
        dur = rng.uniform(0.4, 1.0)
        at = rng.uniform(0, L - dur)
        f = rng.uniform(150, 320)
        t.append(tone("Saw", dur, delay=at, freq=f, end=f * rng.uniform(0.9, 1.1), gain=rng.uniform(0.02, 0.04),
                      e=env(0.12, 0.1, 0.7, 0.3), lp=700))
    return sound(t, gain=0.5)


# ---------------------------------------------------------------- interface

def click():
    t = [
        tone("Sine", 0.025, freq=1500, end=900, gain=0.8, e=env(0.0005, 0.02, 0, 0)),
        tone("WhiteNoise", 0.006, gain=0.3, e=ping(0.006), lp=4000, seed=seed()),
    ]
    return sound(t, gain=0.5)


def popup():
    t = [
        tone("Sine", 0.12, freq=520, end=880, gain=0.7, e=env(0.005, 0.03, 0.7, 0.07)),
        tone("Triangle", 0.28, delay=0.085, freq=hz("E6"), gain=0.45, e=pluck(0.28)),
        tone("Sine", 0.28, delay=0.085, freq=hz("E6") * 2, gain=0.12, e=pluck(0.2)),
    ]
    return sound(t, gain=0.6)


def bell(f, at, dur, g):
    return [
        tone("Sine", dur, delay=at, freq=f, gain=g, e=pluck(dur, 0.05, 0.35)),
        tone("Sine", dur * 0.6, delay=at, freq=f * 2, gain=0.35 * g, e=pluck(dur * 0.6, 0.03, 0.25)),
        tone("Sine", dur * 0.3, delay=at, freq=f * 2.76, gain=0.15 * g, e=ping(dur * 0.3)),
    ]


PENTA = ["C5", "D5", "E5", "G5", "A5", "C6", "D6"]


def points(k):
    root = hz(PENTA[k])
    t = bell(root, 0.0, 0.45, 0.8)
    t += bell(root * 1.5, 0.07, 0.5, 0.7)
    if k >= 3:
        t += bell(root * 2, 0.14, 0.55, 0.6)
    if k >= 5:
        for i, m in enumerate([2, 2.5, 3, 4]):
            t += bell(root * m, 0.22 + 0.045 * i, 0.3, 0.25)
    if k == 6:
        t.append(tone("WhiteNoise", 0.6, delay=0.1, gain=0.06, e=env(0.05, 0.1, 0.5, 0.4), hp=6000, seed=seed()))
    return sound(t, gain=0.8)


def jingle_complete():
    t = []
    lead = ["G4", "C5", "E5", "G5"]
    for i, n in enumerate(lead):
        f = hz(n)
        at = 0.1 * i
        t.append(tone("Triangle", 0.14, delay=at, freq=f, gain=0.5, e=pluck(0.14, 0.04, 0.6)))
        t.append(tone("Square", 0.14, delay=at, freq=f, gain=0.12, e=pluck(0.14, 0.04, 0.6), lp=2500))
    for n in ["C5", "E5", "G5", "C6"]:
        f = hz(n)
        t.append(tone("Triangle", 1.1, delay=0.42, freq=f, gain=0.32, e=env(0.01, 0.15, 0.6, 0.7)))
        t.append(tone("Sine", 1.1, delay=0.42, freq=f * 2, gain=0.06, e=env(0.01, 0.15, 0.5, 0.7)))
    for i, n in enumerate(["C6", "E6", "G6", "C7"]):
        t += bell(hz(n), 0.46 + 0.06 * i, 0.5, 0.15)
    t.append(tone("WhiteNoise", 1.0, delay=0.42, gain=0.07, e=env(0.01, 0.2, 0.3, 0.7), hp=5000, seed=seed()))
    t.append(tone("Sine", 0.3, delay=0.42, freq=110, end=60, gain=0.4, e=env(0.002, 0.05, 0.5, 0.2)))
    return sound(t, gain=0.8)


def jingle_fail():
    t = []
    steps = [("G4", 0.0, 0.3), ("F#4", 0.32, 0.3), ("F4", 0.64, 0.3)]
    for n, at, dur in steps:
        f = hz(n)
        t.append(tone("Triangle", dur, delay=at, freq=f, gain=0.5, e=env(0.02, 0.06, 0.7, 0.1)))
        t.append(tone("Square", dur, delay=at, freq=f, gain=0.15, e=env(0.02, 0.06, 0.7, 0.1), lp=900))
    f = hz("E4")
    t.append(tone("Triangle", 0.8, delay=0.96, freq=f, end=f * 0.94, gain=0.5, e=env(0.02, 0.1, 0.7, 0.5)))
    t.append(tone("Square", 0.8, delay=0.96, freq=f, end=f * 0.94, gain=0.15, e=env(0.02, 0.1, 0.7, 0.5), lp=900))
    t.append(tone("Sine", 0.8, delay=0.96, freq=f / 2, end=f * 0.47, gain=0.3, e=env(0.02, 0.1, 0.7, 0.5)))
    return sound(t, gain=0.6)


def spin_finish():
    t = []
    for i, n in enumerate(["C5", "E5", "G5", "C6"]):
        t += bell(hz(n), 0.05 * i, 1.0, 0.4)
    t.append(tone("WhiteNoise", 0.8, gain=0.06, e=env(0.01, 0.15, 0.4, 0.6), hp=6000, seed=seed()))
    return sound(t, gain=0.8)


# ---------------------------------------------------------------- music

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


FILES = {
    "weapons.json": [("gun_fire", gun_fire), ("bullet_whoosh", bullet_whoosh), ("shell_drop", shell_drop),
                     ("scope_zoom", scope_zoom), ("bolt_open", bolt_open), ("bolt_close", bolt_close),
                     ("reload_start", reload_start), ("reload_end", reload_end)],
    "impacts.json": [("bottle_break", bottle_break), ("champagne_pop", champagne_pop), ("pot_break", pot_break),
                     ("wood_hit", wood_hit), ("wood_break", wood_break), ("animal_hit", animal_hit),
                     ("giant_hit", giant_hit)],
    "crowd.json": [("crowd_start", crowd_start), ("crowd_finish", crowd_finish), ("crowd_loop", crowd_loop)],
    "interface.json": [("click", click), ("popup", popup)] + [("points%d" % k, (lambda k=k: points(k)))
                                                              for k in range(7)]
    + [("jingle_complete", jingle_complete), ("jingle_fail", jingle_fail), ("spin_finish", spin_finish)],
    "music.json": [("music_menu", music_menu), ("music_gun", music_gun), ("music_spin", music_spin),
                   ("music_complete", music_complete), ("music_fail", music_fail), ("level_music", level_music)],
}


def dump(defs):
    """One clip per block, one tone per line: readable, and diffs stay small."""
    out = ["{"]
    for ci, (name, d) in enumerate(defs):
        head = {k: v for k, v in d.items() if k != "tones"}
        head_s = ", ".join('"%s": %s' % (k, json.dumps(v)) for k, v in head.items())
        out.append('  "%s": {' % name)
        out.append("    %s," % head_s)
        out.append('    "tones": [')
        for ti, t in enumerate(d["tones"]):
            comma = "," if ti + 1 < len(d["tones"]) else ""
            out.append("      " + json.dumps(t, separators=(", ", ": ")) + comma)
        out.append("    ]")
        out.append("  }" + ("," if ci + 1 < len(defs) else ""))
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    """build.py [--check] [DIR]: writes the files into DIR (assets/sounds), or with --check
    exits 1 when a committed file differs from what this script makes."""
    args = [a for a in sys.argv[1:] if a != "--check"]
    check = "--check" in sys.argv[1:]
    out = args[0] if args else OUT
    os.makedirs(out, exist_ok=True)
    stale = []
    for fname, clips in FILES.items():
        defs = [(name, fn()) for name, fn in clips]
        text = dump(defs)
        json.loads(text)
        path = os.path.join(out, fname)
        if check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                stale.append(fname)
            continue
        with open(path, "w") as f:
            f.write(text)
        print(fname, len(defs), "clips", sum(len(d["tones"]) for _, d in defs), "tones")
    if stale:
        print("out of date (run tools/sounds/build.py):", ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
