"""What targets stand on: tables, fences, bales, stumps, crates, barrels, rocks, the moving
carriers of the animated levels, the rails of the bonus rows, and the giant.

Every prop is scenery: a collider without a hit zone, so a shot that hits it is a miss.
"""

from scene import comp, mesh, obj, part, renderer

WOOD = "#a87a4e"
DARK_WOOD = "#6e4a2c"


def _solid(name, size, center, parts, texture="Wood", colour="#ffffff"):
    return obj(name, comps=[comp("BoxCollider", size=list(size), center=list(center)),
                            renderer(mesh("Composite", parts=parts, segments=16), colour, texture=texture)])


def table(width, desert):
    h, d = 0.9, 0.7
    legs = [part("Box", offset=(x, h / 2 - 0.03, z), scale=(0.07, h - 0.06, 0.07), color=DARK_WOOD)
            for x in (-width / 2 + 0.1, width / 2 - 0.1) for z in (-d / 2 + 0.08, d / 2 - 0.08)]
    top = part("Box", offset=(0, h - 0.03, 0), scale=(width, 0.06, d), color=WOOD)
    cloth = part("Box", offset=(0, h - 0.12, -d / 2 - 0.004), scale=(width, 0.18, 0.01), color="#b8453a")
    return h, [_solid("Table", (width, h, d), (0, h / 2, 0), legs + [top, cloth])]


def fence(width, desert):
    h = 1.05
    w = max(width, 2.0)
    posts = [part("Box", offset=(x, h / 2, 0), scale=(0.12, h, 0.12), color=DARK_WOOD)
             for x in (-w / 2, 0, w / 2)]
    rails = [part("Box", offset=(0, y, -0.07), scale=(w + 0.3, 0.1, 0.04), color=WOOD) for y in (0.35, 0.75)]
    cap = part("Box", offset=(0, h - 0.02, 0), scale=(w + 0.3, 0.04, 0.22), color=WOOD)
    return h, [_solid("Fence", (w + 0.3, h, 0.22), (0, h / 2, 0), posts + rails + [cap])]


def bales(width, desert):
    h = 0.62
    n = max(1, round(width / 1.2))
    w = n * 1.2
    parts = [part("Box", offset=(-w / 2 + 0.6 + 1.2 * i, h / 2, 0), scale=(1.16, h, 0.8), color="#d8b85a")
             for i in range(n)]
    parts += [part("Box", offset=(-w / 2 + 0.6 + 1.2 * i, h / 2, -0.405), scale=(0.04, h + 0.01, 0.01), color="#8a6a2a")
              for i in range(n) for _ in (0,)]
    return h, [_solid("Bales", (w, h, 0.8), (0, h / 2, 0), parts, texture="Sand")]


def stump(width, desert):
    h = 0.55
    parts = [part("Cylinder", offset=(0, h / 2, 0), scale=(0.7, h, 0.7), color="#6e5034"),
             part("Cylinder", offset=(0, h + 0.005, 0), scale=(0.62, 0.01, 0.62), color="#d8b888")]
    return h, [_solid("Stump", (0.7, h, 0.7), (0, h / 2, 0), parts)]


def crates(width, desert):
    h = 0.8
    n = max(1, round(width / 0.85))
    w = n * 0.85
    parts = []
    for i in range(n):
        x = -w / 2 + 0.425 + 0.85 * i
        parts.append(part("Box", offset=(x, h / 2, 0), rotation=(0, (i * 7) % 11 - 5, 0), scale=(0.8, h, 0.8),
                          color="#b08a58"))
        parts.append(part("Box", offset=(x, h / 2, -0.405), rotation=(0, 0, 45), scale=(0.06, 1.05, 0.01),
                          color="#7a5a34"))
    return h, [_solid("Crates", (w, h, 0.8), (0, h / 2, 0), parts)]


def barrels(width, desert):
    h = 0.95
    w = max(width, 1.6)
    parts = [part("Cylinder", offset=(x, 0.45, 0), scale=(0.56, 0.9, 0.56), color="#8a5a34")
             for x in (-w / 2 + 0.3, w / 2 - 0.3)]
    parts += [part("Cylinder", offset=(x, y, 0), scale=(0.58, 0.04, 0.58), color="#4a4a4a")
              for x in (-w / 2 + 0.3, w / 2 - 0.3) for y in (0.2, 0.7)]
    parts.append(part("Box", offset=(0, h - 0.025, 0), scale=(w, 0.05, 0.45), color=WOOD))
    return h, [_solid("Barrels", (w, h, 0.56), (0, h / 2, 0), parts)]


