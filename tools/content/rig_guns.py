"""The gun models of the player's rig: procedural composite meshes in the gun's own frame
(+z toward the muzzle, +y up, +x right, the bore on the z axis, the trigger near the origin),
where each gun's hands close, and where the gun sits in the view camera's space."""

from rig_hands import Grip, hand
from rig_shapes import bead, block, lathe_z, rod, shade, tube
from scene import part

BLUED = "#2a2e35"
PARKERIZED = "#222427"
SCOPE_BLACK = "#18191c"
LENS = "#1c3f52"
EYE_LENS = "#0b161d"
WALNUT = "#7a4a2a"
DARK_WALNUT = "#553219"
RUBBER = "#151515"

# The front sights of the short guns: (height of the centre above the bore, height).
PUMP_BEAD = (0.021, 0.0055)
DOUBLE_BEAD = (0.014, 0.005)
PISTOL_SIGHTS = (0.036, 0.007)
# How far a shotgun's front bead sits under the view's axis when aimed.
SHOTGUN_DROP = 0.012


def scope(z_eye, z_obj, height, *, tube_d=0.0254, bell_d=0.046, eye_d=0.04, body=SCOPE_BLACK, rings=BLUED,
          ring_z=(-0.03, 0.09), shade_len=0.0, turret_z=None):
    """A rifle scope on top of the receiver: eyepiece at z_eye, objective lens at z_obj."""
    y = height
    parts = []
    bell_len = 0.07
    eye_len = 0.075
    parts.append(tube(z_eye + eye_len * 0.8, z_obj - bell_len * 0.7, tube_d, body, y=y))
    # Objective bell: a flare from the tube out to the lens housing.
    r0, r1 = tube_d / 2, bell_d / 2
    parts.append(lathe_z([(r0, 0), (r0 * 1.05, bell_len * 0.15), (r1 * 0.96, bell_len * 0.55), (r1, bell_len * 0.62),
                          (r1, bell_len), (r1 * 0.9, bell_len)], z_obj - bell_len, body, y=y, segments=28))
    if shade_len:
        parts.append(tube(z_obj, z_obj + shade_len, bell_d * 1.02, shade(body, 1.15), y=y, segments=28))
    parts.append(tube(z_obj - 0.004, z_obj + 0.001, bell_d * 0.86, LENS, y=y, segments=28))
    # Eyepiece with its rubber rim and the magnification ring.
    re = eye_d / 2
    parts.append(lathe_z([(re * 0.86, 0), (re, 0.006), (re, eye_len * 0.55), (r0 * 1.15, eye_len * 0.85),
                          (r0, eye_len)], z_eye, body, y=y, segments=24))
    parts.append(tube(z_eye - 0.008, z_eye + 0.004, eye_d * 1.04, RUBBER, y=y, segments=24))
    parts.append(tube(z_eye - 0.0095, z_eye - 0.0085, eye_d * 0.78, EYE_LENS, y=y, segments=24))
    parts.append(tube(z_eye + eye_len * 0.55, z_eye + eye_len * 0.8, eye_d * 0.92, shade(body, 1.25), y=y))
    # Turrets: elevation on top, windage on the right.
    tz = turret_z if turret_z is not None else (z_eye + z_obj) / 2 - 0.01
    parts.append(part("Cylinder", offset=(0, y + tube_d * 0.5 + 0.008, tz), scale=(0.024, 0.02, 0.024),
                      color=shade(body, 1.2), segments=18))
    parts.append(part("Cylinder", offset=(tube_d * 0.5 + 0.008, y, tz), rotation=(0, 0, 90),
                      scale=(0.022, 0.018, 0.022), color=shade(body, 1.2), segments=18))
    parts.append(tube(tz - 0.025, tz + 0.025, tube_d * 1.25, body, y=y))
    # Rings and their bases down to the receiver.
    for rz in ring_z:
        parts.append(tube(rz - 0.007, rz + 0.007, tube_d * 1.3, rings, y=y, segments=20))
        top = y - tube_d * 0.5 + 0.002
        parts.append(block((0, (top + 0.014) / 2, rz), (0.018, top - 0.014, 0.014), rings))
    return parts


