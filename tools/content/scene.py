"""Small builders for scene files: objects, components, meshes and renderers.

Scenes are plain dicts in the engine's scene format; these helpers only keep the generator
code short and the output stable (insertion order, rounded numbers).
"""

import json
import math


def obj(name, *, pos=None, rot=None, scale=None, comps=(), children=(), active=True, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = vec(pos)
    if rot is not None:
        o["rotation"] = vec(rot)
    if scale is not None:
        o["scale"] = vec(scale)
    comps = [c for c in comps if c]
    if comps:
        o["components"] = comps
    children = [c for c in children if c]
    if children:
        o["children"] = children
    return o


def comp(type_, *, enabled=True, **fields):
    c = {"type": type_}
    if not enabled:
        c["enabled"] = False
    fields = {k: v for k, v in fields.items() if v is not None}
    if fields:
        c["fields"] = fields
    return c


def vec(v):
    return [num(x) for x in v]


def num(x):
    if isinstance(x, float):
        r = round(x, 4)
        return int(r) if r == int(r) and abs(r) < 1e9 else r
    return x


def rgba(hex_or_tuple, alpha=None):
    """'#rrggbb' or (r, g, b[, a]) in 0..1 to the engine's '#rrggbbaa'."""
    if isinstance(hex_or_tuple, str):
        h = hex_or_tuple.lstrip("#")
        if len(h) == 6:
            h += "ff"
        if alpha is not None:
            h = h[:6] + "%02x" % round(alpha * 255)
        return "#" + h
    r, g, b = hex_or_tuple[:3]
    a = hex_or_tuple[3] if len(hex_or_tuple) > 3 else 1.0
    if alpha is not None:
        a = alpha
    return "#%02x%02x%02x%02x" % tuple(round(max(0.0, min(1.0, c)) * 255) for c in (r, g, b, a))


def mesh(shape, size=None, *, segments=None, profile=None, parts=None):
    m = {"shape": shape}
    if size is not None:
        m["size"] = vec(size)
    if segments is not None:
        m["segments"] = segments
    if profile is not None:
        m["profile"] = [vec(p) for p in profile]
    if parts is not None:
        m["parts"] = parts
    return m


def part(shape, *, offset=(0, 0, 0), rotation=None, scale=(1, 1, 1), color=None, profile=None, segments=None):
    p = {"shape": shape, "offset": vec(offset), "scale": vec(scale)}
    if rotation is not None:
        p["rotation"] = vec(rotation)
    if color is not None:
        p["color"] = rgba(color)
    if profile is not None:
        p["profile"] = [vec(q) for q in profile]
    if segments is not None:
        p["segments"] = segments
    return p


def renderer(m, color="#ffffff", *, texture=None, transparency=None, enabled=True, cast_shadows=None):
    fields = {"mesh": m, "color": rgba(color)}
    if texture:
        fields["texture"] = texture
    if transparency is not None:
        fields["transparency"] = num(transparency)
    if cast_shadows is not None:
        fields["castShadows"] = cast_shadows
    return comp("MeshRenderer", enabled=enabled, **fields)


def box_collider(size, *, center=None, trigger=None):
    return comp("BoxCollider", size=vec(size), center=vec(center) if center else None, isTrigger=trigger)


def path(*names):
    return "/".join(names)


def lathe_bounds(profile):
    """Radius and height of a lathed profile: its collider's size."""
    r = max(p[0] for p in profile)
    h = max(p[1] for p in profile) - min(p[1] for p in profile)
    return r, h


def _compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def _object_lines(o, depth, out):
    """One line per object, its children on the lines after it, one space deeper."""
    pad = " " * depth
    children = o.get("children")
    if not children:
        out.append(pad + _compact(o))
        return
    head = _compact({k: v for k, v in o.items() if k != "children"})
    out.append(pad + head[:-1] + ("," if len(head) > 2 else "") + '"children":[')
    for i, child in enumerate(children):
        _object_lines(child, depth + 1, out)
        if i < len(children) - 1:
            out[-1] += ","
    out.append(pad + "]}")


def render(scene):
    """Compact JSON with every object on a line of its own, so a change shows as the lines of
    the objects it touches."""
    if not all(isinstance(v, list) and all(isinstance(o, dict) for o in v) for v in scene.values()):
        return _compact(scene) + "\n"
    parts = []
    for key, objects in scene.items():
        lines = []
        for i, o in enumerate(objects):
            _object_lines(o, 0, lines)
            if i < len(objects) - 1:
                lines[-1] += ","
        parts.append(_compact(key) + ":[\n" + "\n".join(lines) + "\n]")
    return "{" + ",\n".join(parts) + "}\n"


def yaw_towards(frm, to):
    """Yaw in degrees that turns +z toward `to` seen from `frm`."""
    return math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2]))
