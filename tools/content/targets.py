"""Every kind of target: its look, collider, hit zone, score and broken pieces.

Each builder returns one holder object standing at `pos` (its base on the surface below it).
The holder carries the health component, so that a hit on its zone is a finishing shot; the
object the ray hits carries the zone and the target component, laid out as each kind breaks.
"""

import math
import random

from scene import comp, mesh, obj, part, renderer

BOTTLE_PROFILE = [[0, 0], [0.07, 0], [0.075, 0.015], [0.075, 0.3], [0.068, 0.35], [0.03, 0.405],
                  [0.024, 0.495], [0.029, 0.515], [0.026, 0.525], [0, 0.525]]
CHAMPAGNE_PROFILE = [[0, 0], [0.08, 0], [0.085, 0.02], [0.085, 0.33], [0.07, 0.4], [0.034, 0.48],
                     [0.03, 0.58], [0.036, 0.6], [0, 0.62]]
POT_PROFILE = [[0, 0], [0.12, 0], [0.13, 0.03], [0.18, 0.14], [0.2, 0.25], [0.19, 0.32], [0.16, 0.36],
               [0.15, 0.39], [0.18, 0.405], [0.18, 0.44], [0.14, 0.44], [0.12, 0.42]]

# A head shot deals 10 and downs an animal; a body shot deals at most 1, so the body takes more.
ANIMAL_HEALTH = 10
GLASS_COLOURS = ["#3f9a4c", "#9a5a2a", "#2f6f8a", "#b8d8d0", "#6a8a2a"]
POT_COLOURS = ["#c0643a", "#b4562f", "#cf7a4a"]


def _rng(name):
    return random.Random(sum(ord(c) * (i + 1) for i, c in enumerate(name)))


def _zone(score, *, kind, broken=None, woodbreak=None, clip=None, particle="@DustPuff", desert=False):
    return [
        comp("AS_BulletHiter", ParticleHit=particle, ParticleHit1="@DustPuff"),
        comp("TargetsBehaviour", targetType=kind, scoreOnThisObject=score, _breakedTarget=broken,
             woodbreak=woodbreak, audioClip=clip, isdesertobj=True if desert else None),
    ]


def _piece(name, offset, m, colour, texture, force, *, transparency=None, rot=None):
    return obj(name, pos=offset, rot=rot, comps=[
        comp("Rigidbody", isKinematic=True, useGravity=False, mass=0.3),
        comp("BoxCollider", size=[0.04, 0.04, 0.04]),
        renderer(m, colour, texture=texture, transparency=transparency),
        comp("RigidBodyDistractor", _giveForce=True, vect_force=[round(f, 3) for f in force]),
    ])


def _burst(kind, count, colour=None, speed=3.0, size=None):
    return comp("ParticleSystem", kind=kind, burstCount=count, startSpeed=speed, lifetime=1.4,
                gravityModifier=1.0, spreadAngle=70, color=colour, startSize=size)


def _shards(rng, height, radius, colour, texture, n, transparency=None):
    """Pieces of a round body flying apart, more up and away from the shooter."""
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n + rng.uniform(-0.3, 0.3)
        y = height * (0.15 + 0.7 * rng.random())
        s = [radius * rng.uniform(0.5, 0.9), height * rng.uniform(0.15, 0.3), radius * rng.uniform(0.2, 0.4)]
        force = [math.sin(a) * 0.012, 0.02 + 0.015 * rng.random(), 0.012 + math.cos(a) * 0.008]
        out.append(_piece("Shard%d" % i, (math.sin(a) * radius * 0.6, y, math.cos(a) * radius * 0.6),
                          mesh("Box", s), colour, texture, force, transparency=transparency,
                          rot=(rng.uniform(-30, 30), math.degrees(a), rng.uniform(-30, 30))))
    return out


