"""Each theme's world around the levels: sky, sun, fog, ground and the far scenery."""

import math
import random

from scene import comp, mesh, obj, part, renderer

LOOKS = {
    False: {  # the countryside: a clear late-morning sky over green fields
        "env": dict(ambientLight="#6b7385ff", fog=True, fogMode="Linear", fogColor="#c3d3e2ff",
                    fogStartDistance=70, fogEndDistance=520, skyTopColor="#3d74c9ff",
                    skyHorizonColor="#cddff0ff", skyBottomColor="#6b6a5cff"),
        "sun": dict(type="Directional", color="#fff2dcff", intensity=1.05, shadows="Soft"),
        "sun_rot": (48, -35, 0),
        "ground": ("Grass", "#ffffff"),
        "hills": ["#5f8a45", "#6a9450", "#577f43"],
    },
    True: {  # the desert: a hot, hazy afternoon over sand and mesas
        "env": dict(ambientLight="#7a6a5cff", fog=True, fogMode="Linear", fogColor="#e6d2b4ff",
                    fogStartDistance=60, fogEndDistance=460, skyTopColor="#4a86c8ff",
                    skyHorizonColor="#f0dcbcff", skyBottomColor="#a08060ff"),
        "sun": dict(type="Directional", color="#ffe6c0ff", intensity=1.2, shadows="Soft"),
        "sun_rot": (38, 30, 0),
        "ground": ("Sand", "#f2dcb4"),
        "hills": ["#c8946a", "#b9825a", "#d0a070"],
    },
}


def _tree(rng, name, pos):
    h = rng.uniform(3.5, 6.5)
    if rng.random() < 0.5:
        parts = [part("Cylinder", offset=(0, h / 2, 0), scale=(0.32, h, 0.32), color="#5d4127"),
                 part("Sphere", offset=(0, h * 1.2, 0), scale=(h * 0.9, h * 0.8, h * 0.9), color="#4d8a36"),
                 part("Sphere", offset=(h * 0.2, h * 1.45, h * 0.1), scale=(h * 0.6, h * 0.5, h * 0.6), color="#5a9a3c")]
    else:
        parts = [part("Cylinder", offset=(0, h / 4, 0), scale=(0.35, h / 2, 0.35), color="#6b4a2b"),
                 part("Cone", offset=(0, h * 0.6, 0), scale=(h * 0.6, h * 0.7, h * 0.6), color="#2f6b2a"),
                 part("Cone", offset=(0, h * 0.95, 0), scale=(h * 0.45, h * 0.55, h * 0.45), color="#3a7d31")]
    return obj(name, pos=pos, comps=[renderer(mesh("Composite", parts=parts, segments=12))])


def _cactus(rng, name, pos):
    h = rng.uniform(1.8, 3.4)
    green = "#4f8a3a"
    parts = [part("Capsule", offset=(0, h / 2, 0), scale=(0.32, h, 0.32), color=green)]
    for side in (-1, 1):
        if rng.random() < 0.75:
            y = h * rng.uniform(0.35, 0.6)
            parts.append(part("Capsule", offset=(side * 0.32, y, 0), rotation=(0, 0, 90), scale=(0.2, 0.5, 0.2), color=green))
            parts.append(part("Capsule", offset=(side * 0.5, y + 0.35, 0), scale=(0.2, 0.8, 0.2), color=green))
    return obj(name, pos=pos, comps=[renderer(mesh("Composite", parts=parts, segments=10))])


def _mesa(rng, name, pos):
    w = rng.uniform(40, 90)
    h = rng.uniform(18, 38)
    parts = [part("Cylinder", offset=(0, h / 2, 0), scale=(w, h, w * 0.6), color="#b9704a"),
             part("Cylinder", offset=(0, h * 0.15, 0), scale=(w * 1.25, h * 0.3, w * 0.75), color="#c8845a"),
             part("Cylinder", offset=(0, h + 0.5, 0), scale=(w * 0.96, 1, w * 0.58), color="#a86040")]
    return obj(name, pos=pos, comps=[renderer(mesh("Composite", parts=parts, segments=10), texture="Sand",
                                              cast_shadows=False)])


def _barn(name, pos, yaw):
    parts = [part("Box", offset=(0, 2.5, 0), scale=(10, 5, 7), color="#a8342a"),
             part("Box", offset=(0, 5.8, 0), rotation=(0, 0, 45), scale=(5.2, 5.2, 7.2), color="#5a3a2a"),
             part("Box", offset=(0, 1.8, -3.51), scale=(3.2, 3.6, 0.05), color="#e8e0d0"),
             part("Box", offset=(0, 1.8, -3.53), rotation=(0, 0, 45), scale=(0.25, 4.6, 0.02), color="#a8342a"),
             part("Box", offset=(0, 1.8, -3.53), rotation=(0, 0, -45), scale=(0.25, 4.6, 0.02), color="#a8342a")]
    return obj(name, pos=pos, rot=(0, yaw, 0), comps=[renderer(mesh("Composite", parts=parts), texture="Wood")])


def _water_tower(name, pos):
    legs = [part("Box", offset=(x, 4, z), scale=(0.25, 8, 0.25), color="#6e4a2c") for x in (-1.5, 1.5) for z in (-1.5, 1.5)]
    tank = [part("Cylinder", offset=(0, 9.5, 0), scale=(4.2, 3, 4.2), color="#8a6a4a"),
            part("Cone", offset=(0, 11.6, 0), scale=(4.6, 1.2, 4.6), color="#5a4a3a")]
    return obj(name, pos=pos, comps=[renderer(mesh("Composite", parts=legs + tank, segments=16), texture="Wood")])


def build(theme):
    desert = theme["desert"]
    look = LOOKS[desert]
    rng = random.Random(7 if desert else 3)
    env = obj("Environment", comps=[comp("SceneEnvironment", **look["env"])],
              children=[obj("Sun", rot=look["sun_rot"], comps=[comp("Light", **look["sun"])])])
    texture, colour = look["ground"]
    ground = obj("Ground", tag="Ground", pos=(0, 0, 150), comps=[
        comp("BoxCollider", size=[800, 1, 800], center=[0, -0.5, 0]),
        renderer(mesh("Plane", (800, 1, 800)), colour, texture=texture, cast_shadows=False)])
    far = []
    for i, c in enumerate(look["hills"]):
        x = -260 + 220 * i + rng.uniform(-30, 30)
        far.append(obj("Hill%d" % i, pos=(x, -8, 330 + rng.uniform(-30, 30)), comps=[
            renderer(mesh("Sphere", (rng.uniform(220, 300), rng.uniform(50, 80), 100), segments=32), c,
                     texture=texture, cast_shadows=False)]))
    props = []
    if desert:
        for i in range(5):
            props.append(_mesa(rng, "Mesa%d" % i, (-320 + 150 * i + rng.uniform(-30, 30), 0, 240 + rng.uniform(0, 90))))
        for i in range(26):
            a = math.radians(rng.uniform(-60, 40))
            d = rng.uniform(25, 120)
            props.append(_cactus(rng, "Cactus%d" % i, (d * math.sin(a) - 10, 0, d * math.cos(a) + 8)))
        props.append(_water_tower("WaterTower", (38, 0, 95)))
    else:
        for i in range(34):
            a = math.radians(rng.uniform(-70, 55))
            d = rng.uniform(80, 180)
            props.append(_tree(rng, "Tree%d" % i, (d * math.sin(a) - 20, 0, d * math.cos(a))))
        props.append(_barn("Barn", (60, 0, 120), -30))
    return [env, ground, obj("Far", children=far), obj("Scenery", children=props)]
