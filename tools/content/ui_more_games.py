"""The main menu's more-games corner (the icon of one promoted app) and the carousel it opens:
one item per app with its picture and install button, arrows at the sides, a page mark per app
under it and a close X."""

from scene import comp, obj
import ui_kit as k
import ui_promo

NAME = "MiniMoreGames"
DOTS = 6  # page marks: the most apps a list shows at once
ITEM_SIZE = (520, 400)
ITEM_SPACING = 560
VIEW_SIZE = (600, 410)


def _corner(root):
    """The icon's tile at the menu's left edge, hidden until a promoted app has an icon."""
    icon = obj("Icon", active=False, comps=[
        k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(132, 132)),
        k.image("white", k.WHITE, aspect=True, raycast=True),
        comp("Button", onClick=[k.call(root, "SliderMenuAdHandler", "OnIconClick")]),
    ])
    return obj("Corner", active=False, comps=[
        k.rect((0, 0.5), pivot=(0, 0.5), pos=(36, 30), size=(160, 200)),
        k.image("panel", k.CARD, sliced=True),
    ], children=[
        icon,
        k.label("Caption", "NEW GAME", 22, k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 12), size=(150, 34)),
                color=k.GOLD, bold=True),
    ])


def _item(root):
    """The template the carousel copies once per app; a copy's button calls the copy itself."""
    path = root + "/Carousel/ItemTemplate"
    w, _ = ITEM_SIZE
    return obj("ItemTemplate", active=False, comps=[
        k.rect((0.5, 0.5), pivot=(0.5, 0.5), size=ITEM_SIZE),
        comp("SliderView_Item_vantry"),
    ], children=[
        ui_promo.framed_picture("Frame", k.rect((0.5, 1), pivot=(0.5, 1), size=(w, ui_promo.picture_height(w) + 12))),
        ui_promo.install_button(k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 6), size=(260, 70)),
                                [k.call(path, "SliderView_Item_vantry", "DownloadNow")]),
    ])


def _carousel(root):
    path = root + "/Carousel"
    view = path + "/Card/View"

    def arrow(name, sprite, x, direction):
        return k.icon_button(name, k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(x, 10), size=(76, 96)), sprite, k.BLUE,
                             [k.call(path, "SliderView_Vantry", "Arrow", direction)])
    dots = obj("Dots", comps=[k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(DOTS * 34, 24))], children=[
        obj("Dot%d" % i, active=False, comps=[k.rect((0, 0.5), pivot=(0.5, 0.5), pos=(17 + 34 * i, 0), size=(20, 20)),
                                               k.image("ring", k.GOLD)])
        for i in range(DOTS)])
    w, h = VIEW_SIZE
    card = k.card("Card", (w + 220, h + 160), [
        k.header("MORE GAMES", y=-22, size=36),
        obj("View", comps=[k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 10), size=VIEW_SIZE), comp("RectMask2D")],
            children=[obj("Content", comps=[k.rect((0.5, 0.5), pivot=(0.5, 0.5), size=(0, 0))])]),
        arrow("Left", "arrow_left", -(w / 2 + 60), "Left"),
        arrow("Right", "arrow_right", w / 2 + 60, "Right"),
        dots,
        ui_promo.close_x([k.call(root, "SliderMenuAdHandler", "OnSliderAdClose")]),
    ])
    carousel = k.modal("Carousel", [card, _item(root)], comps=[
        comp("SliderView_Vantry", Content=view + "/Content", ScrollView=view, itemTemplate=path + "/ItemTemplate",
             itemSpacing=ITEM_SPACING, CheckedImage="circle", UnCheckedImage="ring")])
    return carousel, [path + "/Card/Dots/Dot%d" % i for i in range(DOTS)]


def build(page):
    """The corner and the carousel, under the main menu page at `page`."""
    root = page + "/" + NAME
    carousel, dots = _carousel(root)
    return obj(NAME, comps=[k.stretch(), comp("SliderMenuAdHandler", SliderMenuAd=root + "/Carousel",
                                              SliderMenuAdIcon=root + "/Corner/Icon", Dots=dots)],
               children=[_corner(root), carousel])
