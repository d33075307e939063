"""Builders for interface objects: rects, images, texts, buttons, cards and modal pages.

Sizes are canvas units of the interface canvas (1280x800 reference, scaled between width and
height), so a page laid out for the narrowest shape (about 700 units wide on a tall phone)
reads the same on every screen.
"""

import localize
from scene import comp, num, obj, rgba

# The palette: dark slate cards on a dimmed screen, gold for cash and stars.
INK = "#0b1220"
CARD = "#1b2636"
WELL = "#111a27"
HUD_PILL = "#152033"
WHITE = "#ffffff"
MUTED = "#aab7c9"
GOLD = "#ffc940"
GREEN = "#35a852"
BLUE = "#2f7fd6"
ORANGE = "#f08a24"
GREY = "#5a6577"
RED = "#d9473b"
PURPLE = "#7b5cd6"

# Draw order of the canvases: the theme's scope canvas sits at 5, between the head-up display
# and everything that must cover it.
HUD_ORDER = 0
PAGE_ORDER = 10
LOADING_ORDER = 20


def rect(amin=(0.5, 0.5), amax=None, *, pivot=None, pos=(0, 0), size=(100, 100)):
    """Anchored between amin and amax; the pivot defaults to a single anchor point, else the centre."""
    amax = amin if amax is None else amax
    pivot = amin if pivot is None and amin == amax else pivot or (0.5, 0.5)
    return comp("RectTransform", anchorMin=_v(amin), anchorMax=_v(amax), pivot=_v(pivot),
                anchoredPosition=_v(pos), sizeDelta=_v(size))


def stretch(left=0, bottom=0, right=0, top=0):
    """Fills the parent, inset by the given margins."""
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                anchoredPosition=_v(((left - right) / 2, (bottom - top) / 2)),
                sizeDelta=_v((-(left + right), -(bottom + top))))


def top_band(height):
    """A full-width band along the top of the parent."""
    return comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, 0],
                sizeDelta=[0, height])


def _v(p):
    return [num(float(x)) for x in p]


def image(sprite="white", color=WHITE, *, sliced=False, raycast=False, aspect=False, alpha=None):
    return comp("Image", sprite=sprite, color=rgba(color, alpha), type="Sliced" if sliced else None,
                preserveAspect=True if aspect else None, raycastTarget=raycast)


def text(value, size, *, color=WHITE, align="MiddleCenter", bold=False, alpha=None, wrap=True, translate=True):
    """`translate=False`: the language pass leaves the text alone (the game writes it, or it reads the
    same in every language)."""
    # Shrinks to fit its box (down to 60 %), so a longer language never spills out of it.
    c = comp("Text", text=value, fontSize=size, color=rgba(color, alpha), alignment=align,
             fontStyle="Bold" if bold else None,
             horizontalOverflow=None if wrap else "Overflow", raycastTarget=False,
             resizeTextForBestFit=True, resizeTextMinSize=max(10, round(size * 0.6)), resizeTextMaxSize=size)
    if not translate:
        c[localize.KEEP] = True
    return c


def label(name, value, size, rt=None, **kw):
    """An object that only shows a text."""
    return obj(name, comps=[rt or stretch(), text(value, size, **kw)])


def picture(name, sprite, rt, color=WHITE, *, active=True, aspect=True, alpha=None):
    return obj(name, active=active, comps=[rt, image(sprite, color, aspect=aspect, alpha=alpha)])


def call(target, component, method, argument=None):
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def button(name, rt, caption, color, calls=(), *, icon=None, size=28, interactable=True, active=True, colors=None,
           grey_when_off=True, children=()):
    """A rounded push button with a caption and an optional icon left of it; `colors` tints its states."""
    kids = []
    if icon:
        kids.append(picture("Icon", icon, rect((0, 0.5), pivot=(0.5, 0.5), pos=(36, 2), size=(34, 34))))
        caption_rt = stretch(left=56, right=14, bottom=2)
    else:
        caption_rt = stretch(left=10, right=10, bottom=2)
    if caption:
        kids.append(label("Label", caption, size, caption_rt, bold=True, wrap=False))
    return obj(name, active=active,
               comps=[rt, image("button", color, sliced=True, raycast=True),
                      comp("Button", interactable=None if interactable else False, onClick=list(calls) or None,
                           colors=colors, greyWhenOff=None if grey_when_off else False)],
               children=kids + list(children))


def greyed(hex_color):
    """The colour a switched-off button shows, as the painter greys it."""
    h = hex_color.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    lum = 0.3 * r + 0.59 * g + 0.11 * b
    return "#%02x%02x%02x" % tuple(round((v + (lum - v) * 0.65) * 0.85 * 255) for v in (r, g, b))


def tints(normal=WHITE, disabled=WHITE):
    """A button's state tints: how it looks when it answers and when it is switched off."""
    return {"normalColor": rgba(normal), "disabledColor": rgba(disabled)}


def tab(name, rt, caption, calls=(), *, interactable=True, **kw):
    """A tab of a page with several lists: the page switches the open one's tab off, which then
    shows its full blue; the tabs to press are dark."""
    return button(name, rt, caption, BLUE, calls, interactable=interactable, colors=tints(normal="#3c4454"),
                  grey_when_off=False, **kw)


def click_sound():
    """The menu's button click, as a handler to add to a button's calls."""
    return call("SoundControl", "SoundControl", "PlayButtonClickSound")