def bottle(root, name, pos, score, *, scale=1.0, colour=None, on_holder=False):
    rng = _rng(root + name)
    colour = colour or rng.choice(GLASS_COLOURS)
    h = 0.525 * scale
    r = 0.075 * scale
    profile = [[x * scale, y * scale] for x, y in BOTTLE_PROFILE]
    glass = obj("Glass", comps=[
        comp("BoxCollider", size=[2.4 * r, h, 2.4 * r], center=[0, h / 2, 0]),
        renderer(mesh("Lathe", profile=profile, segments=20), colour, texture="Glass", transparency=0.25),
    ] + _zone(score, kind=6, broken=root + "/Pieces", clip="bottle_break"))
    pieces = obj("Pieces", active=False, comps=[_burst("GlassShards", 40, colour=colour)],
                 children=_shards(rng, h, r, colour, "Glass", 5, transparency=0.25))
    return obj(name, pos=pos, comps=[comp("gStatus", hp=0)], children=[glass, pieces])


def champagne(root, name, pos, score):
    """A champagne bottle that shatters: the hit object hides its first child, the body."""
    h, r = 0.62, 0.085
    body = obj("Body", comps=[renderer(mesh("Composite", parts=[
        part("Lathe", profile=CHAMPAGNE_PROFILE, color="#1f4a2a", segments=20),
        part("Cylinder", offset=(0, 0.56, 0), scale=(0.075, 0.09, 0.075), color="#d6b24a"),
        part("Cylinder", offset=(0, 0.2, 0), scale=(0.172, 0.12, 0.172), color="#f0e6c8"),
    ]), "#ffffff", texture="Glass")])
    target = obj("Champagne", comps=[comp("BoxCollider", size=[2.4 * r, h, 2.4 * r], center=[0, h / 2, 0])]
                 + _zone(score, kind=3, broken=root + "/Pieces", clip="bottle_break"), children=[body])
    pieces = obj("Pieces", active=False, comps=[_burst("GlassShards", 44, colour="#2f6a3a")],
                 children=_shards(_rng(root + name), h, r, "#1f4a2a", "Glass", 5))
    return obj(name, pos=pos, comps=[comp("gStatus", hp=0)], children=[target, pieces])


def spumante(root, name, pos, score):
    """A bottle whose cork pops and foams: child 0 closed, child 1 opened, a capsule collider."""
    h, r = 0.62, 0.085
    shape = [part("Lathe", profile=CHAMPAGNE_PROFILE, color="#2a5a34", segments=20),
             part("Cylinder", offset=(0, 0.2, 0), scale=(0.172, 0.12, 0.172), color="#e8d8f0")]
    closed = obj("Closed", comps=[renderer(mesh("Composite", parts=shape + [
        part("Cylinder", offset=(0, 0.6, 0), scale=(0.07, 0.08, 0.07), color="#d6b24a")]), texture="Glass")])
    cork = obj("Cork", pos=(0, 0.66, 0), comps=[renderer(mesh("Cylinder", (0.05, 0.05, 0.05)), "#c8a070")])
    opened = obj("Opened", active=False, comps=[
        renderer(mesh("Composite", parts=shape), texture="Glass"),
        comp("ParticleSystem", kind="Dust", burstCount=30, rateOverTime=40, duration=1.2, startSpeed=2.2,
             lifetime=1.0, startSize=0.05, spreadAngle=25, color="#fffbe8e0", gravityModifier=0.6),
    ], children=[cork])
    anim = comp("Animator", enabled=False, controller={
        "clips": [{"name": "pop", "length": 0.8, "wrapMode": "Once", "channels": [
            {"path": "Opened/Cork", "property": "Position",
             "keys": [{"time": 0, "value": [0, 0.66, 0]}, {"time": 0.4, "value": [0.1, 1.6, 0.2]},
                      {"time": 0.8, "value": [0.2, 0.4, 0.4]}]}]}],
        "states": [{"name": "Pop", "clip": "pop"}]})
    target = obj("Spumante", comps=[comp("CapsuleCollider", radius=r * 1.2, height=h, center=[0, h / 2, 0]), anim]
                 + _zone(score, kind=5, clip="champagne_pop"), children=[closed, opened])
    return obj(name, pos=pos, comps=[comp("gStatus", hp=0)], children=[target])