def trigger_group(color, z=0.0, drop=0.0):
    return [
        block((0, -0.03 - drop, z + 0.002), (0.005, 0.022, 0.006), color, rot=(-12, 0, 0)),
        rod("Cylinder", (0, -0.022 - drop, z - 0.04), (0, -0.048 - drop, z - 0.03), 0.006, color, depth=0.008),
        block((0, -0.05 - drop, z - 0.006), (0.008, 0.005, 0.05), color),
        rod("Cylinder", (0, -0.05 - drop, z + 0.018), (0, -0.02 - drop, z + 0.03), 0.006, color, depth=0.008),
    ]


def bolt_rifle():
    """A walnut-stocked bolt-action hunting rifle with a 3-12x scope."""
    metal = [
        lathe_z([(0.0108, 0), (0.0102, 0.12), (0.009, 0.4), (0.0086, 0.58), (0.0095, 0.585), (0.0095, 0.6),
                 (0.004, 0.6)], 0.13, BLUED, segments=20),
        tube(-0.085, 0.14, 0.034, BLUED, segments=24),
        tube(-0.125, -0.085, 0.027, shade(BLUED, 0.8), segments=20),
        rod("Cylinder", (0.012, 0.004, -0.062), (0.05, -0.016, -0.078), 0.008, shade(BLUED, 1.2)),
        bead((0.054, -0.019, -0.08), (0.019, 0.019, 0.019), shade(BLUED, 1.25)),
        block((0, -0.041, 0.055), (0.03, 0.007, 0.08), shade(BLUED, 1.1)),
        bead((0, -0.035, -0.39), (0.01, 0.01, 0.01), BLUED),
    ] + trigger_group(shade(BLUED, 1.15)) + scope(-0.175, 0.24, 0.062)
    wood = [
        rod("Capsule", (0, -0.026, 0.1), (0, -0.02, 0.42), 0.05, WALNUT, depth=0.046),
        block((0, -0.022, 0.0), (0.05, 0.05, 0.22), WALNUT),
        rod("Capsule", (0, -0.03, -0.09), (0, -0.115, -0.128), 0.036, WALNUT, depth=0.046),
        rod("Capsule", (0, -0.022, -0.1), (0, -0.03, -0.4), 0.042, WALNUT, depth=0.046),
        block((0, -0.07, -0.3), (0.04, 0.075, 0.24), WALNUT, rot=(-12, 0, 0)),
        block((0, -0.05, -0.39), (0.043, 0.11, 0.05), WALNUT, rot=(-4, 0, 0)),
        block((0, -0.05, -0.418), (0.045, 0.12, 0.012), RUBBER, rot=(-4, 0, 0)),
        tube(0.40, 0.43, 0.046, DARK_WALNUT, y=-0.02),
    ]
    return [("Metal", "Metal", metal), ("Stock", "Wood", wood)]


def tactical_rifle():
    """A black chassis rifle: heavy barrel with a muzzle brake, box magazine, 5-25x scope."""
    body = "#2f3236"
    metal = [
        tube(0.13, 0.72, 0.024, PARKERIZED, segments=20),
        tube(0.72, 0.79, 0.03, shade(PARKERIZED, 1.2), segments=16),
        block((0, 0.0, 0.76), (0.034, 0.012, 0.02), shade(PARKERIZED, 1.1)),
        tube(-0.09, 0.15, 0.036, body, segments=24),
        block((0, 0.024, 0.02), (0.024, 0.01, 0.34), shade(body, 0.9)),
        rod("Cylinder", (0.014, 0.004, -0.06), (0.048, -0.022, -0.068), 0.008, PARKERIZED),
        bead((0.052, -0.026, -0.07), (0.024, 0.024, 0.024), RUBBER),
        block((0, -0.075, 0.07), (0.03, 0.085, 0.07), shade(body, 0.8), rot=(8, 0, 0)),
        block((0, -0.118, 0.076), (0.032, 0.01, 0.075), RUBBER, rot=(8, 0, 0)),
    ] + trigger_group(shade(body, 1.2)) + scope(-0.18, 0.27, 0.066, bell_d=0.056, tube_d=0.03, shade_len=0.05,
                                                 body="#1d1f22", rings=PARKERIZED)
    chassis = [
        block((0, -0.024, 0.27), (0.052, 0.05, 0.34), body),
        block((0, -0.02, 0.03), (0.054, 0.05, 0.2), body),
        rod("Capsule", (0, -0.035, -0.085), (0, -0.122, -0.118), 0.034, RUBBER, depth=0.044),
        block((0, -0.02, -0.16), (0.03, 0.03, 0.14), body),
        block((0, 0.012, -0.27), (0.036, 0.03, 0.16), shade(body, 1.1)),
        block((0, -0.06, -0.31), (0.032, 0.1, 0.03), body),
        block((0, -0.05, -0.38), (0.044, 0.14, 0.04), RUBBER),
        block((0, -0.055, -0.25), (0.03, 0.02, 0.2), body, rot=(-10, 0, 0)),
        rod("Cylinder", (0.014, -0.05, 0.41), (0.016, -0.05, 0.24), 0.012, shade(body, 0.8)),
        rod("Cylinder", (-0.014, -0.05, 0.41), (-0.016, -0.05, 0.24), 0.012, shade(body, 0.8)),
    ]
    return [("Metal", "Metal", metal), ("Chassis", None, chassis)]


