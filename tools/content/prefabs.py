"""Prefabs: an object written once in a scene file and placed wherever the scene needs a copy.

A builder makes each copy whole, as it would stand inlined; `Prefabs.place` turns it into a
placement that names the prefab and carries only what differs (the loader's "overrides"), and
checks that the placement reads back as exactly that object. Inside a prefab, references to its
own objects are written "@Name/child"; the loader reads them as the copy's.
"""

import copy

OBJECT_KEYS = ("tag", "active", "position", "rotation", "scale")


def _remap(value, own, path):
    """value with every text naming the prefab's own objects ('@Name...') moved to the copy's path."""
    if isinstance(value, str):
        if value == own or value.startswith(own + "/"):
            return path + value[len(own):]
        return value
    if isinstance(value, list):
        return [_remap(v, own, path) for v in value]
    if isinstance(value, dict):
        return {k: _remap(v, own, path) for k, v in value.items()}
    return value


def _component_key(components, index):
    """How an override names components[index]: its type, with '#N' from its second of a kind on."""
    kind = components[index]["type"]
    nth = sum(1 for c in components[:index] if c["type"] == kind)
    return kind if nth == 0 else "%s#%d" % (kind, nth)


def _differences(want, have, at, out):
    """Adds to out, by object path below the copy, what turns `want` (the prefab's) into `have`."""
    if want["name"] != have["name"]:
        raise ValueError("%s: the prefab has '%s' here, the object '%s'" % (at, want["name"], have["name"]))
    change = {}
    for key in OBJECT_KEYS:
        if have.get(key) != want.get(key):
            if key not in have:
                raise ValueError("%s: '%s' is set in the prefab, not in the object" % (at, key))
            change[key] = have[key]
    comps_want, comps_have = want.get("components", []), have.get("components", [])
    if [c["type"] for c in comps_want] != [c["type"] for c in comps_have]:
        raise ValueError("%s: the components differ from the prefab's" % at)
    for i, (cw, ch) in enumerate(zip(comps_want, comps_have)):
        if cw.get("enabled", True) != ch.get("enabled", True):
            raise ValueError("%s: %s is enabled in one and not the other" % (at, cw["type"]))
        fw, fh = cw.get("fields", {}), ch.get("fields", {})
        if set(fw) - set(fh):
            raise ValueError("%s: %s sets fields the object leaves out" % (at, cw["type"]))
        fields = {k: v for k, v in fh.items() if k not in fw or fw[k] != v}
        if fields:
            change[_component_key(comps_want, i)] = fields
    if change:
        out[at] = change
    kids_want, kids_have = want.get("children", []), have.get("children", [])
    if len(kids_want) != len(kids_have):
        raise ValueError("%s: the children differ from the prefab's" % at)
    for kw, kh in zip(kids_want, kids_have):
        _differences(kw, kh, (at + "/" if at else "") + kw["name"], out)


def expand(placement, prefab, path):
    """The object a placement reads as, the way the scene loader makes it."""
    own = "@" + prefab["name"]
    out = copy.deepcopy(prefab)
    for key, value in placement.items():
        if key in ("name",) + OBJECT_KEYS:
            out[key] = value
        elif key in ("components", "children"):
            out[key] = out.get(key, []) + value
    for at, change in placement.get("overrides", {}).items():
        target = out
        for name in filter(None, at.split("/")):
            target = next(c for c in target["children"] if c["name"] == name)
        for key, value in change.items():
            if key in OBJECT_KEYS:
                target[key] = value
                continue
            kind, _, nth = key.partition("#")
            comp = [c for c in target["components"] if c["type"] == kind][int(nth or 0)]
            comp.setdefault("fields", {}).update(value)
    return _remap(out, own, path)


class Prefabs:
    """The prefabs of one scene by name; only those placed are written."""

    def __init__(self, objects):
        self.objects = {o["name"]: o for o in objects}
        self.placed = []

    def place(self, name, built, path):
        """The placement that reads as `built`, standing at `path`, from the prefab `name`."""
        prefab = self.objects[name]
        want = _remap(prefab, "@" + name, path)
        placement = {"name": built["name"], "prefab": name}
        # Components and children past the prefab's own are added by the placement, last, so
        # that the scene writer puts added children on lines of their own.
        added, trimmed = {}, dict(built)
        for key in ("components", "children"):
            own = len(want.get(key, []))
            if built.get(key, [])[own:]:
                added[key] = built[key][own:]
            trimmed[key] = built.get(key, [])[:own]
        overrides = {}
        _differences(dict(want, name=built["name"]), trimmed, "", overrides)
        root = overrides.pop("", {})
        for key in OBJECT_KEYS:
            if key in root:
                placement[key] = root.pop(key)
        if root:
            overrides = {"": root, **overrides}
        if overrides:
            placement["overrides"] = overrides
        placement.update(added)
        if expand(placement, prefab, path) != built:
            raise ValueError("%s: the placement of '%s' does not read back as the object" % (path, name))
        if name not in self.placed:
            self.placed.append(name)
        return placement

    def written(self):
        """The prefabs placed so far, in the order first placed."""
        return [self.objects[n] for n in self.placed]