def pot(root, name, pos, score, *, desert=False, pieces_path=None):
    rng = _rng(root + name)
    colour = rng.choice(POT_COLOURS)
    h, r = 0.44, 0.2
    leaves = "#c9a03a" if desert else "#3f8a36"
    plant = [part("Sphere", offset=(rng.uniform(-0.05, 0.05), 0.5 + 0.04 * i, rng.uniform(-0.05, 0.05)),
                  scale=(0.16 - 0.03 * i, 0.12, 0.16 - 0.03 * i), color=leaves) for i in range(3)]
    if not desert:
        plant.append(part("Sphere", offset=(0.02, 0.62, -0.03), scale=(0.06, 0.06, 0.06), color="#e0506a"))
    else:
        plant = [part("Capsule", offset=(0, 0.58, 0), scale=(0.09, 0.3, 0.09), color="#4f8a3a"),
                 part("Capsule", offset=(0.07, 0.6, 0), rotation=(0, 0, -50), scale=(0.05, 0.14, 0.05), color="#4f8a3a")]
    pot_mesh = mesh("Composite", parts=[part("Lathe", profile=POT_PROFILE, color=colour, segments=20),
                                        part("Cylinder", offset=(0, 0.42, 0), scale=(0.26, 0.02, 0.26),
                                             color="#4a3220")] + plant)
    broken = pieces_path or root + "/Pieces"
    target = obj("Pot", comps=[comp("BoxCollider", size=[2 * r, h + 0.2, 2 * r], center=[0, (h + 0.2) / 2, 0]),
                               renderer(pot_mesh, "#ffffff", texture="Terracotta")]
                 + _zone(score, kind=7, broken=broken, clip="pot_break", desert=desert))
    pieces = obj("Pieces", active=False, comps=[_burst("TerracottaChips", 36, colour=colour),
                                               _burst("Dust", 16, colour="#b89a78c0", speed=1.2, size=0.12)],
                 children=_shards(rng, h, r, colour, "Terracotta", 6))
    return obj(name, pos=pos, comps=[comp("gStatus", hp=0)], children=[target] + ([] if pieces_path else [pieces]))


def _legs(width, height, depth=0.06):
    return [part("Box", offset=(x, height / 2, 0.02), scale=(0.07, height, depth), color="#7a5634")
            for x in (-width / 2, width / 2)]


def round_board(root, name, pos, score, *, size=1.0, leg=1.2):
    """A painted target face on legs that only scores."""
    rings = [("#f4efe4", 1.0), ("#d63a2f", 0.78), ("#f4efe4", 0.56), ("#d63a2f", 0.34), ("#f2c230", 0.14)]
    face = [part("Cylinder", offset=(0, leg + size / 2, -0.03 - 0.004 * i), rotation=(90, 0, 0),
                 scale=(size * s, 0.04, size * s), color=c) for i, (c, s) in enumerate(rings)]
    look = obj("Stand", comps=[renderer(mesh("Composite", parts=_legs(size * 0.7, leg + size * 0.5) + face, segments=32),
                                        "#ffffff", texture="Wood")])
    face_obj = obj("Face", pos=(0, leg + size / 2, -0.05), comps=[
        comp("BoxCollider", size=[size, size, 0.08])] + _zone(score, kind=1, clip="wood_hit"))
    return obj(name, pos=pos, comps=[comp("gStatus", hp=0)], children=[look, face_obj])


