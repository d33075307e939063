"""The thirty levels: where their targets stand and what the level asks of the player.

A level is a list of stations. A station is a prop (table, fence, hay bales, crates...) at a
distance and a bearing from the player, with the targets standing on it in a row; bearings are
degrees, negative to the left. The rules (bullets, stars, target score) follow from the targets
and from the level's place on the difficulty curve.
"""

BONUS_LEVELS = (5, 11, 17, 23, 29)
# Badge values a target may be worth.
SCORES = (5, 6, 7, 8, 9, 10, 12, 15, 20)


def station(prop, dist, bearing, items, *, spacing=None, moving=None):
    """items: (kind, score) pairs standing in a row on the prop."""
    return {"prop": prop, "dist": dist, "bearing": bearing, "items": list(items),
            "spacing": spacing, "moving": moving}


def animals(dist, bearing, n, score, *, flee_bearing=-14):
    return {"prop": "animals", "dist": dist, "bearing": bearing, "count": n, "score": score,
            "flee_bearing": flee_bearing}


def bonus(lanes, *, time, cash, every):
    """Lanes that targets travel across the range on: (height, dist, kind, score, seconds), on a
    wire, or with "drone" after them carried by a drone.

    A target sets off on one of the first two lanes every `every` seconds; a third lane carries
    the extra target that follows each of those."""
    return {"bonus": True, "lanes": lanes, "time": time, "cash": cash, "every": every}


def _row(kind, scores):
    return [(kind, s) for s in scores]


B, C, S, P, BD, PL, SG = "bottle", "champagne", "spumante", "pot", "board", "plank", "single"

LAYOUTS = [
    # 0: three bottles on a table, close: learn to aim.
    [station("table", 18, -2, _row(B, [10, 10, 10]), spacing=0.9)],
    # 1: pots riding a cart that rolls to and fro, two bottles beside.
    [station("cart", 22, -5, _row(P, [10, 10]), moving="roll"),
     station("table", 20, 1, _row(B, [8, 8]), spacing=0.8)],
    # 2: painted boards on the grass; the giant walks behind.
    [station("ground", 24, -7, _row(BD, [10, 10]), spacing=2.2),
     station("ground", 26, 0, _row(PL, [12]), spacing=2.0)],
    # 3: champagne on a fence.
    [station("fence", 26, -6, _row(C, [10, 12]) + _row(S, [15]), spacing=1.0),
     station("table", 22, 2, _row(B, [8, 8]), spacing=0.8)],
    # 4: a mixed range; the giant again.
    [station("bales", 28, -10, _row(P, [9, 9]), spacing=1.0),
     station("fence", 30, -2, _row(B, [10, 10, 10]), spacing=0.9),
     station("ground", 27, 2, _row(SG, [12]), spacing=1.8)],
    bonus([(1.4, 24, B, 10, 9.0), (2.4, 30, P, 12, 11.0)], time=45, cash=150, every=3),
    # 6: bullet-hole boards and pots.
    [station("ground", 30, -8, _row(SG, [10, 10]), spacing=2.0),
     station("table", 28, -2, _row(P, [8, 8, 8]), spacing=1.0),
     station("stump", 25, 3, _row(B, [12]))],
    # 7: deer in the meadow: head and lung shots.
    [animals(40, -7, 2, 15), station("fence", 30, 1, _row(B, [8, 8]), spacing=1.0)],
    # 8: a long table of bottles.
    [station("table", 34, -7, _row(B, [8, 9, 10, 9, 8]), spacing=0.7),
     station("ground", 32, 2, _row(PL, [12, 12]), spacing=1.8)],
    # 9: further out.
    [station("fence", 42, -8, _row(C, [12, 12]), spacing=1.2),
     station("bales", 40, -1, _row(P, [10, 10, 10]), spacing=1.0),
     station("stump", 36, 3, _row(S, [15]))],
    # 10: animals and boards.
    [animals(48, -11, 2, 15), station("ground", 36, -1, _row(BD, [10, 10]), spacing=2.4),
     station("table", 32, 3, _row(B, [9, 9]), spacing=0.8)],
    bonus([(1.2, 28, B, 10, 8.0), (2.2, 34, C, 12, 10.0), (3.2, 40, P, 15, 12.0)], time=42, cash=200, every=3),
    # 12: seven targets, two ranges.
    [station("table", 40, -10, _row(B, [8, 8, 9, 9]), spacing=0.7),
     station("fence", 44, -2, _row(P, [10, 12]), spacing=1.2),
     station("ground", 38, 2, _row(SG, [15]))],
    # 13: a pot on a swinging beam that falls away when it breaks; more pots on the bales.
    [station("beam", 40, -5, _row(P, [15]), moving="swing"),
     station("bales", 38, -11, _row(P, [12, 12]), spacing=1.0),
     station("table", 36, 2, _row(C, [10, 10]), spacing=1.0),
     station("stump", 34, -1, _row(B, [15]))],
    # 14: the countryside finale.
    [animals(55, -12, 2, 20), station("table", 48, -6, _row(B, [9, 9, 10]), spacing=0.7),
     station("fence", 50, 0, _row(C, [12, 12]), spacing=1.1), station("stump", 45, 3, _row(S, [15]))],
    # 15: the desert: bottles on crates.
    [station("crates", 28, -5, _row(B, [10, 10, 10]), spacing=0.8),
     station("rock", 26, 2, _row(P, [10]))],
    # 16: boards by the old well.
    [station("ground", 32, -8, _row(BD, [10, 10]), spacing=2.4),
     station("crates", 30, -1, _row(C, [12, 12]), spacing=1.0),
     station("ground", 28, 3, _row(SG, [12]))],
    # 17: bonus: bottles low, pots high, and a drone carrying a pot across above them.
    bonus([(1.4, 30, B, 10, 9.0), (2.6, 36, P, 12, 11.0), (3.6, 42, P, 15, 10.0, "drone")], time=40, cash=250, every=3),
    # 18: desert foxes among the rocks.
    [animals(42, -8, 2, 15), station("crates", 32, 1, _row(B, [9, 9, 9]), spacing=0.8)],
    # 19
    [station("barrels", 40, -10, _row(P, [10, 10, 10]), spacing=0.9),
     station("crates", 38, -2, _row(B, [9, 10, 9]), spacing=0.7),
     station("rock", 35, 3, _row(S, [15]))],
    # 20
    [station("ground", 44, -11, _row(SG, [12, 12]), spacing=2.0),
     station("crates", 42, -4, _row(C, [12, 12, 12]), spacing=1.0),
     station("ground", 38, 2, _row(PL, [15]))],
    # 21
    [animals(55, -12, 3, 15), station("barrels", 45, -2, _row(B, [10, 10, 10]), spacing=0.8),
     station("rock", 40, 3, _row(P, [12]))],
    # 22
    [station("crates", 50, -11, _row(B, [9, 9, 9, 9]), spacing=0.7),
     station("barrels", 48, -4, _row(P, [10, 12, 10]), spacing=0.9),
     station("rock", 44, 2, _row(S, [20]))],
    bonus([(1.2, 32, B, 10, 8.0), (2.2, 38, C, 12, 9.0), (3.2, 44, P, 15, 10.0)], time=38, cash=300, every=2),
    # 24
    [station("ground", 52, -12, _row(BD, [12, 12]), spacing=2.6),
     station("crates", 50, -5, _row(C, [12, 15, 12]), spacing=1.0),
     station("rock", 46, 2, _row(B, [20]))],
    # 25
    [animals(60, -10, 3, 20), station("barrels", 52, -2, _row(P, [12, 12]), spacing=1.0),
     station("crates", 48, 3, _row(B, [15]))],
    # 26
    [station("crates", 58, -12, _row(B, [10, 10, 12, 12]), spacing=0.7),
     station("barrels", 56, -5, _row(S, [15, 15]), spacing=1.0),
     station("ground", 52, 2, _row(SG, [15, 15]), spacing=1.8)],
    # 27
    [animals(64, -13, 3, 20), station("crates", 58, -4, _row(C, [15, 15]), spacing=1.0),
     station("rock", 54, 2, _row(P, [15, 15]), spacing=1.0)],
    # 28: the last normal level: far and many.
    [station("crates", 66, -13, _row(B, [12, 12, 15, 15]), spacing=0.7),
     station("barrels", 64, -6, _row(P, [15, 15, 15]), spacing=0.9),
     station("rock", 60, 1, _row(S, [20])), station("ground", 62, -2, _row(SG, [20]))],
    bonus([(1.2, 36, B, 12, 7.0), (2.2, 42, C, 15, 8.0), (3.2, 48, P, 20, 9.0)], time=36, cash=400, every=2),
]


