"""Gloved hands and sleeved forearms that hold a gun: composite parts in the gun's own frame
(+z toward the muzzle, +y up, +x right, the bore on the z axis)."""

import math

from rig_shapes import add, length, lerp, mul, rod, shade, sub
from scene import part


def unit(v):
    return mul(v, 1.0 / max(length(v), 1e-9))


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def euler_from_basis(x_axis, y_axis, z_axis):
    """Euler degrees of the rotation whose columns are the given unit axes."""
    r02, r12, r22 = z_axis
    r10, r11 = x_axis[1], y_axis[1]
    a = math.asin(max(-1.0, min(1.0, -r12)))
    if abs(math.cos(a)) > 1e-6:
        b = math.atan2(r02, r22)
        c = math.atan2(r10, r11)
    else:
        b = math.atan2(-x_axis[2], x_axis[0])
        c = 0.0
    return (math.degrees(a), math.degrees(b), math.degrees(c))


def oriented(shape, center, x_axis, y_axis, size, color, segments=None):
    z_axis = cross(x_axis, y_axis)
    return part(shape, offset=center, rotation=euler_from_basis(x_axis, y_axis, z_axis), scale=size, color=color,
                segments=segments)


class Grip:
    """Where a hand closes: `center` on the held part's axis, `axis` the way the fingers stack
    (little finger to index finger), `palm` the direction from the palm to the axis,
    `radius` of the held part, `wrap` +1 or -1 for the side the fingers curl around."""

    def __init__(self, center, axis, palm, radius, wrap=1, fingers=(25, 250), thumb=(-25, -120), thumb_at=0.035,
                 elbow=(0, -0.3, -0.3), index_straight=False):
        self.center = center
        self.axis = unit(axis)
        # The palm direction is kept square to the axis.
        p = sub(palm, mul(self.axis, dot(palm, self.axis)))
        self.palm = unit(p)
        self.side = unit(mul(cross(self.axis, self.palm), wrap))
        self.radius = radius
        self.fingers = fingers
        self.thumb = thumb
        self.thumb_at = thumb_at
        self.elbow = elbow
        self.index_straight = index_straight

    def around(self, along, angle_deg, extra):
        """A point `along` the axis, at `angle_deg` from the palm side, `extra` out from the surface."""
        a = math.radians(angle_deg)
        r = self.radius + extra
        radial = add(mul(self.palm, -math.cos(a)), mul(self.side, math.sin(a)))
        return add(add(self.center, mul(self.axis, along)), mul(radial, r))


def hand(g, glove, sleeve, *, cuff=None, scale=1.0):
    """Parts of one gloved hand closed on grip `g`, with its wrist, cuff and sleeved forearm."""
    parts = []
    knuckle = shade(glove, 0.9)
    finger_w = 0.0235 * scale
    # Index finger at the +axis end, little finger at the -axis end (and a little thinner).
    stack = [(-0.031, 0.82, 0.88), (-0.0105, 0.95, 0.98), (0.0105, 1.0, 1.0), (0.031, 0.92, 0.96)]
    a0, a1 = g.fingers
    for i, (along, reach, width) in enumerate(stack):
        along *= scale
        w = finger_w * width
        if i == 3 and g.index_straight:
            # The trigger finger lies along the side, then curls onto the trigger.
            base = g.around(along + 0.004, a0 + 15, w * 0.5)
            mid = add(base, mul(g.axis, 0.028))
            parts.append(rod("Capsule", base, mid, w, glove))
            continue
        span = (a1 - a0) * reach
        pts = [g.around(along, a, w * 0.45) for a in (a0, a0 + span * 0.5, a0 + span)]
        parts.append(rod("Capsule", pts[0], pts[1], w, knuckle))
        parts.append(rod("Capsule", pts[1], pts[2], w * 0.92, glove))
    # Palm and the back of the hand: a rounded slab on the palm side.
    back = g.around(-0.002, a0 * 0.3, 0.016 * scale)
    parts.append(oriented("Capsule", back, g.side, g.axis, (0.046 * scale, 0.096 * scale, 0.03 * scale), glove))
    heel = g.around(-0.03 * scale, -20, 0.015 * scale)
    parts.append(oriented("Sphere", heel, g.side, g.axis, (0.048 * scale, 0.05 * scale, 0.032 * scale), glove))
    # Thumb: from the heel of the hand round the other way, towards its tip.
    t0, t1 = g.thumb
    tb = g.around(-0.012 * scale, t0, 0.015 * scale)
    tm = g.around(g.thumb_at * 0.55, (t0 + t1) * 0.5, 0.011 * scale)
    tt = g.around(g.thumb_at, t1, 0.01 * scale)
    parts.append(rod("Capsule", tb, tm, 0.026 * scale, glove))
    parts.append(rod("Capsule", tm, tt, 0.021 * scale, glove))
    # Wrist, glove cuff and the sleeve up to the elbow.
    palm_c = g.around(-0.012, -5, 0.02 * scale)
    to_elbow = unit(sub(g.elbow, palm_c))
    wrist = add(palm_c, mul(to_elbow, 0.05 * scale))
    cuff_end = add(palm_c, mul(to_elbow, 0.1 * scale))
    parts.append(rod("Capsule", palm_c, wrist, 0.056 * scale, glove, depth=0.046 * scale))
    parts.append(rod("Cylinder", wrist, cuff_end, 0.062 * scale, cuff or shade(glove, 0.7), depth=0.054 * scale))
    sleeve_start = add(palm_c, mul(to_elbow, 0.088 * scale))
    parts.append(rod("Cylinder", sleeve_start, add(sleeve_start, mul(to_elbow, 0.028)), 0.08 * scale,
                     shade(sleeve, 0.78)))
    parts.append(rod("Capsule", add(sleeve_start, mul(to_elbow, 0.022)), g.elbow, 0.09 * scale, sleeve))
    # A fold in the sleeve part way up.
    fold = lerp(sleeve_start, g.elbow, 0.4)
    parts.append(rod("Cylinder", fold, add(fold, mul(to_elbow, 0.03)), 0.094 * scale, shade(sleeve, 0.9)))
    return parts
