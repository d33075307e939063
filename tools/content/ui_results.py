"""The pages around a level's end: pause, the well-done page, the after-level popups, the
level-complete and level-fail panels, and the extra-life and in-game exit canvases.
"""

from scene import comp, obj
import ui_kit as k
import ui_settings

RESULT = "Canvas/LevelResultPanel"
LC = RESULT + "/LevelCompletePanel"
LF = RESULT + "/LevelFailPanel"
WELL_DONE = "Canvas/WellDonePage"
PATHS = {
    "pause": "Canvas/PausePanel",
    "pause_resume": "Canvas/PausePanel/Card/Resume",
    "well_done": WELL_DONE,
    "variants": [WELL_DONE + "/Card/Variant%d" % i for i in range(2)],
    "level_cash": WELL_DONE + "/Card/LevelRow/LevelCash",
    "well_done_badge": WELL_DONE + "/Card/Badge/Lit",
    "well_done_stars": [WELL_DONE + "/Card/Stars/Star%d" % i for i in range(3)],
    "total_cash": WELL_DONE + "/Card/WalletRow/TotalCash",
    # The four after-level popups and, last, the rating card.
    "popups": ["Canvas/Popups/Backdrop%d/Popup" % i for i in range(5)],
    "result": RESULT,
    "lc": LC,
    "lc_caption": LC + "/Card/Caption",
    "lc_title": LC + "/Card/Title",
    "lc_earned": LC + "/Card/EarnedRow/Earned",
    "lc_score": LC + "/Card/Score",
    "lc_stars": [LC + "/Card/Stars/Star%d" % i for i in range(3)],
    "lc_next": LC + "/Card/Buttons/Next",
    "lc_home": LC + "/Card/Buttons/Home",
    "lc_rewards": {n: LC + "/Card/Rewards/" + n for n in ("Objective", "HeadShot", "BodyShot", "Total")},
    "lf": LF,
    "lf_score": LF + "/Card/Score",
    "lf_earned": LF + "/Card/EarnedRow/Earned",
    "lf_total": LF + "/Card/WalletRow/Total",
    "lf_next": LF + "/Card/Buttons/Next",
    "lf_home": LF + "/Card/Buttons/Home",
    "lf_rewards": {n: LF + "/Card/Rewards/" + n for n in ("Objective", "HeadShot", "BodyShot", "Total")},
    "life": "Canvas/LifeCanvas",
    "exit": "Canvas/ExitCanvas",
}
UI = "Canvas"


def _ui(method, argument=None):
    return k.call(UI, "UI_Handler", method, argument)


def _score(method):
    return k.call(UI, "UIManager", method)


def pause():
    stack = [("Resume", "RESUME", k.GREEN, "Btn_ResumeClick", "play"),
             ("Retry", "RETRY", k.BLUE, "Btn_PRetry", None),
             ("Home", "HOME", k.GREY, "Btn_PauseHomeClick", None)]
    buttons = [k.button(name, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -112 - 84 * i), size=(320, 68)), caption,
                        color, [_ui(method)], icon=icon)
               for i, (name, caption, color, method, icon) in enumerate(stack)]
    # No grow-in: a paused level answers its buttons at once.
    card = k.card("Card", (440, 400), [k.header("PAUSED", y=-28, size=42)] + buttons)
    return k.modal("PausePanel", [card], alpha=0.62)


def _reward_lines(captions):
    rows = []
    for i, (name, caption) in enumerate(captions):
        total = name == "Total"
        rows.append(obj(name, comps=[k.rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -10 - 30 * i), size=(-40, 30)),
                                     k.text("0", 22 if total else 20, align="MiddleRight", bold=True,
                                            color=k.GOLD if total else k.WHITE)],
                        children=[k.label("Caption", caption, 22 if total else 20, k.stretch(), align="MiddleLeft",
                                          color=k.WHITE if total else k.MUTED, bold=total)]))
    return rows


def _rewards(y):
    """The score tally: points towards the player's total score, shown apart from the cash rows."""
    captions = [("Objective", "Objective bonus"), ("HeadShot", "Head shots"), ("BodyShot", "Body shots"),
                ("Total", "Tally points")]
    heading = k.label("TallyHeading", "SCORE TALLY (POINTS)", 16,
                      k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(460, 22)), color=k.MUTED, bold=True)
    tally = k.pill("Rewards", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y - 24), size=(460, 140)),
                   _reward_lines(captions), color=k.WELL, alpha=1.0)
    return [heading, tally]


