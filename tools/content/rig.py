"""The player's rig and the shot's objects of the theme scenes.

KitControlls/Player (gun choice, fire and zoom requests) holds the view camera, which looks at
the aim point KitControlls/mainAim and carries the gun rig with every gun model; MainCamera,
PlayerView, ScopeCanvas, AS_ActionCamera and FinalCamraParentPos sit beside it. Templates: the
bullet and its hit effects; the gun rig is a prefab.

The eye is at EYE looking along +z, the aim point AIM_DISTANCE ahead. The touch controller
lets the aim point go 1.8 units right, 5 up and 3 down and any distance left, so from the start
pose the view turns up to 10.4 degrees right, 26.6 up and 16.7 down, and round to the left.
"""

import math

import rig_guns
import rig_hud
import rig_shot
from scene import comp, mesh, obj, renderer

EYE = (0.0, 1.6, 0.0)
AIM_DISTANCE = 10.0
VIEW_FOV = 60.0

RIG = "KitControlls/Player"
VIEW = RIG + "/ViewCamera"
GUN_RIG = VIEW + "/GunRig"

# Gloves, glove cuffs and jacket sleeves: dark leather and olive in the countryside, tan in the desert.
SKINS = {
    "Mode1": dict(glove="#3b2d23", cuff="#2a211a", sleeve="#56603f"),
    "Mode2": dict(glove="#a88c66", cuff="#7d6648", sleeve="#b09a74"),
}

# The Gun's aim tuning that the touch controller reads: a 160 px drag turns the view about 6
# degrees, so one swipe reaches any target of a level.
AIM_TUNING = dict(touchvalX=0.9, touchvalY=0.9, diffsmooth=0.3, initsmooth=0.07)

# GunType values of the Gun component.
SCOPE, PISTOL = 0, 2


def scope_fov(magnification):
    """Field of view through a scope of this power, against the unzoomed view."""
    return 2 * math.degrees(math.atan(math.tan(math.radians(VIEW_FOV / 2)) / magnification))


def zoom_list(fov_of_magnification):
    """ZoomFOVLists with an entry for every index the slider selects (index 60 - N for slider
    value N = 30 + magnification); the indices below them repeat the strongest entry."""
    indices = rig_hud.zoom_indices()
    first = min(indices)
    return [round(fov_of_magnification(30 - max(i, first)), 2) for i in range(max(indices) + 1)]


def sniper_fovs():
    return zoom_list(scope_fov)


def short_fovs():
    """The shotguns and the pistol narrow the view a little, 46 down to 34 degrees; entry 0
    would be the resting view of a gun that never zooms."""
    lo, hi = rig_hud.MAGNIFICATIONS
    out = zoom_list(lambda m: 46 - (m - lo) * (12.0 / (hi - lo)))
    out[0] = VIEW_FOV
    return out


def clips(rest, aim, *, kick=0.05, climb=-6.0):
    """Idle breathing, the raise to the aim pose while the view zooms, and the shot's recoil.
    `rest` and `aim` are (position, Euler) in the view camera's space."""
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
            {"path": "", "property": "Position", "keys": [{"time": 0, "value": list(rest[0])},
                                                         {"time": 0.4, "value": list(aim[0])}]},
            {"path": "", "property": "Rotation", "keys": [{"time": 0, "value": list(rest[1])},
                                                         {"time": 0.4, "value": list(aim[1])}]},
        ]},
    ]


def gun_surfaces(model):
    """The visible gun: one object per surface (metal, wood...) of the model's composite mesh."""
    return [obj(surface, comps=[renderer(mesh("Composite", parts=parts, segments=20), "#fefefe", texture=texture,
                                         cast_shadows=False)])
            for surface, texture, parts in model["build"]()]


def gun_object(model, gun_type, fovs, skin, zoom_tex, rig):
    """One gun model under the gun rig at `rig`: the Gun with its clips and sound source, the
    visible gun (one child per surface, and the crosshair that goes away with it) and the hands."""
    name = model["name"]
    path = rig + "/" + name
    pos, rot = model["place"]
    fields = dict(gunType=gun_type, ZoomFOVLists=fovs, Bullets="@Bullet", SoundGunFire="gun_fire",
                  GunViewGun=path + "/View", GunViewHands=path + "/Hands", NormalCamera=VIEW,
                  ZoomTex=zoom_tex, CrosshairImg=path + "/View/Sight/Crosshair", **AIM_TUNING)
    view = obj("View", children=gun_surfaces(model) + [rig_hud.hip_sight()])
    right, left = rig_guns.hands(model["grips"](), skin)
    hands = obj("Hands", children=[
        obj(side, comps=[renderer(mesh("Composite", parts=parts, segments=16), "#ffffff", cast_shadows=False)])
        for side, parts in (("Right", right), ("Left", left))])
    return obj(name, active=False, pos=pos, rot=rot, comps=[
        comp("Animation", playAutomatically=True, clip="Idle", clips=clips(model["place"], model["aim"])),
        comp("AudioSource", playOnAwake=False),
        comp("Gun", **fields),
    ], children=[view, hands])


