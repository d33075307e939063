"""The gun page's stand: a pedestal far below the ranges, a turntable carrying every gun model
(the page shows the current one), a light and the camera that frames the model for the page.

Each model is scaled to one display size and centred over the turntable's axis, so a pistol
and a long rifle both fill the showcase and turn about their middle.
"""

import math

import rig
import rig_guns
from scene import comp, mesh, obj, part, renderer

# Far below the ranges and the menu's own objects, so nothing else is lit or seen with it.
POSITION = (0, -500, 0)
# The centre of a model above the pedestal's top, and the box every model is scaled into:
# length along the barrel, height.
MODEL_HEIGHT = 0.2
DISPLAY = (1.0, 0.3)
# The camera sees the showcase slot's shape (460x200): a narrow view from far enough that the
# muzzle turning toward it does not loom.
SLOT_ASPECT = 460 / 200
FIELD_OF_VIEW = 20.0
MARGIN = 1.12


def _rotation(euler):
    """The engine's rotation matrix for Euler degrees: z first, then x, then y."""
    x, y, z = (math.radians(a) for a in euler)
    rx = ((1, 0, 0), (0, math.cos(x), -math.sin(x)), (0, math.sin(x), math.cos(x)))
    ry = ((math.cos(y), 0, math.sin(y)), (0, 1, 0), (-math.sin(y), 0, math.cos(y)))
    rz = ((math.cos(z), -math.sin(z), 0), (math.sin(z), math.cos(z), 0), (0, 0, 1))

    def mul(a, b):
        return tuple(tuple(sum(a[i][n] * b[n][j] for n in range(3)) for j in range(3)) for i in range(3))
    return mul(ry, mul(rx, rz))


def _part_box(p):
    """Centre and half-size of one part in the gun's frame, as the renderer's culling bounds it."""
    if p["shape"] == "Lathe":
        ys = [q[1] for q in p["profile"]]
        radius = max(q[0] for q in p["profile"])
        centre, half = (0, (min(ys) + max(ys)) / 2, 0), (radius, (max(ys) - min(ys)) / 2, radius)
    else:
        centre, half = (0, 0, 0), tuple(abs(s) / 2 for s in p["scale"])
    r = _rotation(p.get("rotation", (0, 0, 0)))
    placed = [sum(r[i][j] * centre[j] for j in range(3)) + p["offset"][i] for i in range(3)]
    extent = [sum(abs(r[i][j]) * half[j] for j in range(3)) for i in range(3)]
    return placed, extent


def _bounds(model):
    """(low corner, high corner) of the whole gun."""
    boxes = [_part_box(p) for _, _, parts in model["build"]() for p in parts]
    low = [min(c[i] - e[i] for c, e in boxes) for i in range(3)]
    high = [max(c[i] + e[i] for c, e in boxes) for i in range(3)]
    return low, high


def _model(model):
    """A gun lying side-on across the camera's view (its muzzle to the right), centred on the axis."""
    low, high = _bounds(model)
    centre = [(a + b) / 2 for a, b in zip(low, high)]
    s = min(DISPLAY[0] / (high[2] - low[2]), DISPLAY[1] / (high[1] - low[1]))
    # A quarter turn takes the gun's +z (its muzzle) to +x; its centre then sits at (c.z, c.y, -c.x).
    pos = (-s * centre[2], MODEL_HEIGHT - s * centre[1], s * centre[0])
    return obj(model["name"], active=False, pos=pos, rot=(0, 90, 0), scale=(s, s, s), children=rig.gun_surfaces(model))


def _pedestal():
    parts = [
        part("Cylinder", offset=(0, -0.09, 0), scale=(0.8, 0.14, 0.8), color="#1e2838"),
        part("Cylinder", offset=(0, -0.012, 0), scale=(0.74, 0.024, 0.74), color="#8a6a24"),
        part("Cylinder", offset=(0, -0.004, 0), scale=(0.69, 0.012, 0.69), color="#2a3548"),
    ]
    return obj("Pedestal", comps=[renderer(mesh("Composite", parts=parts, segments=48), cast_shadows=False)])


def _camera(slot):
    """Draws into the showcase's slot over the page's own stage (depth only)."""
    half_width = DISPLAY[0] / 2 * MARGIN
    distance = half_width / (SLOT_ASPECT * math.tan(math.radians(FIELD_OF_VIEW / 2)))
    height = MODEL_HEIGHT + 0.12
    # Looks a little down, so the pedestal's gold rim shows under the gun.
    aim = MODEL_HEIGHT - 0.03
    pitch = math.degrees(math.atan2(height - aim, distance))
    return obj("Camera", pos=(0, height, -distance), rot=(pitch, 0, 0), comps=[
        comp("Camera", fieldOfView=FIELD_OF_VIEW, nearClipPlane=0.05, farClipPlane=10, clearFlags="DepthOnly",
             interfaceSlot=slot),
    ])


def build(page_path, slot):
    """The stand under the gun page at `page_path`, its camera drawing into the interface slot at
    path `slot`; returns (object, rifle model paths, shotgun model paths)."""
    turntable = page_path + "/Stand/Turntable"
    models = [_model(m) for m in rig_guns.SNIPERS + rig_guns.SHOTGUNS]
    stand = obj("Stand", pos=POSITION, children=[
        _pedestal(),
        obj("Light", pos=(0.7, 1.2, -1.1), comps=[comp("Light", type="Point", color="#fff4e0ff", intensity=1.4,
                                                       range=4)]),
        obj("Fill", pos=(-1.2, 0.6, -0.6), comps=[comp("Light", type="Point", color="#9fc0ffff", intensity=0.6,
                                                      range=4)]),
        obj("Turntable", comps=[comp("ModelTurntable", degreesPerSecond=30)], children=models),
        _camera(slot),
    ])
    return (stand, [turntable + "/" + m["name"] for m in rig_guns.SNIPERS],
            [turntable + "/" + m["name"] for m in rig_guns.SHOTGUNS])
