"""The exit page: leaving from the main menu shows a promoted game's picture with leave, stay
and install buttons when the start-up fetched one; the plain question asks otherwise."""

from scene import comp
import ui_kit as k
import ui_promo

NAME = "ExitPage"


def build(page, question):
    """The page under the main menu at `page`; `question` is the plain question's path."""
    path = page + "/" + NAME

    def exit_call(method):
        return k.call(path, "ExitGamePage", method)
    w, h = 560, ui_promo.picture_height(560)
    card = k.card("Card", (w + 80, h + 290), [
        k.header("LEAVE THE RANGE?", y=-26, size=36),
        k.body("Before you go, try this one.", y=-80, height=34),
        ui_promo.framed_picture("Frame", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -122), size=(w + 12, h + 12)),
                                [exit_call("openExitgameURL")]),
        k.button("Leave", k.rect((0, 0), pivot=(0, 0), pos=(36, 28), size=(170, 70)), "LEAVE", k.RED,
                 [exit_call("onExitPage")], size=24),
        ui_promo.install_button(k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(220, 70)),
                                [exit_call("openExitgameURL")], size=26),
        k.button("Stay", k.rect((1, 0), pivot=(1, 0), pos=(-36, 28), size=(170, 70)), "STAY", k.GREY,
                 [exit_call("cancleQuit")], size=24),
        ui_promo.close_x([exit_call("cancleQuit")]),
    ])
    return k.modal(NAME, [card], comps=[
        comp("ExitGamePage", exitTexture=path + "/Card/Frame/Picture", question=question)])
