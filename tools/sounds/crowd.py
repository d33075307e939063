"""The crowd: cheers at the start and the finish of a level, and its murmur in between."""

import random

from synth import env, ping, seed, sound, tone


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


CLIPS = [("crowd_start", crowd_start), ("crowd_finish", crowd_finish), ("crowd_loop", crowd_loop)]
