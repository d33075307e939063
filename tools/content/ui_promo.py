"""The cross-promotion's pieces, shared by the menu advert of "BaseScene", the more-games corner
and carousel of the main menu and the exit page: a framed picture of a promoted app (filled in
by the game from the downloaded file), its install button and a close X."""

from scene import comp, obj
import ui_kit as k

# The menu advert's picture: 600 x 372, landscape.
PICTURE_SIZE = (600, 372)


def picture_height(width):
    """The height a picture shown `width` wide keeps the menu advert's shape at."""
    return round(width * PICTURE_SIZE[1] / PICTURE_SIZE[0])


def framed_picture(name, rt, calls=()):
    """A dark well holding the picture; the picture itself takes touches when calls are given."""
    picture = obj("Picture", comps=[k.stretch(6, 6, 6, 6), k.image("white", k.WHITE, aspect=True, raycast=bool(calls)),
                                    *([comp("Button", onClick=list(calls))] if calls else [])])
    return obj(name, comps=[rt, k.image("panel", k.INK, sliced=True)], children=[picture])


def install_button(rt, calls, *, name="Install", size=30):
    return k.button(name, rt, "INSTALL", k.GREEN, calls, icon="arrow_down", size=size)


def close_x(calls, *, name="Close"):
    """The round X at a card's top-right corner."""
    return k.icon_button(name, k.rect((1, 1), pivot=(0.5, 0.5), pos=(-14, -14), size=(64, 64)), "close", k.RED, calls)
