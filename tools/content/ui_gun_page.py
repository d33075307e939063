"""The gun page: tabs for the two lists (rifles, shotguns), the current gun large between arrows
with its name, the one button that buys it or chooses it, a button per gun along the bottom, the
3D stand behind the showcase and the page that celebrates a new gun.

The lists are the rig's own (rig_guns.SNIPERS, rig_guns.SHOTGUNS): the gun at index i of list
0 or 1 here is the one the level's rig hands the player.
"""

from scene import comp, obj
import gun_stand
import rig_guns
import ui_kit as k
import ui_menus

PAGE = ui_menus.PATHS["gun"]
CONGRATS = PAGE + "/Congrats"
LISTS = [("Rifles", rig_guns.SNIPERS), ("Shotguns", rig_guns.SHOTGUNS)]
PATHS = {
    "back": PAGE + "/TopBar/Back",
    "congrats": CONGRATS,
    "congrats_close": CONGRATS + "/Card/Close",
    "reward_name": CONGRATS + "/Card/GunName",
    "slot": PAGE + "/Showcase/Slot",
}

# A won level pays 2000 whatever its stars (bonus rounds pay their stars times the level's
# cash, 150 to 400), so prices count in wins: the first win buys the first rifle, the three
# rifles together take ten of the countryside's thirteen; the shotguns are the cheaper way to
# change the feel. The pump is every player's first gun.
PRICES = {"Hunter": 2000, "Marksman": 6000, "Longshot": 12000, "Pump": 0, "Double": 3000, "Pistol": 5000}
# Pictures from the sprites there are: the scoped rifles share one, the long shotguns another.
PICTURES = {"Hunter": "gun_sniper", "Marksman": "gun_sniper", "Longshot": "gun_sniper", "Pump": "gun_rifle",
            "Double": "gun_rifle", "Pistol": "gun_pistol"}

# The page's column: (top, height) of each row below the column's top, which sits COLUMN_TOP
# above the screen's centre, under the top bar; 594 tall, it fits the 759 units of 1920x1080.
COLUMN_TOP = 256
WIDTH = 660
TABS, SHOWCASE, ACTION, FOOTER = (0, 60), (52, 274), (340, 76), (444, 150)
# The showcase sits back behind the gun in a muted blue, the blue tabs above it in front.
STAGE = k.greyed(k.BLUE)


def _row(name, place, *, width=WIDTH, children=()):
    top, height = place
    return obj(name, comps=[k.rect((0.5, 0.5), pivot=(0.5, 1), pos=(0, COLUMN_TOP - top),
                                                  size=(width, height))], children=children)


def _guns(method, argument=None):
    return k.call(PAGE, "GunSelection", method, argument)


def _tabs():
    # The page opens on the shotguns, so their tab starts switched off, the open one.
    return _row("Tabs", TABS, width=WIDTH - 40, children=[
        k.tab(name, k.rect((0, 0.5), pivot=(0, 0.5), pos=(i * 228, 0), size=(220, 60)), name.upper(),
              interactable=name != "Shotguns", size=24)
        for i, (name, _) in enumerate(LISTS)
    ])


def _showcase():
    return _row("Showcase", SHOWCASE, children=[
        k.pill("Stage", k.stretch(), color=STAGE, alpha=1.0, comps=[k.grow_in()], children=[
            k.picture("Glow", "glow", k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 20), size=(520, 240)), k.WHITE,
                      aspect=False, alpha=0.18),
        ]),
        # The gun's silhouette as a badge in the corner; the slot shows the model itself.
        k.picture("Picture", PICTURES["Pump"], k.rect((0, 0), pivot=(0, 0), pos=(22, 14), size=(96, 40)), alpha=0.55),
        obj("Slot", comps=[k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 24), size=(460, 200)),
                           comp("CameraSlot", raycastTarget=False)]),
        k.label("Name", "Pump", 34, k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 12), size=(440, 46)), bold=True,
                translate=False),
        k.icon_button("Left", k.rect((0, 0.5), pivot=(0, 0.5), pos=(12, 10), size=(68, 100)), "arrow_left",
                      "#2b3c57", [_guns("OnClickLeft")]),
        k.icon_button("Right", k.rect((1, 0.5), pivot=(1, 0.5), pos=(-12, 10), size=(68, 100)), "arrow_right",
                      "#2b3c57", [_guns("OnclickRight")]),
    ])


def _buy():
    price = obj("Price", comps=[k.rect((1, 0.5), pivot=(1, 0.5), pos=(-22, 2), size=(176, 52))], children=[
        k.picture("Coin", "coin", k.rect((0, 0.5), pivot=(0.5, 0.5), pos=(22, 0), size=(40, 40))),
        k.label("Cash", "", 32, k.stretch(left=50), align="MiddleLeft", bold=True, wrap=False),
    ])
    return k.button("Buy", k.rect((0.5, 0.5), pivot=(0.5, 0.5), size=(360, 76)), None, k.GREEN,
                    [_guns("OnclickMAinGunButton")], active=False, children=[
                        k.label("Label", "BUY", 34, k.stretch(left=30, right=190, bottom=2), align="MiddleLeft",
                                bold=True, wrap=False),
                        price,
                    ])


