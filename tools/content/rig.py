"""The player's rig and the shot's objects of the theme scenes.

KitControlls/Player (gun choice, fire and zoom requests) holds the view camera, which looks at
the aim point KitControlls/mainAim and carries the gun rig with every gun model; MainCamera,
PlayerView, ScopeCanvas, AS_ActionCamera and FinalCamraParentPos sit beside it. Templates: the
bullet and its hit effects.
"""

import math

import rig_guns
import rig_hud
import rig_shot
from scene import comp, mesh, obj, renderer

EYE = (0.0, 1.6, 0.0)
# The aim point, straight ahead of the eye: the touch controller moves it at most 1.8 units
# right, 5 up and 3 down (and without limit to the left), so these angles are what the view can reach.
AIM_DISTANCE = 10.0
VIEW_FOV = 60.0

RIG = "KitControlls/Player"
VIEW = RIG + "/ViewCamera"
GUN_RIG = VIEW + "/GunRig"

SKINS = {
    "Mode1": dict(glove="#3b2d23", cuff="#2a211a", sleeve="#56603f"),
    "Mode2": dict(glove="#a88c66", cuff="#7d6648", sleeve="#b09a74"),
}


def reach():
    """Degrees the aim can turn from the start pose: left, right, up, down."""
    d = AIM_DISTANCE
    return {"left": None, "right": math.degrees(1.8 / d), "up": math.degrees(math.atan2(5, d)),
            "down": math.degrees(math.atan2(3, d))}


def scope_fov(magnification):
    """Field of view through a scope of this power, against the unzoomed view."""
    return 2 * math.degrees(math.atan(math.tan(math.radians(VIEW_FOV / 2)) / magnification))


def zoom_list(fov_of):
    """ZoomFOVLists with an entry for every index the slider selects; lower indices hold the
    nearest reachable entry."""
    indices = rig_hud.zoom_indices()
    lo, _ = rig_hud.MAGNIFICATIONS
    out = [0.0] * (max(indices) + 1)
    for i in range(len(out)):
        m = 30 - max(i, min(indices))
        out[i] = round(fov_of(m), 2)
    return out


def sniper_fovs():
    return zoom_list(scope_fov)


def short_fovs(first):
    """A short gun's list: entry 0 is its resting view; the slider's entries zoom it a little."""
    lo, hi = rig_hud.MAGNIFICATIONS
    out = zoom_list(lambda m: 44 - (m - lo) * (14.0 / (hi - lo)))
    out[0] = first
    return out


def clips(rest, aim, rest_rot, aim_rot, *, kick=0.05, climb=-6.0):
    """Idle breathing, the raise to the eye while the scope comes up, and the shot's recoil."""
    return [
        {"name": "Idle", "length": 4, "wrapMode": "Loop", "generators": [
            {"kind": "Bob", "amplitude": 0.0035, "frequency": 0.25},
            {"kind": "Swing", "amplitude": 0.45, "frequency": 0.25, "phase": 0.25},
            {"kind": "Swing", "axis": [0, 0, 1], "amplitude": 0.3, "frequency": 0.125},
        ]},
        {"name": "Shoot", "length": 0.5, "wrapMode": "Once", "generators": [
            {"kind": "Recoil", "property": "Position", "amplitude": kick, "attack": 0.03, "release": 0.35},
            {"kind": "Recoil", "property": "Rotation", "amplitude": climb, "attack": 0.04, "release": 0.4},
        ]},
        {"name": "Aim", "length": 0.4, "wrapMode": "ClampForever", "channels": [
            {"path": "", "property": "Position", "keys": [{"time": 0, "value": list(rest)},
                                                         {"time": 0.4, "value": list(aim)}]},
            {"path": "", "property": "Rotation", "keys": [{"time": 0, "value": list(rest_rot)},
                                                         {"time": 0.4, "value": list(aim_rot)}]},
        ]},
    ]