def _result_buttons(home, retry, nxt, *, next_enabled=True):
    return obj("Buttons", comps=[k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(560, 70))], children=[
        k.button("Home", k.rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(160, 68)), "HOME", k.GREY,
                 [_ui(home)], size=24),
        # Midway between Home's right edge and Next's left edge.
        k.button("Retry", k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(-20, 0), size=(160, 68)),
                 "RETRY", k.BLUE, [_ui(retry)], size=24),
        k.button("Next", k.rect((1, 0.5), pivot=(1, 0.5), pos=(0, 0), size=(200, 68)), "NEXT", k.GREEN,
                 [_ui(nxt)], icon="arrow_right", size=26, interactable=next_enabled),
    ])


def _stars_row(*, y=-118, scale=1.0):
    kids = []
    places = [(-118 * scale, -12 * scale, 84 * scale), (0, 4 * scale, 104 * scale), (118 * scale, -12 * scale, 84 * scale)]
    for i, (x, y_, s) in enumerate(places):
        kids.append(k.picture("Off%d" % i, "star_off", k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(x, y_), size=(s, s))))
    for i, (x, y_, s) in enumerate(places):
        kids.append(k.picture("Star%d" % i, "star_lit", k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(x, y_), size=(s, s)),
                              active=False))
    return obj("Stars", comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(360 * scale, 110 * scale))],
               children=kids)


def level_complete(wallet_chip):
    card = k.card("Card", (620, 640), [
        k.header("LEVEL COMPLETE", y=-22, size=22, color=k.GOLD, name="Caption", height=30, translate=False),
        k.header("Level1", y=-52, size=42, name="Title", height=58, translate=False),
        _stars_row(),
        k.label("Score", "Score:0", 28, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -232), size=(460, 40)), bold=True,
                translate=False),
        k.coin_row("EarnedRow", "CASH EARNED", "Earned", "0", y=-278, width=460),
        *_rewards(-344),
        _result_buttons("Btn_HomeClick", "Btn_RetryClick", "Btn_NextLevClick"),
    ])
    k.with_comps(card, k.grow_in())
    return obj("LevelCompletePanel", comps=[k.stretch(), comp("ButtonAnims")], children=[card, wallet_chip])


def level_fail():
    card = k.card("Card", (620, 660), [
        k.picture("Target", "target", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -22), size=(56, 56))),
        k.header("LEVEL FAILED", y=-82, size=40, color="#ff7a6b"),
        k.label("Score", "Score:0", 26, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -140), size=(460, 36)), bold=True,
                translate=False),
        k.coin_row("EarnedRow", "CASH EARNED", "Earned", "0", y=-184, width=460),
        k.coin_row("WalletRow", "WALLET", "Total", "0", y=-246, width=460, value_color=k.WHITE, value_size=28),
        *_rewards(-308),
        # Pays only as a watched video's reward.
        k.button("VideoButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 108), size=(360, 62)), "VIDEO  +200 CASH",
                 k.ORANGE, [_score("WatchFailedVideo")], icon="play", size=24),
        _result_buttons("Btn_LFHomeClick", "Btn_RetryClick", "Btn_NextLevClick", next_enabled=False),
    ])
    # The panel plays its buttons in each time a level is lost.
    for i, button in enumerate(card["children"][-1]["children"]):
        k.with_comps(button, k.pop_in(delay=0.15 * i))
    return obj("LevelFailPanel", comps=[k.stretch(), comp("ButtonAnims")], children=[card])


def result_panel(wallet_chip):
    return obj("LevelResultPanel", active=False, comps=[k.stretch(), k.layer(k.PAGE_ORDER), k.backdrop(0.9)],
               children=[level_complete(wallet_chip), level_fail()])


def well_done():
    variants = [
        obj("Variant0", active=False, comps=[k.stretch()], children=[
            k.header("WELL DONE!", y=-96, size=46, color=k.GOLD, name="Title"),
            k.body("Target reached", y=-150, height=32, size=22),
        ]),
        obj("Variant1", active=False, comps=[k.stretch()], children=[
            k.header("GREAT SHOOTING!", y=-96, size=44, color=k.GOLD, name="Title"),
            k.body("Every shot counts", y=-150, height=32, size=22),
        ]),
    ]
    # The grey badge lights with the level's stars.
    badge = obj("Badge", comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(76, 76)), k.image("badge", k.WHITE, aspect=True)],
                children=[k.picture("Lit", "badge", k.stretch(), k.GOLD, active=False)])
    card = k.card("Card", (600, 600), [
        badge,
        *variants,
        _stars_row(y=-192, scale=0.5),
        k.coin_row("LevelRow", "CASH EARNED", "LevelCash", "0", y=-256, width=460),
        k.coin_row("WalletRow", "WALLET", "TotalCash", "0", y=-322, width=460, value_color=k.WHITE, value_size=28),
        k.button("VideoButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 112), size=(380, 66)), "VIDEO  +1000 CASH",
                 k.ORANGE, [_score("Watchvideo")], icon="play", size=24),
        k.button("ContinueButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(380, 70)), "CONTINUE",
                 k.GREEN, [_score("Popupactive")], icon="arrow_right"),
    ])
    k.with_comps(card, k.grow_in())
    return k.modal("WellDonePage", [card], alpha=0.9)