def check_box(path, rt, *, interactable=True):
    """A tick box named "Box" at `path`, unticked: a well with a green check when on."""
    return obj("Box", comps=[rt, image("button", WELL, sliced=True, raycast=True),
                             comp("Toggle", isOn=False, graphic=path + "/Check",
                                  interactable=None if interactable else False)],
               children=[picture("Check", "check", stretch(6, 6, 6, 6), GREEN)])


def icon_button(name, rt, sprite, color, calls):
    return obj(name, comps=[rt, image("button", color, sliced=True, raycast=True), comp("Button", onClick=list(calls))],
               children=[picture("Icon", sprite, stretch(14, 16, 14, 12))])


def card(name, size, children, *, active=True):
    """A rounded panel centred in its parent."""
    return obj(name, active=active, comps=[rect((0.5, 0.5), pivot=(0.5, 0.5), size=size),
                                           image("panel", CARD, sliced=True, raycast=True)], children=children)


def pill(name, rt, children=(), *, color=HUD_PILL, alpha=0.78, active=True, comps=()):
    return obj(name, active=active, comps=[rt, image("panel", color, sliced=True, alpha=alpha), *comps],
               children=children)


def layer(order):
    """A canvas of its own over the rest, for pages that must cover the theme's scope canvas."""
    return comp("Canvas", overrideSorting=True, sortingOrder=order)


def backdrop(alpha=0.72, color=INK):
    """A dimmed screen that catches every touch behind a modal page."""
    return image("white", color, raycast=True, alpha=alpha)


def modal(name, children, *, alpha=0.72, comps=(), order=PAGE_ORDER):
    """A full-screen dimmed page of its own canvas layer, hidden until the game shows it."""
    return obj(name, active=False, comps=[stretch(), layer(order), backdrop(alpha), *comps], children=children)


def page(name, children, *, active=False, comps=()):
    """An opaque full-screen page of its own canvas layer."""
    return obj(name, active=active, comps=[stretch(), layer(PAGE_ORDER), *comps],
               children=[screen_background()] + list(children))


def top_bar(page_path, title, back_calls):
    """A page's top band: back at the left, the title, the wallet at the right; returns (object,
    path of the wallet's text). The title stays narrow enough to clear both on a tall phone."""
    chip, wallet = wallet_chip(page_path + "/TopBar")
    back = icon_button("Back", rect((0, 1), pivot=(0, 1), pos=(20, -18), size=(76, 58)), "arrow_left", GREY,
                       back_calls)
    caption = label("Title", title, 38, rect((0.5, 1), pivot=(0.5, 1), pos=(0, -16), size=(260, 62)), bold=True,
                    wrap=False)
    return obj("TopBar", comps=[top_band(94)], children=[back, caption, chip]), wallet


def ribbon(name="Ribbon"):
    """The celebration burst a reward page starts itself."""
    return obj(name, active=False, comps=[comp("ParticleSystem", playOnAwake=False)])


def header(value, *, y=-34, size=40, color=WHITE, name="Header", height=56, translate=True):
    return label(name, value, size, rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(560, height)),
                 bold=True, color=color, translate=translate)


def body(value, *, y, height, size=22, width=520, name="Body", active=True):
    o = label(name, value, size, rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(width, height)), color=MUTED)
    if not active:
        o["active"] = False
    return o


def coin_row(name, caption, value_name, value, *, y, width=440, value_color=GOLD, value_size=32):
    """A caption at the left and a coin with an amount at the right, inside a dark well."""
    return pill(name, rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(width, 56)), color=WELL, alpha=1.0, children=[
        label("Caption", caption, 20, stretch(left=22), align="MiddleLeft", color=MUTED, bold=True),
        picture("Coin", "coin", rect((1, 0.5), pivot=(0.5, 0.5), pos=(-34, 0), size=(36, 36))),
        label(value_name, value, value_size, stretch(right=62), align="MiddleRight", color=value_color, bold=True),
    ])


def wallet_chip(page, *, name="Wallet"):
    """The wallet at the top-right corner of a page; returns (object, path of its text)."""
    chip = pill(name + "Chip", rect((1, 1), pivot=(1, 1), pos=(-20, -18), size=(190, 58)), color=INK, alpha=0.8,
                children=[
                    picture("Coin", "coin", rect((0, 0.5), pivot=(0.5, 0.5), pos=(32, 0), size=(38, 38))),
                    label(name, "0", 30, stretch(left=62, right=16), align="MiddleLeft", color=GOLD, bold=True),
                ])
    return chip, page + "/" + name + "Chip/" + name


def screen_background(name="Background", color="#142033"):
    """An opaque page background: a flat colour darkened toward the edges."""
    return obj(name, comps=[stretch(), image("white", color, raycast=True)],
               children=[picture("Vignette", "vignette", stretch(), aspect=False, alpha=0.85)])


def with_comps(o, *comps):
    """The object o with components added after its own."""
    o.setdefault("components", []).extend(c for c in comps if c)
    return o


def move(**fields):
    """A panel element's entry moves (slides, fades, grows), played by its panel's ButtonAnims."""
    return comp("MoveUIBase", **fields)


def grow_in():
    """Grows the object in from nothing each time it is shown."""
    return comp("levelcleartween")


def slide_in(from_left, *, delay=0.0, time=0.8, offset=900):
    """Slides in sideways from off the page and back out that way."""
    return move(xDir=True, left=True if from_left else None, addValue=offset, time=time, delay=delay or None,
                effectType="EaseOutQuart")


def pop_in(*, delay=0.0, time=0.7, start=0.2):
    """Grows from a fraction of its size, overshooting a little."""
    return move(popup=True, _val=start, time=time, delay=delay or None, effectType="EaseOutBack")