def rock(width, desert):
    h = 0.7
    parts = [part("Sphere", offset=(0, 0.3, 0), scale=(1.3, 0.8, 1.0), color="#b9825a"),
             part("Box", offset=(0, h - 0.05, 0), scale=(0.6, 0.1, 0.5), color="#c8946a")]
    return h, [_solid("Rock", (1.2, h, 0.9), (0, h / 2, 0), parts, texture="Sand")]


def ground(width, desert):
    return 0.0, []


PROPS = {"table": table, "fence": fence, "bales": bales, "stump": stump, "crates": crates,
         "barrels": barrels, "rock": rock, "ground": ground}


def build(kind, width, desert, station_name):
    if kind in ("cart", "beam"):
        return 0.0, []
    return PROPS[kind](width, desert)


def _animator(clip):
    return comp("Animator", controller={"clips": [clip], "states": [{"name": "Move", "clip": clip["name"]}]})


def carrier(kind, width, desert):
    """A prop that moves its targets: the animator on the station, the targets under `path`."""
    if kind == "roll":
        w = max(width, 1.6)
        h = 0.85
        wheels = [part("Cylinder", offset=(x, 0.32, z), rotation=(0, 0, 90), scale=(0.64, 0.06, 0.64), color=DARK_WOOD)
                  for x in (-w / 2 + 0.3, w / 2 - 0.3) for z in (-0.38, 0.38)]
        bed = [part("Box", offset=(0, 0.68, 0), scale=(w, 0.1, 0.8), color=WOOD),
               part("Box", offset=(0, 0.78, -0.4), scale=(w, 0.14, 0.04), color=WOOD)]
        look = obj("Look", comps=[renderer(mesh("Composite", parts=wheels + bed, segments=16), texture="Wood")])
        clip = {"name": "roll", "length": 8, "wrapMode": "Loop",
                "generators": [{"kind": "Bob", "path": "Cart", "axis": [1, 0, 0], "amplitude": 2.0,
                                "frequency": 0.125}]}

        def build_cart(row):
            return obj("Cart", comps=[comp("BoxCollider", size=[w, 0.8, 0.8], center=[0, 0.4, 0])],
                       children=[look] + row)
        return {"top": h, "path": "Cart", "comps": [_animator(clip), comp("AnimStop")], "build": build_cart}
    if kind == "swing":
        w = max(width, 2.0)
        pivot = 3.2
        frame = obj("Frame", comps=[renderer(mesh("Composite", parts=[
            part("Box", offset=(x, pivot / 2, 0.3), scale=(0.14, pivot, 0.14), color=DARK_WOOD) for x in (-w / 2 - 0.4, w / 2 + 0.4)
        ] + [part("Box", offset=(0, pivot, 0.3), scale=(w + 1.0, 0.14, 0.14), color=DARK_WOOD)]), texture="Wood")])
        plank_y = -1.9
        ropes = [part("Cylinder", offset=(x, plank_y / 2, 0), scale=(0.02, -plank_y, 0.02), color="#d8c8a0")
                 for x in (-w / 2 + 0.1, w / 2 - 0.1)]
        plank = [part("Box", offset=(0, plank_y - 0.03, 0), scale=(w, 0.06, 0.45), color=WOOD)]
        look = obj("Look", comps=[renderer(mesh("Composite", parts=ropes + plank), texture="Wood")])
        clip = {"name": "swing", "length": 4, "wrapMode": "Loop",
                "generators": [{"kind": "Swing", "path": "Swing", "axis": [0, 0, 1], "amplitude": 9,
                                "frequency": 0.25}]}

        def build_swing(row):
            return obj("Swing", pos=(0, pivot, 0), children=[look] + row)
        comps = [_animator(clip), comp("AnimStop")]
        return {"top": plank_y, "path": "Swing", "comps": comps, "build": build_swing,
                "extra": [frame]}
    raise ValueError(kind)


def drone():
    """A small quadcopter that carries a target hanging 0.9 below it across a bonus lane."""
    body = [part("Box", scale=(0.5, 0.12, 0.5), color="#3a3e44"),
            part("Sphere", offset=(0, 0.05, 0), scale=(0.28, 0.16, 0.28), color="#d8dde2")]
    for x in (-0.4, 0.4):
        for z in (-0.4, 0.4):
            body.append(part("Cylinder", offset=(x, 0.08, z), scale=(0.36, 0.01, 0.36), color="#202226"))
            body.append(part("Box", offset=(x / 2, 0.02, z / 2), rotation=(0, 45 if x * z > 0 else -45, 0),
                             scale=(0.6, 0.04, 0.05), color="#3a3e44"))
    body.append(part("Cylinder", offset=(0, -0.25, 0), scale=(0.02, 0.4, 0.02), color="#202226"))
    return obj("Drone", pos=(0, 0.9 + 0.44, 0), comps=[renderer(mesh("Composite", parts=body), texture="Metal")])