def gun_rig(theme, rig=GUN_RIG):
    """The gun rig with every gun model; `rig` is where its own references point ("@GunRig" in
    the prefab)."""
    skin = SKINS.get(theme["scene"], SKINS["Mode1"])
    # A rifle comes up until the eye is behind its scope; then the scope picture takes over.
    snipers = [gun_object(m, SCOPE, sniper_fovs(), skin, "ScopeCanvas/ZoomTex", rig) for m in rig_guns.SNIPERS]
    # The short guns aim along their sights, the view narrowed a little and darkened at the edges.
    # As PISTOL they keep the rig's scope-gun type, so they zoom, get ready and fire like a rifle.
    shorts = [gun_object(m, PISTOL, short_fovs(), skin, "ScopeCanvas/SightTex", rig) for m in rig_guns.SHOTGUNS]
    animator = comp("Animator", controller={
        "parameters": [{"name": "Idle", "type": "Bool"}, {"name": "Aim", "type": "Trigger"},
                       {"name": "Load", "type": "Trigger"}, {"name": "Reload", "type": "Trigger"},
                       {"name": "Fire", "type": "Trigger"}, {"name": "Blending", "type": "Float"}],
        "states": [{"name": "Idle"}, {"name": "Gun3_Ready"}]})
    return obj("GunRig", comps=[comp("GunController", typeOfGun=2), animator], children=snipers + shorts)


def level_anims(theme):
    """GunHanddle.levelAnims from the theme's {level number: [animator object paths]}: the
    props a shot freezes and resumes, listed by level number."""
    anims = theme.get("levelAnims") or {}
    if not anims:
        return None
    return [{"levelanim": list(anims.get(i, []))} for i in range(max(anims) + 1)]


def player(theme, placer):
    handdle = dict(FPScamera=VIEW, Guns=[GUN_RIG + "/" + m["name"] for m in rig_guns.SNIPERS],
                   shotgun=[GUN_RIG + "/" + m["name"] for m in rig_guns.SHOTGUNS], levelAnims=level_anims(theme))
    # The near plane at 0.1 puts the bullet's start (0.1 short of it) exactly at the eye.
    view = obj("ViewCamera", tag="MainCamera", comps=[
        comp("Camera", fieldOfView=VIEW_FOV, nearClipPlane=0.1, farClipPlane=1000),
        comp("TouchController", mainAim="KitControlls/mainAim", FpsCamera=VIEW, holdHint="ScopeCanvas/HoldHint"),
    ], children=[placer.place("GunRig", gun_rig(theme), GUN_RIG)])
    return obj("Player", comps=[
        comp("GunHanddle", **handdle),
        comp("FPSInputController"),
        comp("playercontroller", isenabled=False),
    ], children=[view])


def kit(theme, placer):
    # The eye height sits on KitControlls: the touch controller adds the view camera's own local
    # height to every vertical aim step, so the view camera stays at its parent's origin.
    return obj("KitControlls", pos=EYE, children=[
        player(theme, placer),
        obj("mainAim", pos=(0, 0, AIM_DISTANCE), rot=(0, -90, 0)),
    ])


def main_camera():
    markers = ["RayStartPos", "IdlePos", "RayCastPos", "GunIdlePos"]
    # Zooming out sets the player's view to _zoomOutFOV: the unzoomed view, so nothing jumps.
    return obj("MainCamera", pos=EYE, comps=[
        comp("MainCameraController", _rayStartPOsition="MainCamera/RayStartPos", _camIdlePOsition="MainCamera/IdlePos",
             _camRayCastPOsition="MainCamera/RayCastPos", _gunPositionForIdle="MainCamera/GunIdlePos",
             _zoomInFOV=30, _zoomOutFOV=VIEW_FOV),
    ], children=[obj(m) for m in markers])


def player_view():
    return obj("PlayerView", pos=EYE, comps=[comp("PlayerMovements", enabled=False)])


def player_rig(theme, placer):
    return [kit(theme, placer), main_camera(), player_view(), rig_hud.scope_canvas(), rig_shot.action_camera(),
            rig_shot.final_camera_parent()]


def templates(theme):
    return rig_shot.templates(theme)


def prefabs(theme):
    """The gun rig, placed once under the view camera."""
    return [gun_rig(theme, "@GunRig")]
