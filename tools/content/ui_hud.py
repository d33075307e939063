"""The head-up display of a level: score, star thresholds, bullets or countdown, pause, the
points badge, the bonus banner, the scope, the first-time instructions and the store panel.

Nothing here but the buttons and modal panels takes the pointer: touches elsewhere aim the gun.
The top band (the top tenth of the screen never starts a shot) holds the counters. A left-handed
player ("LeftHanded" 1) sees the sides of the band swapped: `LeftHandedLayout` mirrors the rects
listed in SIDED.
"""

from scene import comp, obj
import ui_kit as k

HUD = "Canvas/GameHud"
TOP = HUD + "/TopBar"
PATHS = {
    "scope": HUD + "/Scope",
    "score": TOP + "/ScorePanel/ScoreText",
    "stars": [TOP + "/Stars/Slot%d/Star%d" % (i, i) for i in range(3)],
    "bullets_widget": TOP + "/BulletObject",
    "bullets": TOP + "/BulletObject/BulletsText",
    "timer": TOP + "/TimerText",
    "pause": TOP + "/PauseButton",
    "badge": HUD + "/ScoreBadge",
    "banner": HUD + "/BonusBanner",
    "tutorial": HUD + "/Tutorial",
    "instruction": HUD + "/Instruction",
    "instruction_body": HUD + "/Instruction/Card/Body",
    "instruction_bonus_body": HUD + "/Instruction/Card/BonusBody",
    "store": HUD + "/StorePanel",
}
BADGE_VALUES = (5, 6, 7, 8, 9, 10, 12, 15, 20)
# The controls and counters that sit on one side of the band.
SIDED = [TOP + "/ScorePanel", PATHS["bullets_widget"], PATHS["timer"], PATHS["pause"]]


def _score_panel():
    return k.pill("ScorePanel", k.rect((0, 1), pivot=(0, 1), pos=(12, -10), size=(196, 62)), children=[
        k.picture("Icon", "target", k.rect((0, 0.5), pivot=(0.5, 0.5), pos=(34, 0), size=(42, 42))),
        k.label("Caption", "SCORE", 15, k.rect((0, 1), (1, 1), pivot=(0, 1), pos=(64, -7), size=(-74, 18)),
                align="MiddleLeft", color=k.MUTED, bold=True),
        k.label("ScoreText", "0/0", 28, k.stretch(left=64, right=10, bottom=4, top=22), align="MiddleLeft",
                bold=True),
    ])


def _star_slot(i):
    star_rt = k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -5), size=(38, 38))
    return obj("Slot%d" % i, comps=[k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=((i - 1) * 72, 0), size=(72, 66))],
               children=[
                   k.picture("Off", "star_off", star_rt),
                   obj("Star%d" % i, comps=[k.stretch(bottom=3), k.text("0", 19, align="LowerCenter", bold=True,
                                                                        color="#ffe7a3")],
                       children=[k.picture("Lit", "star_lit", star_rt, active=False)]),
               ])


def _stars():
    return k.pill("Stars", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -10), size=(228, 66)),
                  children=[_star_slot(i) for i in range(3)])


def _bullets():
    return k.pill("BulletObject", k.rect((1, 1), pivot=(1, 1), pos=(-82, -10), size=(112, 62)), children=[
        k.picture("Icon", "bullet", k.rect((0, 0.5), pivot=(0.5, 0.5), pos=(28, 0), size=(22, 44))),
        k.label("BulletsText", "0", 30, k.stretch(left=46, right=10), align="MiddleCenter", bold=True),
    ])


def _timer():
    # The countdown shows in the bullets' place: a bonus level hides the bullets.
    return obj("TimerText", active=False,
               comps=[k.rect((1, 1), pivot=(1, 1), pos=(-82, -10), size=(112, 62)),
                      k.image("panel", "#5a3a06", sliced=True, alpha=0.85),
                      k.text("0", 30, align="LowerCenter", bold=True, color=k.GOLD)],
               children=[k.label("Caption", "TIME", 14,
                                 k.rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -5), size=(0, 16)),
                                 bold=True, color="#f5d9a0")])


