"""What a bullet strikes: glass, a cork, terracotta, wood, an animal and the giant."""

import random

from synth import env, ping, seed, sound, tone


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


CLIPS = [("bottle_break", bottle_break), ("champagne_pop", champagne_pop), ("pot_break", pot_break),
         ("wood_hit", wood_hit), ("wood_break", wood_break), ("animal_hit", animal_hit), ("giant_hit", giant_hit)]
