"""The level page: one horizontally scrolling strip of the thirty level buttons in level order,
each range's buttons under a band that names it, a goal card at the end, a scroll bar under it.

The strip must suit the fixed places the game scrolls it to after a bonus level
(UI_Handler::BonusScrollPosition): with u levels unlocked, u = 6, 12, 18, 24, the strip's
horizontal position p is 0.188, 0.387, 0.586, 0.778, and the button of level u, the one just
opened, must then be wholly in view. The scroll rect puts the content's left edge p * (W - V)
left of the viewport's (W the content's width, V the viewport's), so button u, whose left edge
is x(u) along the content, is in view when

    0 <= x(u) - p * (W - V)   and   x(u) + CELL_W <= p * (W - V) + V.

Both margins grow with V, so the narrowest viewport is the one to check: the strip spans the
screen less MARGIN each side, 658 units on a 720x1480 phone (the canvas is 706 wide there), 1232
at 1280x800, 1301 at 1920x1080. With 116-wide cells 12 apart, 40 more between the ranges, a
240-wide goal card after level 29 and 14 at each end, W = 4148; at V = 658 the opened button
then stands at least 126 units inside the viewport's edges (u = 6 from its left, u = 24 from
its right), at 1232 at least 234. `_check_bonus_scroll` recomputes this for a viewport as
narrow as NARROWEST. At the start (p = 0) a 1280x800 screen shows levels 0 to 8 whole.
"""

from scene import comp, obj
import levels
import themes
import ui_kit as k
import ui_menus

PAGE = ui_menus.PATHS["level_page"]
STRIP = ui_menus.PATHS["strip"]
CONTENT = STRIP + "/Content"
PATHS = {"back": PAGE + "/TopBar/Back"}

CELL_W, CELL_H = 116, 176
GAP = 12
# The extra room between the two ranges' buttons, and the goal card after the last level.
RANGE_GAP = 40
GOAL_W = 240
PAD = 14
BAND_H = 32
MARGIN = 24
STRIP_H = PAD + BAND_H + 8 + CELL_H + PAD
# The viewport of the narrowest screen the strip is kept right for: a 9:20 phone held upright.
NARROWEST = 600
# Strip position after a bonus level, by levels unlocked (UI_Handler::BonusScrollPosition).
BONUS_SCROLL = {6: 0.188, 12: 0.387, 18: 0.586, 24: 0.778}
BONUS_GOLD = "#d99a1c"
RANGE_COLOURS = {False: "#2f6b3a", True: "#a8672e"}


def _placed():
    """Left edges of the level cells along the content, the goal card's and the content's width."""
    cells, x = [], PAD
    for n, theme in enumerate(themes.THEMES):
        x += RANGE_GAP if n else 0
        for _ in theme["levels"]:
            cells.append(x)
            x += CELL_W + GAP
    return cells, x, x + GOAL_W + PAD


def _check_bonus_scroll(cells, width):
    for u, p in BONUS_SCROLL.items():
        left = cells[u] - p * (width - NARROWEST)
        assert 0 <= left and left + CELL_W <= NARROWEST, \
            "after bonus level %d the strip stops with level %d out of view" % (u - 1, u)


def _cell(x, width=CELL_W):
    """A place on the strip's lower part, under the range bands."""
    return k.rect((0, 0), pivot=(0, 0), pos=(x, PAD), size=(width, CELL_H))


def _stars(i):
    spots = [((n - 1) * 34, 20) for n in range(3)]
    off = [k.picture("Off%d" % n, "star_off", k.rect((0.5, 0), pivot=(0.5, 0.5), pos=(x, y), size=(31, 31)))
           for n, (x, y) in enumerate(spots)]
    lit = [k.picture("Star%d" % n, "star_lit", k.rect((0.5, 0), pivot=(0.5, 0.5), pos=(x, y), size=(31, 31)),
                     active=False) for n, (x, y) in enumerate(spots)]
    return obj("Stars", comps=[k.rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 6), size=(0, 40))], children=off + lit)


def _level_button(level, x):
    i = level["index"]
    bonus = level["bonus"]
    button_path = "%s/Slot%d/Level" % (CONTENT, i)
    kids = [
        k.label("Label", ui_menus.display_label(level), 22 if bonus else 54, k.stretch(bottom=48, top=8), bold=True,
                wrap=False),
        # The lock is the button's second child: the page shows it on every level not yet open.
        obj("Lock", comps=[k.stretch(), k.image("button", k.INK, sliced=True, alpha=0.93)],
            children=[k.picture("Icon", "lock", k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 8), size=(58, 58)))]),
        _stars(i),
    ]
    info = dict(levelindex=i, isbonuslevel=bonus, starscored=["%s/Stars/Star%d" % (button_path, n) for n in range(3)])
    if bonus:
        # Lit while the bonus round is open to play.
        kids.append(k.picture("Ray", "glow", k.stretch(-8, 30, -8, -24), "#fff3c4", active=False, aspect=False,
                              alpha=0.5))
        info["rayobject"] = button_path + "/Ray"
    button = obj("Level", comps=[
        k.stretch(),
        k.image("button", BONUS_GOLD if bonus else k.BLUE, sliced=True, raycast=True),
        comp("Button", onClick=[k.call("Canvas", "UI_Handler", "OnLevelClick", i)],
             colors=k.tints(disabled="#7b8494")),
        comp("Levelinfo", **info),
    ], children=kids)
    return obj("Slot%d" % i, comps=[_cell(x)], children=[button])


