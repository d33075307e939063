"""The theme scenes: each theme's range (sky, light, ground, scenery), its levels and the rig."""

import math

import levels
import prefabs
import props
import rig
import scenery
import targets
from scene import comp, mesh, obj, part, renderer

THEMES = [
    {"scene": "Mode1", "title": "Countryside", "levels": list(range(0, 15)), "desert": False},
    {"scene": "Mode2", "title": "Desert", "levels": list(range(15, 30)), "desert": True},
]

LEVEL_TABLE = [dict(index=i, theme=levels.theme_of(i), bonus=i in levels.BONUS_LEVELS) for i in range(30)]



def _at(dist, bearing, y=0.0):
    a = math.radians(bearing)
    return (dist * math.sin(a), y, dist * math.cos(a))


def _face_player(pos):
    """Yaw that turns a prop's front (-z) toward the player."""
    return math.degrees(math.atan2(pos[0], pos[2]))


class LevelBuilder:
    def __init__(self, index, desert, placer):
        self.index = index
        self.desert = desert
        self.placer = placer
        self.base = "Levels/Level%d" % index
        self.children = []
        self.scores = []
        self.anims = []
        self.count = {}
        self.templates = []

    def name(self, kind):
        n = self.count.get(kind, 0)
        self.count[kind] = n + 1
        return "%s%d" % (kind.capitalize(), n)

    def target(self, parent_path, kind, pos, score, extra=(), **kw):
        name = self.name(kind)
        holder = targets.build(kind, parent_path, name, pos, score, **kw)
        holder.setdefault("components", []).extend(extra)
        self.scores.append(score)
        return self.placer.place(targets.prefab_name(kind), holder, parent_path + "/" + name)

    def station(self, st, n):
        pos = _at(st["dist"], st["bearing"])
        yaw = _face_player(pos)
        items = st["items"]
        spacing = st["spacing"] or 0.8
        width = spacing * len(items) + 0.5
        sname = "Station%d" % n
        spath = self.base + "/" + sname
        top, look = props.build(st["prop"], width, self.desert, sname)
        holder_path = spath
        moving = None
        if st["moving"]:
            moving = props.carrier(st["moving"], width, self.desert)
            top = moving["top"]
            holder_path = spath + "/" + moving["path"]
            self.anims.append(spath)
        row = []
        for i, (kind, score) in enumerate(items):
            x = (i - (len(items) - 1) / 2) * spacing
            kw = {"desert": True} if kind == "pot" and self.index == 17 else {}
            row.append(self.target(holder_path, kind, (x, top, 0), score, **kw))
        if moving:
            station_obj = obj(sname, pos=pos, rot=(0, yaw, 0), comps=moving["comps"],
                              children=look + moving.get("extra", []) + [moving["build"](row)])
        else:
            station_obj = obj(sname, pos=pos, rot=(0, yaw, 0), children=look + row)
        self.children.append(station_obj)

    def herd(self, st, n):
        run = _at(st["dist"] + 25, st["flee_bearing"])
        run_name = "Herd%dRunPoint" % n
        self.children.append(obj(run_name, pos=run))
        for i in range(st["count"]):
            pos = _at(st["dist"] + 4 * i, st["bearing"] + 3 * i - 1)
            name = self.name("animal")
            path = self.base + "/" + name
            animal = targets.animal(path, name, pos, st["score"], yaw=90 + 35 * i, run_to=self.base + "/" + run_name,
                                    desert=self.desert, wait=8 + 4 * i)
            self.children.append(self.placer.place("Animal", animal, path))
            self.scores.append(st["score"])

    def bonus_lanes(self, layout):
        """The wires targets travel along, the spawner that sends them off, and one template
        holder per lane for it to copy."""
        lane_templates = []
        for n, (height, dist, kind, score, seconds, *carrier) in enumerate(layout["lanes"]):
            span = dist * 0.55
            start, end = (-span, height, dist), (span * 0.35, height, dist)
            if n % 2:
                start, end = end, start
            name = "Level%dLane%d" % (self.index, n)
            kw = {"desert": True} if kind == "pot" and self.desert else {}
            holder = targets.template(kind, name, start, score, **kw)
            if carrier == ["drone"]:
                holder["children"].append(props.drone())
            else:
                self.children.append(obj("Lane%d" % n, children=[props.rail(start, end, height, self.desert)]))
            holder.setdefault("components", []).extend([
                comp("BonuslevelGameobject"),
                comp("PathTween", path=[list(start), list(end)], curve=0, playOnStart=False,
                     settings={"time": seconds, "easeType": "Linear", "onComplete": "OnCompleteDestroy"}),
            ])
            lane_templates.append(holder)
            self.scores.append(score)
        self.templates.extend(lane_templates)
        travellers = self.base + "/Travellers"
        self.children.append(obj("Travellers"))
        self.children.append(obj("Spawner", comps=[comp(
            "BonusLevel", targets=["@" + t["name"] for t in lane_templates], maxdelaytime=layout["every"],
            parent=travellers)]))

    def build(self):
        layout = levels.LAYOUTS[self.index]
        if isinstance(layout, dict):
            self.bonus_lanes(layout)
        else:
            for n, st in enumerate(layout):
                (self.herd if st["prop"] == "animals" else self.station)(st, n)
        giant_spots = []
        # The giant reads these as offsets from where it stands.
        for g, (dist, bearing) in enumerate(((far_dist(layout) + 22, -18), (far_dist(layout) + 28, -2))):
            spot = _at(dist, bearing)
            giant_spots.append(obj("GiantSpot%d" % g, pos=tuple(a - b for a, b in zip(spot, props.GIANT_POS))))
        self.children.extend(giant_spots)
        data = levels.rules(self.index, self.scores)
        data["giantpos"] = [self.base + "/GiantSpot%d" % g for g in range(len(giant_spots))]
        return obj("Level%d" % self.index, active=False, comps=[comp("Leveldata", **data)], children=self.children)


def far_dist(layout):
    if isinstance(layout, dict):
        return max(lane[1] for lane in layout["lanes"])
    return max(st["dist"] for st in layout)


def build(theme):
    desert = theme["desert"]
    placer = prefabs.Prefabs(rig.prefabs(theme) + targets.prefabs(desert))
    lv, anims, lane_templates = [], {}, []
    for i in theme["levels"]:
        b = LevelBuilder(i, desert, placer)
        lv.append(b.build())
        lane_templates.extend(b.templates)
        if b.anims:
            anims[i] = b.anims
    runtime = obj("LevelRuntime", comps=[
        comp("LevelManager", thisThemeLevels=["Levels/Level%d" % i for i in theme["levels"]]),
        comp("mGameManager", _levelManager="LevelRuntime", _gunController="KitControlls/Player/ViewCamera/GunRig",
             _playerMovements="PlayerView", _mainCameraController="MainCamera"),
        comp("GameVar"),
    ])
    # The props a shot freezes and resumes, by level number.
    player = rig.player_rig(dict(theme, levelAnims=anims), placer)
    objects = scenery.build(theme) + [runtime, obj("Levels", children=lv), props.giant(desert)] + player
    return {"objects": objects, "templates": rig.templates(theme) + targets.templates() + lane_templates, "prefabs": placer.written()}