def rail(start, end, height, desert):
    """The wire a bonus row travels along, on two poles."""
    x0, x1 = sorted((start[0], end[0]))
    z = start[2]
    colour = "#5e5a54"
    poles = [part("Cylinder", offset=(x, height / 2 + 0.3, z + 0.3), scale=(0.08, height + 0.6, 0.08), color=DARK_WOOD)
             for x in (x0 - 0.5, x1 + 0.5)]
    wire = part("Cylinder", offset=((x0 + x1) / 2, height + 0.55, z), rotation=(0, 0, 90),
                scale=(0.035, x1 - x0 + 1.0, 0.035), color=colour)
    return obj("Rail", comps=[renderer(mesh("Composite", parts=poles + [wire]), texture="Wood")])


# Where the giant stands in every theme scene; a level's giant positions are offsets from here.
GIANT_POS = (-32, 0, 88)


def giant(desert):
    """The patrolling giant: a big figure in work clothes, shown or hidden by the level.

    It faces +z, the way it walks, so the animator's look-at turns its face to the player."""
    skin = "#c8a080" if not desert else "#b08a6a"
    shirt = "#5a7a4a" if not desert else "#a85a3a"
    trousers = "#3a4a6a"

    def limb(name, pivot, parts):
        return obj(name, pos=pivot, comps=[renderer(mesh("Composite", parts=parts, segments=14))])

    legs = [limb(name, (x, 3.2, 0), [part("Capsule", offset=(0, -1.6, 0), scale=(0.55, 3.2, 0.55), color=trousers),
                                    part("Box", offset=(0, -3.1, 0.12), scale=(0.5, 0.2, 0.75), color="#2a2018")])
            for name, x in (("LegL", -0.45), ("LegR", 0.45))]
    arms = [limb(name, (x, 5.2, 0), [part("Capsule", offset=(0.12 * side, -1.2, 0), rotation=(0, 0, 12 * side),
                                          scale=(0.42, 2.4, 0.42), color=shirt),
                                     part("Sphere", offset=(0.25 * side, -2.4, 0), scale=(0.42, 0.42, 0.42), color=skin)])
            for name, x, side in (("ArmL", -1.05, -1), ("ArmR", 1.05, 1))]
    head = limb("Head", (0, 5.4, 0), [
        part("Sphere", offset=(0, 0.5, 0), scale=(0.9, 1.0, 0.9), color=skin),
        part("Box", offset=(0, 0.95, 0), scale=(1.1, 0.25, 1.1), color="#6a4a2a"),
        part("Sphere", offset=(-0.2, 0.6, 0.42), scale=(0.1, 0.1, 0.05), color="#1a1a1a"),
        part("Sphere", offset=(0.2, 0.6, 0.42), scale=(0.1, 0.1, 0.05), color="#1a1a1a"),
    ])
    torso = [part("Capsule", offset=(0, 4.1, 0), scale=(1.6, 2.6, 1.0), color=shirt),
             part("Box", offset=(0, 3.2, 0), scale=(1.5, 0.3, 0.95), color="#2a2018")]
    body = obj("Body", comps=[renderer(mesh("Composite", parts=torso, segments=14))], children=legs + arms + [head])
    idle = {"name": "sway", "length": 3, "wrapMode": "Loop",
            "generators": [{"kind": "Swing", "path": "Body", "axis": [0, 0, 1], "amplitude": 2.5, "frequency": 0.33}]}
    # Opposite arm with each leg; a stride a second and a half at the walking speed.
    walk = {"name": "walk", "length": 1.5, "wrapMode": "Loop",
            "generators": [{"kind": "WalkCycle", "path": "Body", "amplitude": 22, "frequency": 1 / 1.5, "bodyBob": 0.12,
                            "limbs": ["Body/LegL", "Body/LegR", "Body/ArmR", "Body/ArmL"]}]}

    def to(state, flag):
        return {"to": state, "conditions": [{"parameter": flag, "mode": "If"}], "duration": 0.2}
    controller = {
        "parameters": [{"name": "Idle", "type": "Bool", "defaultBool": True}, {"name": "Walk", "type": "Bool"}],
        "clips": [idle, walk],
        "states": [{"name": "Idle", "clip": "sway", "transitions": [to("Walk", "Walk")]},
                   {"name": "Walk", "clip": "walk", "transitions": [to("Idle", "Idle")]}],
    }
    return obj("Giant", tag="Giant", pos=GIANT_POS, comps=[
        comp("CapsuleCollider", radius=1.0, height=6.6, center=[0, 3.3, 0]),
        comp("Animator", controller=controller, headPath="Body/Head"),
        comp("AudioSource", playOnAwake=False),
        # It patrols from the level's start; the bullet stops and restarts it around a shot.
        comp("GiantController", play=True, headobj="Giant/Body/Head"),
    ], children=[body])