def breakable_board(root, name, pos, score, *, w=1.0, h=0.6, leg=1.0):
    """A plank that splits in two: the hit object hides its intact look and shows the pieces."""
    stand = obj("Legs", comps=[renderer(mesh("Composite", parts=_legs(w * 0.8, leg)), texture="Wood")])
    intact = obj("Intact", comps=[renderer(mesh("Composite", parts=[
        part("Box", scale=(w, h, 0.06), color="#d9b98a"),
        part("Cylinder", offset=(0, 0, -0.035), rotation=(90, 0, 0), scale=(h * 0.6, 0.01, h * 0.6), color="#2b2b2b"),
        part("Cylinder", offset=(0, 0, -0.04), rotation=(90, 0, 0), scale=(h * 0.3, 0.01, h * 0.3), color="#e8e0d0"),
    ]), texture="Wood")])
    board = obj("Board", pos=(0, leg + h / 2, 0), comps=[comp("BoxCollider", size=[w, h, 0.08])]
                + _zone(score, kind=2, broken=root + "/Pieces", woodbreak=root + "/Board/Intact", clip="wood_break"),
                children=[intact])
    halves = [_piece(side, (sx * w / 4, leg + h / 2, 0), mesh("Box", (w / 2 - 0.02, h, 0.06)), "#d9b98a", "Wood",
                     (sx * 0.03, 0.035, 0.03), rot=(0, 0, sx * 8)) for side, sx in (("Left", -1), ("Right", 1))]
    pieces = obj("Pieces", active=False, comps=[_burst("WoodSplinters", 34, colour="#c9a070")], children=halves)
    return obj(name, pos=pos, comps=[comp("gStatus", hp=0)], children=[stand, board, pieces])


def single_board(root, name, pos, score, *, w=0.8, h=0.8, leg=1.1):
    """A square board that collects bullet holes: target -> frame -> the board with the mesh."""
    look = mesh("Composite", parts=_legs(w * 0.9, leg) + [
        part("Box", offset=(0, leg + h / 2, 0), scale=(w, h, 0.05), color="#e6d2a8"),
        part("Box", offset=(0, leg + h / 2, -0.028), scale=(w * 0.7, h * 0.7, 0.005), color="#2f4a7a"),
        part("Box", offset=(0, leg + h / 2, -0.031), scale=(w * 0.35, h * 0.35, 0.005), color="#f2c230"),
    ])
    target = obj("Target", pos=(0, leg + h / 2, 0), comps=[comp("BoxCollider", size=[w, h, 0.08])]
                 + _zone(score, kind=4, broken="@BoardSplinters", clip="wood_hit", particle="@WoodChips"))
    frame = obj("Frame", comps=[comp("gStatus", hp=0)], children=[target])
    return obj(name, pos=pos, comps=[renderer(look, texture="Wood")], children=[frame])