def _owned():
    tag = k.pill("Tag", k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(-158, 0), size=(190, 58)), color=k.WELL, alpha=1.0,
                 children=[
                     k.picture("Icon", "check", k.rect((0, 0.5), pivot=(0.5, 0.5), pos=(34, 1), size=(30, 30)),
                               k.GREEN),
                     k.label("Label", "OWNED", 24, k.stretch(left=56, right=14), align="MiddleLeft", bold=True,
                             color=k.GREEN),
                 ])
    select = k.button("Select", k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(102, 0), size=(300, 76)), "SELECT",
                      k.GREEN, [_guns("OnclickMAinGunButton")], icon="arrow_right", size=32)
    return obj("Owned", comps=[k.stretch()], children=[tag, select])


def _gun_button(i, model):
    name = model["name"]
    # The label is the gun's owned key; the page writes the price into the third child.
    return obj("Gun%d" % i, comps=[
        k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=((i - 1) * 218, 0), size=(204, 150)),
        k.image("button", "#2b3c57", sliced=True, raycast=True),
        comp("Button", onClick=[_guns("OnClickFooterButton", i)]),
        comp("Guninfo", gununlockatwhichtheme=PRICES[name], isavailable=True),
    ], children=[
        k.label("Label", name, 24, k.rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -10), size=(-20, 32)), bold=True,
                translate=False),
        k.picture("Picture", PICTURES[name], k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 6), size=(168, 58))),
        k.label("Price", str(PRICES[name]), 24, k.rect((0, 0), (1, 0), pivot=(0, 0), pos=(82, 12), size=(-94, 32)),
                align="MiddleLeft", bold=True, color=k.GOLD, wrap=False),
        k.picture("Coin", "coin", k.rect((0, 0), pivot=(0.5, 0.5), pos=(64, 28), size=(28, 28))),
    ])


def _lists():
    # Each list's page holds only its gun buttons: the page counts them.
    return _row("Lists", FOOTER, children=[
        obj(name, active=name == "Shotguns", comps=[k.stretch()],
            children=[_gun_button(i, m) for i, m in enumerate(models)])
        for name, models in LISTS
    ])


def _congrats():
    card = k.card("Card", (540, 480), [
        k.header("NEW GUN!", y=-26, size=44, color=k.GOLD, name="Caption"),
        k.picture("Gun", PICTURES["Pump"], k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -104), size=(400, 140))),
        k.label("GunName", "", 38, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -256), size=(460, 52)), bold=True),
        k.body("It is yours for every level from now on.", y=-312, height=34, size=22),
        k.button("Close", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(260, 70)), "GREAT!", k.GREEN,
                 [k.call(CONGRATS, "GameObject", "SetActive", False)], icon="check"),
    ])
    k.with_comps(card, k.grow_in())
    # Above the page and its wallet, which it was bought with.
    return k.modal("Congrats", [card, k.ribbon()], alpha=0.8, order=k.PAGE_ORDER + 1)


def _buttons(list_name, models):
    return ["%s/Lists/%s/Gun%d" % (PAGE, list_name, i) for i in range(len(models))]


def build():
    """The gun page and the path of its wallet's text."""
    bar, wallet = k.top_bar(PAGE, "ARMOURY", [k.call("Canvas", "Menu_Handler", "Btn_SetHomeClick")])
    stand, rifles, shotguns = gun_stand.build(PAGE, PATHS["slot"])
    action = _row("Action", ACTION, children=[_buy(), _owned()])
    selection = comp(
        "GunSelection",
        gunbutttons=_buttons(*LISTS[0]),
        shotgunbuttons=_buttons(*LISTS[1]),
        sniperModels=rifles,
        pistolModel=shotguns,
        gunpages=["%s/Lists/%s" % (PAGE, name) for name, _ in LISTS],
        gunselect=["%s/Tabs/%s" % (PAGE, name) for name, _ in LISTS],
        currentgunsprite=PAGE + "/Showcase/Picture",
        currentguntext=PAGE + "/Showcase/Name",
        leftarrow=PAGE + "/Showcase/Left",
        rightarrow=PAGE + "/Showcase/Right",
        buybutton=PAGE + "/Action/Buy",
        maingunacashparent=PAGE + "/Action/Buy/Price",
        mainguncash=PAGE + "/Action/Buy/Price/Cash",
        available=PAGE + "/Action/Owned",
        mainguncentre=PAGE + "/Action/Owned/Select",
        congrats=CONGRATS,
        gunimageinrewards=CONGRATS + "/Card/Gun",
        ribbon=CONGRATS + "/Ribbon",
    )
    children = [bar, _tabs(), _showcase(), action, _lists(), stand, _congrats()]
    return k.page("GunPage", children, comps=[selection]), wallet
