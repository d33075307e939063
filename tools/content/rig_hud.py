"""The scope overlay canvas (the scope picture, the sight of the short guns, the vertical zoom
slider with its strip, thumb and magnification text, and the hint after a lift that came too
soon) and the crosshair of the unzoomed view."""

from scene import comp, obj, rgba

# The slider's value N selects zoom entry 60 - N and shows N - 30 followed by "x": values
# 30 + m select m-times magnification, so the text tells the truth.
MAGNIFICATIONS = (3, 12)
SLIDER_Y = (0.24, 0.76)
# Under every canvas of the interface scene: its panels and the HUD stay on top of the scope.
SORTING = -10


def slider_limits():
    lo, hi = MAGNIFICATIONS
    return 30 + lo, 30 + hi


def zoom_indices():
    """Every entry of ZoomFOVLists the slider can select, lowest magnification first."""
    lo, hi = MAGNIFICATIONS
    return [60 - (30 + m) for m in range(lo, hi + 1)]


def rect(anchor_min, anchor_max, size=(0, 0), pos=None, pivot=None):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max), sizeDelta=list(size),
                anchoredPosition=list(pos) if pos else None, pivot=list(pivot) if pivot else None)


def image(sprite, color=None, *, kind=None, preserve=None, raycast=False):
    return comp("Image", sprite=sprite, color=rgba(color) if color else None, type=kind, preserveAspect=preserve,
                raycastTarget=raycast)


def full(name, sprite, color=None, *, active=True, preserve=None, children=()):
    return obj(name, active=active, comps=[rect((0, 0), (1, 1)), image(sprite, color, preserve=preserve)],
               children=children)


def zoom_slider(base):
    lo, hi = slider_limits()
    y0, y1 = SLIDER_Y
    steps = hi - lo
    return obj("ZoomSlider", comps=[
        rect((0.935, y0), (0.965, y1)),
        comp("CanvasGroup"),
        comp("vSliderRam", SliderBG=base + "/ZoomSlider/Strip", SliderThumb=base + "/ZoomSlider/Thumb",
             ZoomSliderTempBg=base + "/ZoomSlider/Strip", OutPutValueText=base + "/ZoomSlider/Magnification",
             output=base + "/ZoomSlider/Output", gunHanddle="KitControlls/Player", minY=y0, maxY=y1,
             minLimit=lo, maxLimit=hi),
    ], children=[
        obj("Strip", comps=[rect((0, 0), (1, 1), (8, 36)), image("bar", rgba("#10141a", 0.55), kind="Sliced")]),
        obj("Rail", comps=[rect((0.5, 0), (0.5, 1), (6, 0)), image("bar", rgba("#e9edf2", 0.85), kind="Sliced")]),
        obj("Ticks", comps=[rect((0, 0), (1, 1))], children=[
            obj("Tick%d" % i, comps=[
                rect((0.5, i / steps), (0.5, i / steps), (16 if i % 3 == 0 else 9, 3 if i % 3 == 0 else 2),
                     pos=(-22, 0)),
                image("white", rgba("#ffffff", 0.8 if i % 3 == 0 else 0.5)),
            ]) for i in range(steps + 1)]),
        obj("Thumb", comps=[rect((0.5, 0), (0.5, 0), (46, 46)), image("circle", rgba("#f4f6f8", 0.95))],
            children=[obj("Ring", comps=[rect((0, 0), (1, 1), (-10, -10)), image("ring", rgba("#c0392b", 0.9))]),
                      obj("Dot", comps=[rect((0.5, 0.5), (0.5, 0.5), (10, 10)), image("circle", "#c0392b")])]),
        obj("Magnification", comps=[
            # Above the thumb, where the slider keeps it once a finger moves the thumb.
            rect((0.5, 0), (0.5, 0), (96, 34), pos=(0, int(0.046 * 800))),
            comp("Text", text="%dx" % MAGNIFICATIONS[0], color=rgba("#ffffff"), alignment="MiddleCenter",
                 fontStyle="Bold", raycastTarget=False),
        ]),
        obj("LabelBacking", comps=[rect((0.5, 0), (0.5, 0), (70, 26), pos=(0, -46)),
                                   image("bar", rgba("#10141a", 0.55), kind="Sliced")]),
        obj("Label", comps=[
            rect((0.5, 0), (0.5, 0), (120, 28), pos=(0, -46)),
            comp("Text", text="ZOOM", color=rgba("#ffffff", 0.85), alignment="MiddleCenter", fontSize=18,
                 fontStyle="Bold", raycastTarget=False),
        ]),
        # The slider writes the raw zoom index here; players have no use for it.
        obj("Output", active=False, comps=[
            rect((0.5, 1), (0.5, 1), (140, 30), pos=(0, 56)),
            comp("Text", color=rgba("#ffffff", 0.7), alignment="MiddleCenter", raycastTarget=False),
        ]),
    ])


# Said when a finger lifts before the gun is ready, which fires nothing.
HOLD_HINT = "Hold until the scope settles"


def hold_hint():
    """The short hint the touch controller shows for a moment after a lift that came too soon."""
    return obj("HoldHint", active=False, comps=[
        rect((0.5, 0.3), (0.5, 0.3), (460, 54)),
        image("bar", rgba("#10141a", 0.7), kind="Sliced"),
    ], children=[obj("Text", comps=[
        rect((0, 0), (1, 1)),
        comp("Text", text=HOLD_HINT, color=rgba("#ffffff"), alignment="MiddleCenter", fontSize=26, fontStyle="Bold",
             raycastTarget=False),
    ])])


def scope_canvas():
    base = "ScopeCanvas"
    zoom_tex = full("ZoomTex", "scope", active=False, children=[
        # Light through the glass: a faint cool tint, and the lens darkening towards its rim.
        full("Tint", "white", rgba("#9fc6d8", 0.06)),
        full("Vignette", "vignette", rgba("#000000", 0.55), preserve=True),
    ])
    sight_tex = full("SightTex", "vignette", rgba("#000000", 0.8), active=False, children=[
        obj("Ring", comps=[rect((0.5, 0.5), (0.5, 0.5), (120, 120)), image("ring", rgba("#ffffff", 0.35))]),
    ])
    # A left-handed player's thumb finds the zoom slider on the left.
    return obj(base, comps=[rect((0, 0), (1, 1)), comp("Canvas", sortingOrder=SORTING),
                            comp("LeftHandedLayout", rects=[base + "/ZoomSlider"])],
               children=[zoom_tex, sight_tex, zoom_slider(base), hold_hint()])


def hip_sight():
    """The crosshair of the unzoomed view. It lives with the visible gun, so it goes away with
    the gun: behind the scope picture and during the bullet's flight."""
    return obj("Sight", comps=[rect((0, 0), (1, 1)), comp("Canvas", sortingOrder=SORTING)], children=[
        obj("Crosshair", comps=[rect((0.5, 0.5), (0.5, 0.5), (34, 34)), image("aim_pointer", rgba("#ffffff", 0.85))]),
    ])