def _band(theme, cells, table):
    """The coloured band over a range's buttons, named at its start."""
    first, last = theme["levels"][0], theme["levels"][-1]
    numbers = [ui_menus.display_label(table[i]) for i in theme["levels"] if not table[i]["bonus"]]
    caption = "%s  \u00b7  LEVELS %s-%s" % (theme["title"].upper(), numbers[0], numbers[-1])
    rt = k.rect((0, 1), pivot=(0, 1), pos=(cells[first], -PAD), size=(cells[last] + CELL_W - cells[first], BAND_H))
    return k.pill("Range%d" % themes.THEMES.index(theme), rt, color=RANGE_COLOURS[theme["desert"]], alpha=0.9,
                  children=[k.label("Name", caption, 18, k.stretch(left=16), align="MiddleLeft", bold=True,
                                    wrap=False)])


def _goal(x):
    stars = 3 * len(levels.LAYOUTS)
    return k.pill("Goal", _cell(x, GOAL_W), color=k.CARD, alpha=1.0, children=[
        k.picture("Badge", "badge", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -16), size=(72, 72)), k.GOLD),
        k.label("Title", "RANGE MASTER", 22, k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 52), size=(GOAL_W - 16, 30)),
                bold=True, color=k.GOLD, wrap=False),
        k.label("Line", "Collect all %d stars" % stars, 17,
                k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 22), size=(GOAL_W - 16, 26)), color=k.MUTED, wrap=False),
    ])


def _strip(table):
    cells, goal_x, width = _placed()
    _check_bonus_scroll(cells, width)
    content = [_band(t, cells, table) for t in themes.THEMES]
    content += [_level_button(lv, x) for lv, x in zip(table, cells)]
    content.append(_goal(goal_x))
    return obj("Strip", comps=[
        k.rect((0, 0.5), (1, 0.5), pivot=(0.5, 0.5), pos=(0, 10), size=(-2 * MARGIN, STRIP_H)),
        # Catches drags that start between the buttons.
        k.image("panel", k.WELL, sliced=True, raycast=True, alpha=0.9),
        comp("RectMask2D"),
        comp("ScrollRect", content=CONTENT, horizontal=True, vertical=False, movementType="Clamped",
             horizontalScrollbar=ui_menus.PATHS["scrollbar"]),
        comp("LevelSelection", totalLevels=len(table), allLevels=["%s/Slot%d/Level" % (CONTENT, lv["index"])
                                                                  for lv in table]),
    ], children=[obj("Content", comps=[k.rect((0, 0.5), pivot=(0, 0.5), size=(width, STRIP_H))], children=content)])


def _scrollbar():
    bar = ui_menus.PATHS["scrollbar"]
    y = 10 - STRIP_H / 2 - 26
    return obj("Scrollbar", comps=[
        k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, y), size=(440, 14)),
        k.image("bar", k.WELL, sliced=True, raycast=True),
        comp("Scrollbar", direction="LeftToRight", handleRect=bar + "/Handle"),
    ], children=[obj("Handle", comps=[k.rect((0, 0), (0.25, 1), size=(0, 0)), k.image("bar", k.MUTED, sliced=True)])])


def _legend(y):
    """What the gold buttons and the locks mean, for a player new to the page."""
    items = [(k.image("button", BONUS_GOLD, sliced=True), (44, 30), "Bonus round: beat the clock"),
             (k.image("lock", aspect=True), (30, 30), "Win a level to open the next")]
    return obj("Legend", comps=[k.rect((0.5, 0.5), pivot=(0.5, 1), pos=(0, y), size=(620, 36))], children=[
        obj("Item%d" % n, comps=[k.rect((n, 0.5), pivot=(n, 0.5), size=(300, 36))], children=[
            obj("Icon", comps=[k.rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=size), icon]),
            k.label("Text", caption, 18, k.stretch(left=size[0] + 10), align="MiddleLeft", color=k.MUTED, wrap=False),
        ])
        for n, (icon, size, caption) in enumerate(items)
    ])


def build(table):
    """The level page for the level table (index and bonus flag of every level) and the path of
    its wallet's text."""
    assert [lv["index"] for lv in table] == list(range(len(table))), "the strip lists the levels in order"
    bar, wallet = k.top_bar(PAGE, "LEVELS", [k.call("Canvas", "Menu_Handler", "LevelSelcectionBack")])
    below = 10 - STRIP_H / 2
    hint = k.label("Hint", "Drag the strip to see every level", 20,
                   k.rect((0.5, 0.5), pivot=(0.5, 1), pos=(0, below - 50), size=(600, 30)), color=k.MUTED)
    return k.page("LevelPage", [bar, _strip(table), _scrollbar(), hint, k.with_comps(_legend(below - 96), k.grow_in())]), wallet
