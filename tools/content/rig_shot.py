"""What a shot brings into the scene: the bullet template with its close-up cameras and trail,
the hit effects, and the action camera with its presets."""

import scenery
from rig_shapes import lathe_z, tube
from scene import comp, mesh, obj, renderer, rgba

# The projectile drawn about four times life size, so the close-up camera shows it.
BULLET_PROFILE = [(0.0, 0.0), (0.0085, 0.0), (0.0115, 0.01), (0.0118, 0.048), (0.0112, 0.062), (0.0092, 0.082),
                  (0.006, 0.098), (0.0028, 0.109), (0.0, 0.113)]
COPPER = "#c07a45"


def sky_colors(theme):
    """The theme's sky, for the close-up cameras' own sky boxes."""
    env = scenery.LOOKS[theme["desert"]]["env"]
    return dict(topColor=env["skyTopColor"], horizonColor=env["skyHorizonColor"], bottomColor=env["skyBottomColor"])


def projectile():
    half = BULLET_PROFILE[-1][1] / 2
    parts = [lathe_z(BULLET_PROFILE, -half, COPPER, segments=24),
             tube(-half - 0.0004, -half + 0.004, 0.0172, "#8a5a34", segments=24)]
    return mesh("Composite", parts=parts, segments=24)


def close_up_camera(name, pos, rot, fov, depth, sky, *, state=None, move=None, blur=0.7):
    """Inactive in the template: a camera drawn on the bullet's first frame left that picture in
    the motion blur's history, and it ghosted the first frames of the close-up."""
    comps = [comp("Camera", fieldOfView=fov, nearClipPlane=0.02, farClipPlane=800, depth=depth)]
    if state:
        comps.append(comp("Animator", controller={"states": [{"name": state}]}))
    comps.append(comp("Skybox", **sky))
    if blur:
        comps.append(comp("MotionBlur", blurAmount=blur))
    if move is not None:
        comps.append(comp("MoveFinalCam", drift=list(move)))
    return obj(name, active=False, pos=pos, rot=rot, comps=comps)


def bullet(theme):
    sky = sky_colors(theme)
    base = "@Bullet"
    return obj("Bullet", tag="Bullet", comps=[
        comp("Rigidbody", useGravity=False),
        comp("AudioSource", playOnAwake=False),
        comp("AS_Bullet", ParticleHit="@HitEffect", Bult=base + "/Bult", FinalCamera=base + "/FinalCamera",
             FinalCamera1=base + "/FinalCamera1", TralObject=base + "/Trail", BreakCamera=base + "/BreakCamera",
             BreakCameraDistance=2.4, BreakCameraSeconds=1.3),
    ], children=[
        obj("Bult", comps=[renderer(projectile(), "#fefefe", texture="Metal", enabled=False, cast_shadows=False)]),
        # Behind, a little right of and above the bullet: the bullet in the lower left, the target ahead.
        # It turns to the target with the bullet still in the picture; light blur, so the bullet stays sharp.
        close_up_camera("FinalCamera", (0.1, 0.045, -0.34), (4, -6, 0), 38, 5, sky, state="Orbit",
                        move=(-1.5, 0.5, -3), blur=0.45),
        close_up_camera("FinalCamera1", (-0.3, 0.08, 0.45), (0, 150, 0), 45, 4, sky, state="Sweep", blur=0.6),
        # Over the top of the others, watching the break; a slow pull-back that keeps the pieces large.
        close_up_camera("BreakCamera", (0, 0, 0), (0, 0, 0), 40, 6, sky, move=(-0.5, 0.2, -0.9), blur=0),
        # A ribbon a few pixels wide close up, fading to nothing over its second.
        obj("Trail", comps=[comp("TrailRenderer", enabled=False, time=1.0, startWidth=0.05, endWidth=0.004,
                                 minVertexDistance=0.02, startColor=rgba((1, 0.95, 0.8, 0.85)),
                                 endColor=rgba((1, 1, 1, 0)))]),
    ])


def dust_color(theme):
    return "#d8c29a" if theme["scene"] == "Mode2" else "#9c8a6c"


def hit_effect(theme):
    """Dust thrown up where a bullet strikes scenery."""
    return obj("HitEffect", comps=[
        comp("ParticleSystem", kind="Dust", burstCount=18, startSpeed=2.2, lifetime=0.9, startSize=0.16,
             gravityModifier=0.25, drag=1.5, spreadAngle=55, color=rgba(dust_color(theme))),
        comp("SelfDestroy", lifeTime=2.5),
    ], children=[
        obj("Chips", comps=[comp("ParticleSystem", kind="TerracottaChips", burstCount=8, startSpeed=3.5,
                                 lifetime=0.7, startSize=0.03, spreadAngle=45,
                                 color=rgba("#cbb58a" if theme["scene"] == "Mode2" else "#6e5b45"))]),
    ])


def wood_hit(theme):
    """Splinters and a puff where a bullet passes through a wooden board."""
    return obj("HitWood", comps=[
        comp("ParticleSystem", kind="WoodSplinters", burstCount=14, startSpeed=2.5, lifetime=0.9, startSize=0.05,
             spreadAngle=50),
        comp("SelfDestroy", lifeTime=2.0),
    ], children=[
        obj("Puff", comps=[comp("ParticleSystem", kind="Dust", burstCount=6, startSpeed=1.0, lifetime=0.6,
                                startSize=0.1, gravityModifier=0.1, drag=2, color=rgba("#c8b08a"))]),
    ])


def action_camera():
    base = "AS_ActionCamera/Presets/"
    presets = [("BulletFollow", "AP_BulletFollowPreset"), ("FastHit", "AP_FastHit"), ("HitSlow", "AP_HitSlowPreset"),
               ("SlowHit", "AP_SlowHitPreset")]
    return obj("AS_ActionCamera", pos=(0, 2.2, -2), comps=[
        comp("Camera", enabled=False, fieldOfView=50, nearClipPlane=0.05, depth=2),
        comp("AudioListener", enabled=False),
        comp("AS_ActionCamera", ActionPresets=[base + n for n, _ in presets], PresetIndex=0),
        comp("HowTo"),
    ], children=[obj("Presets", children=[obj(n, comps=[comp(t)]) for n, t in presets])])


def final_camera_parent():
    # The close-up cameras' resting place between shots, over the middle of the range.
    return obj("FinalCamraParentPos", pos=(0, 2.5, 25))


def templates(theme):
    return [bullet(theme), hit_effect(theme), wood_hit(theme), obj("BulletHole")]
