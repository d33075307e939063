"""The interface's sounds: clicks, popups, the points chimes, the result jingles, and the wheel's
ticks and finish."""

from synth import bell, env, hz, ping, pluck, seed, sound, tone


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


def spin_tick():
    """A peg of the wheel passing its pointer; tones only, so the noise seeds after it stay."""
    t = [
        tone("Sine", 0.035, freq=2100, end=1600, gain=0.7, e=ping(0.035)),
        tone("Triangle", 0.03, freq=420, end=300, gain=0.4, e=ping(0.03), lp=2000),
    ]
    return sound(t, gain=0.6)


CLIPS = ([("click", click), ("popup", popup)] + [("points%d" % k, (lambda k=k: points(k))) for k in range(7)]
         + [("jingle_complete", jingle_complete), ("jingle_fail", jingle_fail), ("spin_finish", spin_finish),
            ("spin_tick", spin_tick)])