def _down5(x):
    """Thresholds read better in fives; rounding down keeps the third star reachable."""
    return max(5, int(x) // 5 * 5)


def _near5(x):
    return max(5, int(round(x / 5.0)) * 5)


def theme_of(index):
    return "Mode1" if index < 15 else "Mode2"


def spawned_scores(layout, build_up=8, dt=1.0 / 60):
    """The expected score of each target a bonus level's spawner sends off before its clock
    runs out, following the spawner's rhythm (a random one of the first two lanes every
    `every` seconds, the third lane's target 4 s after, one more 2 s after each build-up)."""
    lanes = layout["lanes"]
    either = (lanes[0][3] + lanes[1][3]) / 2.0
    out, due, waited, built, extra_armed = [], [], 0.0, 0.0, False
    t = 0.0
    while t < layout["time"]:
        t += dt
        for at, score in [d for d in due if d[0] <= t]:
            due.remove((at, score))
            if score is None:
                if extra_armed and len(lanes) > 2:
                    out.append(lanes[2][3])
                extra_armed = False
            else:
                out.append(score)
        built = min(built + dt, build_up)
        waited += dt
        if waited < layout["every"]:
            continue
        waited, extra_armed = 0.0, True
        out.append(either)
        if built >= build_up:
            built = 0.0
            due.append((t + 2, either))
        due.append((t + 4, None))
    return out


def rules(index, target_scores):
    """Level data for level `index` whose targets are worth `target_scores` (each counted once)."""
    layout = LAYOUTS[index]
    if isinstance(layout, dict):
        # A bonus level is decided by its clock: stars for a share of everything sent across.
        step = BONUS_LEVELS.index(index)
        third = _down5(sum(spawned_scores(layout)) * (0.3 + 0.03 * step))
        stars = [_near5(third * 0.35), _near5(third * 0.65), third]
        return {"levelNumber": index, "levelTargetScore": stars[2], "levelBullets": 99,
                "scoreForStars": stars, "cash": layout["cash"], "isbonuslevel": True,
                "totaltime": layout["time"]}
    n = len(target_scores)
    # Spare bullets shrink from three in the first levels to none in the last ones.
    spare = 3 if index < 5 else 2 if index < 13 else 1 if index < 22 else 0
    # The third star asks for all targets early on; later a miss or two is allowed for it
    # only when bullets are spare, so the curve tightens as the levels go.
    third = _down5(sum(target_scores))
    first = _near5(sum(sorted(target_scores)[: max(1, n // 3)]))
    second = _near5(first + (third - first) * 0.55)
    return {"levelNumber": index, "levelTargetScore": second, "levelBullets": n + spare,
            "scoreForStars": [first, second, third], "cash": 100 + 10 * index, "isbonuslevel": False,
            "totaltime": 0}