def heavy_rifle():
    """A long desert-tan rifle for the farthest shots: fluted barrel, big brake, thumbhole stock."""
    tan = "#9d8660"
    dark_tan = "#7d6a4b"
    metal = [
        tube(0.14, 0.82, 0.026, PARKERIZED, segments=20),
        lathe_z([(0.02, 0), (0.022, 0.01), (0.022, 0.08), (0.018, 0.09), (0.01, 0.09)], 0.8, shade(PARKERIZED, 1.15),
                segments=8),
        tube(-0.1, 0.16, 0.04, tan, segments=24),
        rod("Cylinder", (0.016, 0.004, -0.07), (0.052, -0.024, -0.08), 0.009, PARKERIZED),
        bead((0.056, -0.028, -0.082), (0.022, 0.022, 0.022), PARKERIZED),
        block((0, -0.085, 0.08), (0.034, 0.1, 0.08), PARKERIZED, rot=(6, 0, 0)),
        block((0, 0.028, 0.03), (0.026, 0.012, 0.38), shade(PARKERIZED, 1.1)),
    ] + trigger_group(PARKERIZED) + scope(-0.19, 0.29, 0.072, bell_d=0.058, tube_d=0.034, body="#3b3833",
                                          rings=PARKERIZED, shade_len=0.06)
    stock = [
        block((0, -0.028, 0.31), (0.058, 0.056, 0.38), tan),
        block((0, -0.022, 0.03), (0.058, 0.056, 0.22), tan),
        rod("Capsule", (0, -0.04, -0.09), (0, -0.125, -0.122), 0.036, dark_tan, depth=0.046),
        block((0, -0.016, -0.22), (0.05, 0.05, 0.22), tan),
        block((0, -0.12, -0.2), (0.046, 0.03, 0.18), tan, rot=(-8, 0, 0)),
        block((0, -0.07, -0.32), (0.05, 0.13, 0.05), tan),
        block((0, -0.055, -0.352), (0.052, 0.15, 0.02), RUBBER),
        block((0, 0.022, -0.24), (0.04, 0.02, 0.12), dark_tan),
        rod("Cylinder", (0, -0.06, 0.49), (0, -0.1, 0.47), 0.012, PARKERIZED),
    ]
    return [("Metal", "Metal", metal), ("Stock", None, stock)]


def pump_shotgun():
    """A pump-action shotgun: vent-ribbed barrel, magazine tube and a grooved walnut pump."""
    metal = [
        tube(0.08, 0.68, 0.024, BLUED, segments=20),
        block((0, 0.015, 0.38), (0.008, 0.004, 0.6), shade(BLUED, 1.2)),
        bead((0, PUMP_BEAD[0], 0.675), (PUMP_BEAD[1],) * 3, "#e8e2c8"),
        tube(0.09, 0.6, 0.021, shade(BLUED, 0.9), y=-0.028, segments=16),
        tube(0.6, 0.615, 0.024, shade(BLUED, 1.2), y=-0.028, segments=16),
        block((0, -0.01, 0.0), (0.038, 0.066, 0.2), BLUED),
        block((0.0195, -0.006, 0.02), (0.002, 0.03, 0.07), shade(BLUED, 0.5)),
        block((0, -0.048, 0.02), (0.03, 0.012, 0.12), shade(BLUED, 1.1)),
    ] + trigger_group(shade(BLUED, 1.2), z=-0.03)
    wood = [
        tube(0.24, 0.43, 0.046, WALNUT, y=-0.026, segments=20),
        rod("Capsule", (0, -0.035, -0.1), (0, -0.118, -0.14), 0.036, WALNUT, depth=0.046),
        block((0, -0.02, -0.24), (0.044, 0.05, 0.26), WALNUT, rot=(-4, 0, 0)),
        block((0, -0.07, -0.29), (0.042, 0.07, 0.2), WALNUT, rot=(-14, 0, 0)),
        block((0, -0.05, -0.385), (0.046, 0.13, 0.016), RUBBER, rot=(-6, 0, 0)),
    ] + [tube(0.26 + 0.02 * i, 0.268 + 0.02 * i, 0.049, DARK_WALNUT, y=-0.026, segments=20) for i in range(8)]
    return [("Metal", "Metal", metal), ("Stock", "Wood", wood)]