def _pause():
    return k.icon_button("PauseButton", k.rect((1, 1), pivot=(1, 1), pos=(-12, -10), size=(62, 62)), "pause",
                         "#2b3c57", [k.call("Canvas", "UI_Handler", "ButtonPauseClick")])


def _badge():
    sprites = {"score%d" % v: "badge" for v in BADGE_VALUES}
    return obj("ScoreBadge", active=False,
               comps=[k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 170), size=(112, 112)),
                      k.image("badge", "#ffd45c", aspect=True), comp("ScoreTextBehaviour", **sprites)],
               children=[k.label("Points", "", 34, k.stretch(), bold=True, color="#3b4252")])


def _banner():
    return obj("BonusBanner", active=False,
               comps=[k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 120), size=(580, 150)),
                      k.image("panel", "#c98a12", sliced=True, alpha=0.95)],
               children=[
                   k.picture("StarL", "star_lit", k.rect((0, 0.5), pivot=(0.5, 0.5), pos=(56, 14), size=(56, 56))),
                   k.picture("StarR", "star_lit", k.rect((1, 0.5), pivot=(0.5, 0.5), pos=(-56, 14), size=(56, 56))),
                   k.label("Title", "BONUS LEVEL", 46, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -16), size=(420, 64)),
                           bold=True),
                   k.label("Hint", "Score all you can before the time runs out", 20,
                           k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 18), size=(540, 50)), color="#fff3d6"),
               ])


def _tutorial():
    return obj("Tutorial", active=False,
               comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -96), size=(660, 76)),
                      k.text("Hold to raise the scope, drag to aim. Lift your finger to fire.", 26, bold=True)])


def _step(n, caption, y):
    return obj("Step%d" % n, comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(500, 52))], children=[
        k.picture("Disc", "circle", k.rect((0, 0.5), pivot=(0.5, 0.5), pos=(26, 0), size=(44, 44)), k.ORANGE),
        k.label("Number", str(n), 24, k.rect((0, 0.5), pivot=(0.5, 0.5), pos=(26, 1), size=(44, 44)), bold=True),
        k.label("Text", caption, 23, k.stretch(left=66), align="MiddleLeft"),
    ])


def _instruction():
    card = k.card("Card", (600, 470), [
        k.header("HOW TO PLAY", y=-26, size=38, color=k.GOLD),
        _step(1, "Touch and hold to raise the scope", -100),
        _step(2, "Drag to steady the crosshair", -162),
        _step(3, "Lift your finger to fire", -224),
        # The panel controller shows the line that fits the level: bullets or the clock.
        k.body("Reach the target score before your bullets run out. Pass every threshold for three stars.",
               y=-290, height=64, size=20, name="Body"),
        k.body("Hit as many targets as you can before the time runs out. Every star pays extra cash.",
               y=-290, height=64, size=20, name="BonusBody", active=False),
        k.button("CloseButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(260, 68)), "GOT IT", k.GREEN,
                 [k.call("Canvas", "UI_Handler", "Onclickinstructionclose")], icon="check"),
    ])
    return k.modal("Instruction", [card], alpha=0.6)


def _store():
    card = k.card("Card", (560, 330), [
        k.picture("Coin", "coin", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -26), size=(64, 64))),
        k.header("STORE", y=-96, size=36),
        k.body("The store comes in a later update.", y=-156, height=40),
        k.button("CloseButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(240, 64)), "CLOSE", k.GREY,
                 [k.call(PATHS["store"], "GameObject", "SetActive", False)], icon="close"),
    ])
    return k.modal("StorePanel", [card])


def build():
    top = obj("TopBar", comps=[k.top_band(84)],
              children=[_score_panel(), _stars(), _bullets(), _timer(), _pause()])
    comps = [k.stretch(), k.layer(k.HUD_ORDER), comp("LeftHandedLayout", rects=SIDED)]
    return obj("GameHud", active=False, comps=comps, children=[
        k.picture("Scope", "scope", k.stretch(), active=False),
        top,
        _badge(),
        _banner(),
        _tutorial(),
        _instruction(),
        _store(),
    ])
