"""The gun's sounds: the shot, the bullet going by, the shell, the scope and the bolt."""

from synth import env, ping, seed, sound, tone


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


CLIPS = [("gun_fire", gun_fire), ("bullet_whoosh", bullet_whoosh), ("shell_drop", shell_drop),
         ("scope_zoom", scope_zoom), ("bolt_open", bolt_open), ("bolt_close", bolt_close),
         ("reload_start", reload_start), ("reload_end", reload_end)]
