"""Geometry helpers for the rig's composite meshes: rods between two points, rounded blocks,
and the Euler angles the engine reads (y, then x, then z applied last-to-first: q = qy * qx * qz)."""

import math

from scene import part


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def mul(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def length(a):
    return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])


def lerp(a, b, t):
    return add(a, mul(sub(b, a), t))


def up_to(direction):
    """Euler degrees (x, y, 0) that turn the +y axis onto `direction`."""
    d = mul(direction, 1.0 / max(length(direction), 1e-9))
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, d[1]))))
    yaw = math.degrees(math.atan2(d[0], d[2])) if abs(d[1]) < 0.999999 else 0.0
    return (pitch, yaw, 0.0)


def rod(shape, a, b, width, color, *, depth=None, segments=None, roll=0.0):
    """A cylinder or capsule from point a to point b; `width` across, `depth` the other way."""
    d = sub(b, a)
    rx, ry, _ = up_to(d)
    return part(shape, offset=lerp(a, b, 0.5), rotation=(rx, ry, roll),
                scale=(width, length(d), depth if depth is not None else width), color=color, segments=segments)


def tube(z0, z1, diameter, color, *, x=0.0, y=0.0, shape="Cylinder", segments=None):
    """A round part along z from z0 to z1, its axis at (x, y)."""
    return part(shape, offset=(x, y, (z0 + z1) / 2), rotation=(90, 0, 0), scale=(diameter, z1 - z0, diameter),
                color=color, segments=segments)


def block(center, size, color, *, rot=None):
    return part("Box", offset=center, rotation=rot, scale=size, color=color)


def bead(center, size, color, *, rot=None, segments=None):
    return part("Sphere", offset=center, rotation=rot, scale=size, color=color, segments=segments)


def lathe_z(profile, z, color, *, x=0.0, y=0.0, segments=None):
    """A lathed outline (radius, height) whose height runs along +z from z."""
    return part("Lathe", offset=(x, y, z), rotation=(90, 0, 0), scale=(1, 1, 1), color=color, profile=profile,
                segments=segments)


def shade(hex_color, k):
    """The colour darkened (k < 1) or lightened (k > 1)."""
    h = hex_color.lstrip("#")
    rgb = [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    if k <= 1:
        rgb = [c * k for c in rgb]
    else:
        rgb = [c + (1 - c) * (k - 1) for c in rgb]
    return "#%02x%02x%02x" % tuple(round(max(0.0, min(1.0, c)) * 255) for c in rgb)