def gun_object(spec, gun_type, fovs, skin, *, zoom_tex, aim_pose, tuning=True):
    name = spec["name"]
    path = GUN_RIG + "/" + name
    pos, rot = spec["place"]
    aim, aim_rot = aim_pose
    fields = dict(gunType=gun_type, ZoomFOVLists=fovs, Bullets="@Bullet", SoundGunFire="gun_fire",
                  GunViewGun=path + "/View", GunViewHands=path + "/Hands", NormalCamera=VIEW,
                  ZoomTex=zoom_tex, CrosshairImg=path + "/View/Sight/Crosshair")
    if tuning:
        fields.update(touchvalX=0.3, touchvalY=0.3, diffsmooth=0.3, initsmooth=0.07)
    view = obj("View", children=[
        obj(part_name, comps=[renderer(m, "#fefefe", texture=texture, cast_shadows=False)])
        for part_name, texture, m in rig_guns.view_children(spec["build"](), None)] + [rig_hud.hip_sight()])
    right, left = rig_guns.hand_parts(spec["grips"](), skin)
    hands = obj("Hands", children=[
        obj("Right", comps=[renderer(mesh("Composite", parts=right, segments=16), "#ffffff", cast_shadows=False)]),
        obj("Left", comps=[renderer(mesh("Composite", parts=left, segments=16), "#ffffff", cast_shadows=False)]),
    ])
    return obj(name, active=False, pos=pos, rot=rot, comps=[
        comp("Animation", playAutomatically=True, clip="Idle", clips=clips(pos, aim, rot, aim_rot)),
        comp("AudioSource", playOnAwake=False),
        comp("Gun", **fields),
    ], children=[view, hands])


def gun_rig(theme):
    skin = SKINS.get(theme["scene"], SKINS["Mode1"])
    # A rifle comes up until the eye is behind the scope, then the scope picture takes over.
    snipers = [gun_object(s, 0, sniper_fovs(), skin, zoom_tex="ScopeCanvas/ZoomTex", aim_pose=s["aim"])
               for s in rig_guns.SNIPERS]
    shorts = []
    for i, s in enumerate(rig_guns.SHOTGUNS):
        # The short guns aim through the view narrowing a little, with a dark sight ring.
        shorts.append(gun_object(s, 2, short_fovs(60.0), skin, zoom_tex="ScopeCanvas/SightTex",
                                 aim_pose=s["aim"]))
    animator = comp("Animator", controller={
        "parameters": [{"name": "Idle", "type": "Bool"}, {"name": "Aim", "type": "Trigger"},
                       {"name": "Load", "type": "Trigger"}, {"name": "Reload", "type": "Trigger"},
                       {"name": "Fire", "type": "Trigger"}, {"name": "Blending", "type": "Float"}],
        "states": [{"name": "Idle"}, {"name": "Gun3_Ready"}]})
    return obj("GunRig", comps=[comp("GunController", typeOfGun=2), animator], children=snipers + shorts)


def player(theme):
    sniper_paths = [GUN_RIG + "/" + s["name"] for s in rig_guns.SNIPERS]
    short_paths = [GUN_RIG + "/" + s["name"] for s in rig_guns.SHOTGUNS]
    handdle = dict(FPScamera=VIEW, Guns=sniper_paths, shotgun=short_paths)
    if theme.get("levelAnims"):
        handdle["levelAnims"] = theme["levelAnims"]
    view = obj("ViewCamera", tag="MainCamera", comps=[
        comp("Camera", fieldOfView=VIEW_FOV, nearClipPlane=0.1, farClipPlane=1000),
        comp("TouchController", mainAim="KitControlls/mainAim", FpsCamera=VIEW),
    ], children=[gun_rig(theme)])
    return obj("Player", comps=[
        comp("GunHanddle", **handdle),
        comp("FPSInputController"),
        comp("playercontroller", isenabled=False),
    ], children=[view])


def kit(theme):
    return obj("KitControlls", pos=EYE, children=[
        player(theme),
        obj("mainAim", pos=(0, 0, AIM_DISTANCE), rot=(0, -90, 0)),
    ])


def main_camera():
    markers = ["RayStartPos", "IdlePos", "RayCastPos", "GunIdlePos"]
    return obj("MainCamera", pos=EYE, comps=[
        comp("MainCameraController", _rayStartPOsition="MainCamera/RayStartPos", _camIdlePOsition="MainCamera/IdlePos",
             _camRayCastPOsition="MainCamera/RayCastPos", _gunPositionForIdle="MainCamera/GunIdlePos",
             _zoomInFOV=30, _zoomOutFOV=VIEW_FOV),
    ], children=[obj(m) for m in markers])


def player_view():
    return obj("PlayerView", pos=EYE, comps=[comp("PlayerMovements", enabled=False)])


def player_rig(theme):
    return [kit(theme), main_camera(), player_view(), rig_hud.scope_canvas(), rig_shot.action_camera(),
            rig_shot.final_camera_parent()]


def templates(theme):
    return rig_shot.templates(theme)