def double_shotgun():
    """A side-by-side double shotgun with a silver action and a straight walnut stock."""
    silver = "#8f9297"
    metal = [
        tube(0.06, 0.7, 0.021, BLUED, x=0.0106, segments=20),
        tube(0.06, 0.7, 0.021, BLUED, x=-0.0106, segments=20),
        block((0, 0.009, 0.38), (0.01, 0.006, 0.64), shade(BLUED, 1.15)),
        block((0, -0.009, 0.38), (0.012, 0.006, 0.64), shade(BLUED, 0.8)),
        bead((0, DOUBLE_BEAD[0], 0.69), (DOUBLE_BEAD[1],) * 3, "#e8e2c8"),
        # The action stays under the line from the eye to the bead.
        block((0, -0.009, 0.005), (0.044, 0.05, 0.11), silver),
        block((0, 0.02, -0.05), (0.012, 0.008, 0.05), shade(silver, 0.7)),
        block((0, -0.05, 0.0), (0.02, 0.01, 0.06), silver),
    ] + trigger_group(shade(BLUED, 1.2), z=-0.025)
    wood = [
        rod("Capsule", (0, -0.022, 0.08), (0, -0.022, 0.3), 0.042, WALNUT, depth=0.03),
        rod("Capsule", (0, -0.02, -0.06), (0, -0.04, -0.2), 0.034, WALNUT, depth=0.04),
        block((0, -0.045, -0.3), (0.042, 0.08, 0.2), WALNUT, rot=(-10, 0, 0)),
        block((0, -0.06, -0.405), (0.044, 0.12, 0.014), DARK_WALNUT, rot=(-6, 0, 0)),
    ]
    return [("Metal", "Metal", metal), ("Stock", "Wood", wood)]


def pistol():
    """A full-size semi-automatic pistol."""
    slide = "#33363b"
    frame = "#1f2022"
    metal = [
        block((0, 0.018, 0.055), (0.027, 0.03, 0.19), slide),
        tube(0.148, 0.151, 0.012, "#0b0b0b", y=0.016, segments=16),
        block((0, PISTOL_SIGHTS[0], 0.14), (0.005, PISTOL_SIGHTS[1], 0.008), "#0e0e0e"),
        block((0, PISTOL_SIGHTS[0], -0.03), (0.02, PISTOL_SIGHTS[1], 0.01), "#0e0e0e"),
    ] + [block((0.0139, 0.018, -0.025 + 0.007 * i), (0.0012, 0.024, 0.003), shade(slide, 0.6)) for i in range(5)]
    grip = [
        block((0, -0.006, 0.06), (0.025, 0.02, 0.16), frame),
        rod("Capsule", (0, -0.005, -0.02), (0, -0.115, -0.05), 0.03, frame, depth=0.05),
        block((0, -0.118, -0.05), (0.028, 0.01, 0.05), frame, rot=(-14, 0, 0)),
        block((0, -0.034, 0.02), (0.006, 0.022, 0.006), "#111111", rot=(-10, 0, 0)),
        rod("Cylinder", (0, -0.016, 0.052), (0, -0.046, 0.032), 0.006, frame, depth=0.01),
        block((0, -0.047, 0.012), (0.01, 0.006, 0.04), frame),
    ]
    return [("Metal", "Metal", metal), ("Frame", None, grip)]


def rifle_grips(grip_top, grip_bottom, support_z, support_y=-0.024, support_r=0.026, right_elbow=(0.16, -0.26, -0.36),
                left_elbow=(-0.3, -0.32, -0.08)):
    """The two hands of a long gun: the right one on the grip, the left under the forend."""
    axis = (grip_top[0] - grip_bottom[0], grip_top[1] - grip_bottom[1], grip_top[2] - grip_bottom[2])
    center = ((grip_top[0] + grip_bottom[0]) / 2, (grip_top[1] + grip_bottom[1]) / 2 - 0.004,
              (grip_top[2] + grip_bottom[2]) / 2)
    right = Grip(center, axis, palm=(-0.7, 0, 0.75), radius=0.018, wrap=1, fingers=(30, 255), thumb=(-20, -150),
                 thumb_at=0.045, elbow=right_elbow, index_straight=False)
    left = Grip((0, support_y, support_z), (0, 0, 1), palm=(0.35, 1, 0), radius=support_r, wrap=-1,
                fingers=(30, 140), thumb=(-30, -70), thumb_at=0.075, elbow=left_elbow)
    return right, left