def animal(root, name, pos, score, *, yaw=0, run_to=None, desert=False, speed=0.4, wait=6):
    """A grazing animal: body, head and lungs zones under one health; it wanders and flees."""
    coat, dark = ("#c8a070", "#8a6a44") if desert else ("#9a6a3a", "#5a3a20")
    legs = [part("Cylinder", offset=(x, 0.42, z), scale=(0.09, 0.84, 0.09), color=dark)
            for x in (-0.5, 0.5) for z in (-0.16, 0.16)]
    look = obj("Look", comps=[renderer(mesh("Composite", parts=legs + [
        part("Capsule", offset=(0, 1.0, 0), rotation=(0, 0, 90), scale=(0.42, 1.3, 0.42), color=coat),
        part("Capsule", offset=(0.72, 1.28, 0), rotation=(0, 0, -40), scale=(0.18, 0.5, 0.18), color=coat),
        part("Capsule", offset=(0.95, 1.52, 0), rotation=(0, 0, 70), scale=(0.17, 0.36, 0.17), color=coat),
        part("Sphere", offset=(1.1, 1.48, 0), scale=(0.08, 0.08, 0.08), color="#2a1a10"),
        part("Cone", offset=(0.9, 1.72, 0.08), scale=(0.06, 0.16, 0.04), color=dark),
        part("Cone", offset=(0.9, 1.72, -0.08), scale=(0.06, 0.16, 0.04), color=dark),
        part("Sphere", offset=(-0.68, 1.1, 0), scale=(0.12, 0.12, 0.12), color="#f0e8dc"),
    ], segments=14))])

    def zone(zname, zpos, size, hit, tag=None):
        return obj(zname, tag=tag, pos=zpos, comps=[comp("BoxCollider", size=size), comp(hit),
                                                    comp("TargetsBehaviour", targetType=0, scoreOnThisObject=score,
                                                         audioClip="animal_hit")])
    zones = [zone("Body", (0, 1.0, 0), [1.3, 0.5, 0.45], "Hit_Body"),
             zone("Head", (0.98, 1.5, 0), [0.36, 0.3, 0.26], "Hit_Head", "Head"),
             zone("Lungs", (0.35, 1.0, 0), [0.4, 0.36, 0.47], "Hit_Lungs", "Lungs")]
    for z in zones:
        for c in z["components"]:
            if c["type"] in ("Hit_Body", "Hit_Head", "Hit_Lungs"):
                c["fields"] = {"ParticleHit1": "@DustPuff"}
    enemy = comp("Enemy", FinalPostoMove=run_to, Speed=speed, RotationSpeed=2, RunSpeed=3,
                 TimeToMoveTheAnimal=wait, TimetoWaitForAnimal=4, TimeForAlertingTheAnimal=1)
    return obj(name, pos=pos, rot=(0, yaw, 0), comps=[comp("gStatus", hp=ANIMAL_HEALTH), enemy,
                                                      comp("NavMeshAgent", speed=3, acceleration=8)],
               children=[look] + zones)


BUILDERS = {
    "bottle": bottle,
    "champagne": champagne,
    "spumante": spumante,
    "pot": pot,
    "board": round_board,
    "plank": breakable_board,
    "single": single_board,
}


def build(kind, base, name, pos, score, **kw):
    return BUILDERS[kind](base + "/" + name, name, pos, score, **kw)


def template(kind, name, pos, score, **kw):
    """A target holder copied at run time: its references to its own objects are '@name/...'."""
    return BUILDERS[kind]("@" + name, name, pos, score, **kw)


def prefab_name(kind):
    """A kind's prefab, named as its targets are without their number ("Bottle" for Bottle0)."""
    return kind.capitalize()


def prefabs(desert):
    """One of each kind and the theme's animal, for the levels to place; each copy overrides
    its own colours, score and pieces."""
    kinds = [BUILDERS[kind]("@" + prefab_name(kind), prefab_name(kind), None, 10) for kind in BUILDERS]
    return kinds + [animal("@Animal", "Animal", None, 10, desert=desert)]


def templates():
    """Effects the targets copy at run time."""
    return [
        obj("DustPuff", comps=[comp("ParticleSystem", kind="Dust", burstCount=14, startSpeed=1.6, lifetime=0.8,
                                    startSize=0.1, spreadAngle=60, color="#c8b8a0c0", gravityModifier=0.2),
                               comp("SelfDestroy", lifeTime=1.5)]),
        obj("WoodChips", comps=[comp("ParticleSystem", kind="WoodSplinters", burstCount=18, startSpeed=2.4,
                                     lifetime=1.0, spreadAngle=50, color="#c9a070"),
                                comp("SelfDestroy", lifeTime=1.5)]),
        obj("BoardSplinters", comps=[comp("ParticleSystem", kind="WoodSplinters", burstCount=40, startSpeed=3,
                                          lifetime=1.4, spreadAngle=80, color="#d9b98a")],
            children=[_piece("Upper", (0, 0.2, 0), mesh("Box", (0.8, 0.4, 0.05)), "#e6d2a8", "Wood", (0, 0.03, 0.03)),
                      _piece("Lower", (0, -0.2, 0), mesh("Box", (0.8, 0.4, 0.05)), "#e6d2a8", "Wood", (0, 0.0, 0.02))]),
    ]
