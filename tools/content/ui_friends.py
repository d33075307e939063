"""The friends page, opened from the settings page's about tab: the sign-in and request buttons,
the select-all toggle, a scrolling list with one row per friend (picture, name, check box and the
receive and send buttons) and the ask and close buttons. The code writes the rows from a template.
"""

from scene import comp, obj
import ui_kit as k

PAGE = "Canvas/FriendsPage"
CARD = PAGE + "/Card"
VIEW = CARD + "/ScrollView"
TEMPLATE = PAGE + "/ItemTemplate"
PATHS = {"page": PAGE, "close": CARD + "/Close", "login": CARD + "/LoginButton", "request": CARD + "/RequestButton",
         "select_all": CARD + "/SelectAll/Box", "ask": CARD + "/AskSelected", "content": VIEW + "/Content",
         "template": TEMPLATE}
ROW_HEIGHT = 96
VIEW_SIZE = (580, 312)


def _page(method):
    return k.call(PAGE, "FacebookRequestFriendsHandler", method)


def _template():
    """A friend's row; a copy's buttons call the copy itself."""
    def small(name, caption, x, color, calls, interactable):
        return k.button(name, k.rect((1, 0.5), pivot=(1, 0.5), pos=(x, 0), size=(130, 56)), caption, color, calls,
                        size=18, interactable=interactable)
    return obj("ItemTemplate", active=False, comps=[
        k.rect((0.5, 1), pivot=(0.5, 1), size=(VIEW_SIZE[0] - 20, ROW_HEIGHT - 8)),
        k.image("panel", k.WELL, sliced=True),
        comp("UserItem", Name=TEMPLATE + "/Name", ProfilePicture=TEMPLATE + "/ProfilePicture",
             checkBox=TEMPLATE + "/Box", ReceiveButton=TEMPLATE + "/ReceiveButton",
             SendButton=TEMPLATE + "/SendButton"),
    ], children=[
        k.check_box(TEMPLATE + "/Box", k.rect((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(46, 46))),
        # The placeholder until the friend's own picture arrives.
        k.picture("ProfilePicture", "target", k.rect((0, 0.5), pivot=(0, 0.5), pos=(72, 0), size=(68, 68)),
                  aspect=False),
        k.label("Name", "", 22, k.stretch(left=152, right=292), align="MiddleLeft", translate=False),
        small("ReceiveButton", "RECEIVE", -150, k.GREEN, [k.call(TEMPLATE, "UserItem", "Receive"), k.click_sound()], False),
        small("SendButton", "SEND", -12, k.BLUE, [k.call(TEMPLATE, "UserItem", "Send"), k.click_sound()], False),
    ])


def _list():
    w, h = VIEW_SIZE
    return obj("ScrollView", comps=[
        k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -206), size=VIEW_SIZE),
        k.image("panel", k.INK, sliced=True, raycast=True, alpha=0.5),
        comp("RectMask2D"),
        comp("ScrollRect", content=VIEW + "/Content", horizontal=False, vertical=True, movementType="Clamped"),
    ], children=[obj("Content", comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -10), size=(w, 0))])])


def build():
    card = k.card("Card", (640, 680), [
        k.header("FRIENDS", y=-22, size=36, color=k.GOLD),
        k.button("LoginButton", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -84), size=(320, 60)), "LOG IN", k.BLUE,
                 [_page("LoginButton"), k.click_sound()], size=22),
        k.button("RequestButton", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -84), size=(320, 60)), "INVITE FRIENDS",
                 k.BLUE, [_page("SendGameRequestToFriends"), k.click_sound()], size=22, active=False),
        obj("SelectAll", comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -152), size=(560, 50))], children=[
            k.check_box(CARD + "/SelectAll/Box", k.rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(46, 46)),
                       interactable=False),
            k.label("Caption", "SELECT ALL", 20, k.rect((0, 0.5), pivot=(0, 0.5), pos=(68, 0), size=(300, 46)),
                    align="MiddleLeft", color=k.MUTED),
        ]),
        _list(),
        k.button("AskSelected", k.rect((0.5, 0), pivot=(1, 0), pos=(-12, 30), size=(270, 66)), "ASK SELECTED",
                 k.ORANGE, [_page("AskSelected"), k.click_sound()], size=22, interactable=False),
        k.button("Close", k.rect((0.5, 0), pivot=(0, 0), pos=(12, 30), size=(270, 66)), "CLOSE", k.GREY,
                 [k.call(PAGE, "GameObject", "SetActive", False), k.click_sound()], icon="close", size=22),
    ])
    return k.modal("FriendsPage", [card, _template()], order=k.PAGE_ORDER + 1, comps=[
        comp("FacebookRequestFriendsHandler", m_FacebookLoginButton=PATHS["login"],
             m_FacebookRequestButton=PATHS["request"], SelectAll=PATHS["select_all"], AskSelectedButton=PATHS["ask"]),
        comp("FacebookFriendsHandler", ScrollView=VIEW, Content=PATHS["content"], itemTemplate=TEMPLATE,
             itemHeight=ROW_HEIGHT),
    ])