def pistol_grips():
    right = Grip((0, -0.058, -0.036), (0, 0.11, 0.03), palm=(-0.55, 0, 0.85), radius=0.02, wrap=1, fingers=(30, 250),
                 thumb=(-25, -95), thumb_at=0.05, elbow=(0.16, -0.3, -0.42))
    left = Grip((-0.004, -0.074, -0.03), (0, 0.11, 0.03), palm=(0.9, 0, 0.3), radius=0.033, wrap=-1, fingers=(20, 150),
                thumb=(-20, -70), thumb_at=0.052, elbow=(-0.24, -0.3, -0.36))
    return right, left


def eye_behind_scope(height, eyepiece_z, relief=0.26):
    """Where a rifle sits when the eye looks down its scope: the scope's axis on the view's axis."""
    return ((0.0, -height, relief - eyepiece_z), (0.0, 0.0, 0.0))


def eye_along_sights(sight, z, drop=0.0):
    """Where a short gun sits when the eye looks along its sights: the top of the front sight
    `drop` under the view's axis, so the target sitting on it is under the reticle, on the
    bullet's line. A shotgun's eye rides above its rib: without the drop its receiver, a hand
    from the eye, hides everything below the reticle."""
    return ((0.0, -(sight[0] + sight[1] / 2) - drop, z), (0.0, 0.0, 0.0))


# Each gun: its builder, its two hands, its rest pose in the view camera's space (position,
# Euler) and its aim pose, which the "Aim" clip moves it to while the view zooms.
SNIPERS = [
    dict(name="Hunter", build=bolt_rifle, grips=lambda: rifle_grips((0, -0.03, -0.09), (0, -0.115, -0.128), 0.3),
         place=((0.26, -0.185, 0.62), (0.0, -6.0, -3.0)), aim=eye_behind_scope(0.062, -0.175)),
    dict(name="Marksman", build=tactical_rifle, grips=lambda: rifle_grips((0, -0.035, -0.085), (0, -0.122, -0.118),
                                                                         0.3, support_y=-0.03, support_r=0.029),
         place=((0.26, -0.19, 0.62), (0.0, -6.0, -3.0)), aim=eye_behind_scope(0.066, -0.18)),
    dict(name="Longshot", build=heavy_rifle, grips=lambda: rifle_grips((0, -0.04, -0.09), (0, -0.125, -0.122), 0.33,
                                                                      support_y=-0.03, support_r=0.031),
         place=((0.265, -0.195, 0.64), (0.0, -6.0, -3.0)), aim=eye_behind_scope(0.072, -0.19)),
]

SHOTGUNS = [
    dict(name="Pump", build=pump_shotgun, grips=lambda: rifle_grips((0, -0.035, -0.1), (0, -0.118, -0.14), 0.335,
                                                                   support_y=-0.026, support_r=0.025),
         place=((0.24, -0.18, 0.58), (0.0, -6.0, -3.0)), aim=eye_along_sights(PUMP_BEAD, 0.27, SHOTGUN_DROP)),
    dict(name="Double", build=double_shotgun, grips=lambda: rifle_grips((0, -0.022, -0.07), (0, -0.042, -0.19), 0.2,
                                                                       support_y=-0.022, support_r=0.022),
         place=((0.24, -0.18, 0.58), (0.0, -6.0, -3.0)), aim=eye_along_sights(DOUBLE_BEAD, 0.27, SHOTGUN_DROP)),
    dict(name="Pistol", build=pistol, grips=pistol_grips, place=((0.1, -0.1, 0.55), (0.0, -4.0, 0.0)),
         aim=eye_along_sights(PISTOL_SIGHTS, 0.78)),
]


def hands(grips, skin):
    """The right and the left hand's parts, closed on the gun's two grips."""
    right, left = grips
    return (hand(right, skin["glove"], skin["sleeve"], cuff=skin["cuff"]),
            hand(left, skin["glove"], skin["sleeve"], cuff=skin["cuff"]))
