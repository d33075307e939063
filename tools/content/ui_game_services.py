"""The game services' two overlays on the interface: the leaderboards (a ranked table per board,
the player's own row highlighted and shown below the table when past it) and the achievements
(each with its progress bar and an unlocked mark). The code writes their names and numbers."""

from scene import comp, obj, rgba
import ui_kit as k

LEADERBOARD = "Canvas/LeaderboardPage"
ACHIEVEMENTS = "Canvas/AchievementsPage"
PATHS = {"leaderboard": LEADERBOARD, "achievements": ACHIEVEMENTS,
         "leaderboard_close": LEADERBOARD + "/Card/Close", "achievements_close": ACHIEVEMENTS + "/Card/Close"}
TABLE_ROWS = 8
ROW_HEIGHT = 44
ACHIEVEMENT_ROWS = 5
ROW_COLOR = "#223044"
PLAYER_COLOR = "#7a5c12"


def _cells(value_color=k.WHITE):
    return [
        k.label("Rank", "", 22, k.rect((0, 0.5), pivot=(0, 0.5), pos=(16, 0), size=(70, 40)), bold=True,
                color=k.GOLD, align="MiddleLeft", translate=False),
        k.label("Name", "", 22, k.stretch(left=96, right=150), align="MiddleLeft", translate=False),
        k.label("Score", "", 22, k.rect((1, 0.5), pivot=(1, 0.5), pos=(-18, 0), size=(130, 40)), bold=True,
                color=value_color, align="MiddleRight", translate=False),
    ]


def _row(name, y, color=ROW_COLOR, active=False):
    return obj(name, active=active, comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(560, ROW_HEIGHT - 4)),
                                           k.image("panel", color, sliced=True)], children=_cells())


def _close(calls):
    return k.button("Close", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(220, 62)), "CLOSE", k.GREY, calls,
                    icon="close", size=24)


def _leaderboard():
    def screen(method, argument=None):
        return k.call("Canvas", "LeaderboardScreen", method, argument)
    rows = obj("Rows", comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -170), size=(560, TABLE_ROWS * ROW_HEIGHT))],
               children=[_row(str(i), -i * ROW_HEIGHT) for i in range(TABLE_ROWS)])
    card = k.card("Card", (620, 660), [
        k.header("", y=-22, size=34, color=k.GOLD, name="Title", translate=False),
        k.tab("Stars", k.rect((0.5, 1), pivot=(1, 1), pos=(-8, -84), size=(220, 56)), "STARS",
              [screen("ShowBoard", 0)], icon="star_lit", size=22),
        k.tab("Levels", k.rect((0.5, 1), pivot=(0, 1), pos=(8, -84), size=(220, 56)), "LEVELS",
              [screen("ShowBoard", 1)], icon="check", size=22),
        rows,
        _row("PlayerRow", -176 - TABLE_ROWS * ROW_HEIGHT, PLAYER_COLOR),
        k.label("Status", "", 24, k.rect((0.5, 0.5), size=(520, 60)), color=k.MUTED, translate=False),
        _close([screen("Close")]),
    ])
    return k.modal("LeaderboardPage", [k.with_comps(card, k.grow_in())], order=k.PAGE_ORDER + 1)


def _achievement(i):
    bar = obj("Bar", comps=[k.rect((0, 0), pivot=(0, 0), pos=(16, 8), size=(380, 10)),
                            k.image("panel", k.WELL, sliced=True)], children=[
        obj("Fill", comps=[k.stretch(), comp("Image", sprite="white", color=rgba(k.GOLD), type="Filled",
                                             fillMethod="Horizontal", fillAmount=0.0, raycastTarget=False)]),
    ])
    return obj(str(i), comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -i * 84), size=(560, 78)),
                              k.image("panel", ROW_COLOR, sliced=True)], children=[
        k.label("Title", "", 24, k.rect((0, 1), pivot=(0, 1), pos=(16, -6), size=(380, 32)), bold=True,
                align="MiddleLeft", translate=False),
        k.label("Description", "", 17, k.rect((0, 1), pivot=(0, 1), pos=(16, -36), size=(380, 22)),
                align="MiddleLeft", color=k.MUTED, translate=False),
        bar,
        k.label("Percent", "0%", 24, k.rect((1, 0.5), pivot=(1, 0.5), pos=(-80, 0), size=(90, 40)), bold=True,
                color=k.GOLD, align="MiddleRight", translate=False),
        k.picture("Unlocked", "check", k.rect((1, 0.5), pivot=(1, 0.5), pos=(-18, 0), size=(46, 46)), k.GREEN,
                  active=False),
    ])


def _achievements():
    rows = obj("Rows", comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -88), size=(560, ACHIEVEMENT_ROWS * 84))],
               children=[_achievement(i) for i in range(ACHIEVEMENT_ROWS)])
    card = k.card("Card", (620, 620), [
        k.header("ACHIEVEMENTS", y=-22, size=34, color=k.GOLD),
        rows,
        k.label("Status", "", 24, k.rect((0.5, 0.5), size=(520, 60)), color=k.MUTED, translate=False),
        _close([k.call("Canvas", "AchievementsScreen", "Close")]),
    ])
    return k.modal("AchievementsPage", [k.with_comps(card, k.grow_in())], order=k.PAGE_ORDER + 1)


def screens():
    """The components that open the overlays: they sit on the always-active canvas."""
    return [
        comp("LeaderboardScreen", page=LEADERBOARD, Rows=LEADERBOARD + "/Card/Rows",
             PlayerRow=LEADERBOARD + "/Card/PlayerRow", Title=LEADERBOARD + "/Card/Title",
             Status=LEADERBOARD + "/Card/Status", tabs=[LEADERBOARD + "/Card/" + t for t in ("Stars", "Levels")],
             rowColor=rgba(ROW_COLOR), playerColor=rgba(PLAYER_COLOR)),
        comp("AchievementsScreen", page=ACHIEVEMENTS, Rows=ACHIEVEMENTS + "/Card/Rows",
             Status=ACHIEVEMENTS + "/Card/Status"),
    ]


def pages():
    return [_leaderboard(), _achievements()]