POPUPS = [
    ("coin", "REWARD", "Your cash for this level is in your wallet.", "COLLECT", "OnClickRewarspageclose"),
    ("target", "ON TARGET", "Reach the third star and the level is won at once, with bullets to spare.", "CONTINUE",
     "OnClickPopupclose"),
    ("star_lit", "BONUS LEVELS", "Every sixth level is a bonus round against the clock. Each star pays extra cash.",
     "CONTINUE", "OnClickPopupclose"),
    ("aim_pointer", "STEADY HANDS", "Take your time: hold still before you lift your finger to fire.", "CONTINUE",
     "OnClickPopupclose"),
]


def popups():
    out = []
    for i, (sprite, title, line, caption, method) in enumerate(POPUPS):
        card = k.card("Popup", (540, 380), [
            k.picture("Icon", sprite, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(72, 72))),
            k.header(title, y=-104, size=36, color=k.GOLD),
            k.body(line, y=-160, height=84, size=22, width=460),
            k.button("CloseButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(280, 68)), caption, k.GREEN,
                     [_score(method)], icon="check"),
        ], active=False)
        out.append(_backdrop(i, card))
    rating = PATHS["popups"][len(POPUPS)]
    out.append(_backdrop(len(POPUPS), _rating_card(rating)))
    return obj("Popups", comps=[k.stretch(), k.layer(k.PAGE_ORDER), comp("RatePopHandler", RatePopObj=rating)],
               children=out)


def _backdrop(i, card):
    k.with_comps(card, k.grow_in())
    return obj("Backdrop%d" % i, active=False, comps=[k.stretch(), k.backdrop(0.72)], children=[card])


def _rating_card(path):
    """Offered after some won levels; every answer goes on to the level-complete panel."""
    def answer(method):
        return [k.call(path, "RatePopUp_Vantry", method)]
    card = ui_settings.rate_card("Popup", path, answer("RateButtonClicked"), answer("ThankYouButtonClicked"),
                                 answer("CloseButton"), later="CloseButton", later_field=True)
    card["active"] = False
    return card


def life_canvas():
    card = k.card("Card", (540, 360), [
        k.picture("Bullet", "bullet", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -22), size=(36, 72))),
        k.header("EXTRA LIFE", y=-100, size=36),
        k.body("Extra lives come in a later update.", y=-156, height=40),
        obj("Buttons", comps=[k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(460, 68))], children=[
            k.button("Continue", k.rect((0, 0.5), pivot=(0, 0.5), size=(220, 66)), "CONTINUE", k.GREEN,
                     [_ui("OnBtn_Click", "Continue")], interactable=False, size=24),
            k.button("Close", k.rect((1, 0.5), pivot=(1, 0.5), size=(220, 66)), "CLOSE", k.GREY,
                     [_ui("OnBtn_Click", "Close")], icon="close", size=24),
        ]),
    ])
    k.with_comps(card, k.pop_in(start=0.5))
    return k.modal("LifeCanvas", [card], comps=[comp("ButtonAnims")])


def exit_canvas():
    card = k.card("Card", (540, 290), [
        k.header("QUIT THE GAME?", y=-36, size=36),
        k.body("Your progress is saved.", y=-98, height=40),
        obj("Buttons", comps=[k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(460, 68))], children=[
            k.button("Quit", k.rect((0, 0.5), pivot=(0, 0.5), size=(200, 66)), "QUIT", k.RED,
                     [_ui("Btn_ExitClick")], icon="close", size=24),
            k.button("Play", k.rect((1, 0.5), pivot=(1, 0.5), size=(240, 66)), "KEEP PLAYING", k.GREEN,
                     [_ui("Btn_PlayOnClick")], size=24),
        ]),
    ])
    return k.modal("ExitCanvas", [card], comps=[comp("ButtonAnims")])
