"""The settings page: an options tab with the player's own settings (aim, hands, the bullet camera,
the window, sound and graphics quality) and an about tab with the game's name, version and
credits, the way to the friends page, its share popup and its rate dialog; and the menu's reward
and rate popups.

Every control only writes its preference key; the game reads them. Labels sit in boxes about
half as wide again as their English text, and may wrap onto a second line, for the longer
languages.
"""

import os
import re

from scene import comp, obj
import ui_friends
import ui_kit as k
import ui_language

PAGE = "Canvas/SettingsPage"
OPTIONS = PAGE + "/OptionsPage"
ABOUT = PAGE + "/AboutPage"
TABS = PAGE + "/Tabs"
SHARE_POP = PAGE + "/SharePop"
RATE_DIALOG = PAGE + "/RateDialog"
REWARD_POP = "Canvas/RewardPop"
RATE_POP = "Canvas/RatePop"
PATHS = {
    "page": PAGE,
    "back": PAGE + "/TopBar/Back",
    "share_pop": SHARE_POP,
    "share_close": SHARE_POP + "/Card/Close",
    "rate_dialog": RATE_DIALOG,
    "rate_later": RATE_DIALOG + "/Card/Later",
    "reward_pop": REWARD_POP,
    "reward_close": REWARD_POP + "/Card/Close",
    "rate_pop": RATE_POP,
    "rate_pop_close": RATE_POP + "/Card/Close",
}

CARD_WIDTH, COLUMN_WIDTH, ROW = 1120, 530, 64
LABEL_WIDTH = 290


def _version():
    """The project's version, from the one place the build takes it."""
    cmake = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "CMakeLists.txt")
    return re.search(r"project\(\s*\w+\s+VERSION\s+([0-9.]+)", open(cmake, encoding="utf-8").read()).group(1)


def _pops(method):
    return k.call("Canvas", "PopsManager", method)


def _switch(path, on):
    return k.call(path, "GameObject", "SetActive", on)


def _settings(method):
    return k.call(PAGE, "Settings1", method)


def _row(name, index, caption, control, *, column):
    x = -(COLUMN_WIDTH + 20) / 2 if column == 0 else (COLUMN_WIDTH + 20) / 2
    return obj(name, comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(x, -70 - index * ROW), size=(COLUMN_WIDTH, 56))],
               children=[k.label("Label", caption, 22, k.rect((0, 0.5), pivot=(0, 0.5), pos=(18, 0),
                                                            size=(LABEL_WIDTH, 56)), align="MiddleLeft"), control])


def _on_off(*, on=None, off=None, comps=(), calls=()):
    """A switch: a pill with the on look (green, knob right) or the off look (grey, knob left)."""
    def look(name, color, knob_x, caption, caption_x):
        return obj(name, comps=[k.stretch(), k.image("button", color, sliced=True)], children=[
            k.picture("Knob", "circle", k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(knob_x, 0), size=(38, 38))),
            k.label("Caption", caption, 18, k.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(caption_x, 0), size=(60, 30)),
                    bold=True, wrap=False)])
    # The look a switch starts in is the one the page's first frame puts right.
    on_look = look(on or "On", k.GREEN, 32, "ON", -20)
    off_look = look(off or "Off", k.GREY, -32, "OFF", 20)
    off_look["active"] = False
    return obj("Switch", comps=[k.rect((1, 0.5), pivot=(1, 0.5), pos=(-18, 0), size=(120, 48)),
                                k.image("white", k.WHITE, raycast=True, alpha=0.0),
                                comp("Button", onClick=list(calls) or None), *comps],
               children=[on_look, off_look])


def _setting_switch(name, index, caption, key, default, *, column):
    path = OPTIONS + "/" + name + "/Switch"
    control = _on_off(comps=[comp("SettingSwitch", key=key, defaultValue=default, onLook=path + "/On",
                                        offLook=path + "/Off")], calls=[k.click_sound()])
    return _row(name, index, caption, control, column=column)


def _setting_slider(name, index, caption, key, lo, hi, default, *, scale=1.0, decimals=2, fmt="{}", column):
    path = OPTIONS + "/" + name + "/Slider"
    slider = obj("Slider", comps=[
        k.rect((1, 0.5), pivot=(1, 0.5), pos=(-110, 0), size=(150, 14)),
        k.image("button", k.WELL, sliced=True, raycast=True),
        comp("Slider", minValue=lo, maxValue=hi, value=default, fillRect=path + "/Fill", handleRect=path + "/Handle"),
        comp("SettingSlider", key=key, minValue=lo, maxValue=hi, defaultValue=default,
             valueText=OPTIONS + "/" + name + "/Value", format=fmt, scale=scale, decimals=decimals),
    ], children=[
        obj("Fill", comps=[k.stretch(), k.image("button", k.GOLD, sliced=True)]),
        k.picture("Handle", "circle", k.rect((0, 0.5), pivot=(0.5, 0.5), size=(34, 34))),
    ])
    row = _row(name, index, caption, slider, column=column)
    row["children"][0]["components"][0] = k.rect((0, 0.5), pivot=(0, 0.5), pos=(18, 0), size=(210, 56))
    row["children"].append(k.label("Value", "", 22, k.rect((1, 0.5), pivot=(1, 0.5), pos=(-14, 0), size=(80, 40)),
                                   bold=True, color=k.GOLD, align="MiddleRight", wrap=False))
    return row


def _sound_master(index):
    """The master sound toggle of one run: on and off looks swapped by its own handler."""
    path = OPTIONS + "/Sound/Switch"
    control = _on_off(on="Sound_On", off="Sound_Off",
                      comps=[comp("Sound_Pref", Sound_On=path + "/Sound_On", Sound_Off=path + "/Sound_Off")],
                      calls=[k.call(path, "Sound_Pref", "Btn_SoundClick")])
    return _row("Sound", index, "Sound", control, column=1)


def _quality(index):
    def choice(name, caption, i, method):
        return obj(name + "Box", comps=[k.rect((1, 0.5), pivot=(1, 0.5), pos=(-18 - (2 - i) * 106, 0),
                                               size=(100, 48))], children=[
            k.button(name, k.stretch(), caption, k.BLUE, [_settings(method)], size=18),
            obj(name + "Dis", active=False, comps=[k.stretch(), k.image("button", k.GOLD, sliced=True)], children=[
                k.label("Label", caption, 18, k.stretch(left=6, right=6), bold=True, color=k.INK, wrap=False)]),
        ])
    row = _row("Quality", index, "Graphics", None, column=0)
    row["children"][0]["components"][0] = k.rect((0, 0.5), pivot=(0, 0.5), pos=(18, 0), size=(200, 56))
    row["children"] += [choice("Low", "LOW", 0, "OnLow"), choice("Medium", "MEDIUM", 1, "OnMedium"),
                        choice("High", "HIGH", 2, "OnHigh")]
    return row


def _language(index):
    """Opens the language page; its caption is the current language's own name (the table's text
    for "English" in each language)."""
    control = k.button("Button", k.rect((1, 0.5), pivot=(1, 0.5), pos=(-18, 0), size=(170, 48)), "English", k.BLUE,
                       [k.call(ui_language.PAGE, "GameObject", "SetActive", True), k.click_sound()], size=20)
    return _row("Language", index, "Language", control, column=1)


def _column_header(caption, column):
    x = -(COLUMN_WIDTH + 20) / 2 if column == 0 else (COLUMN_WIDTH + 20) / 2
    return k.label("Header%d" % column, caption, 24, k.rect((0.5, 1), pivot=(0.5, 1), pos=(x, -18),
                                                            size=(COLUMN_WIDTH, 40)), bold=True, color=k.GOLD)


def _options():
    rows = [
        _column_header("CONTROLS", 0),
        _setting_slider("AimSensitivity", 0, "Aim sensitivity", "AimSensitivity", 0.25, 3.0, 1.0, fmt="{}x",
                        column=0),
        _setting_switch("InvertAimY", 1, "Invert vertical aim", "InvertAimY", 0, column=0),
        _setting_switch("LeftHanded", 2, "Left-handed", "LeftHanded", 0, column=0),
        _setting_switch("SkipBulletCamera", 3, "Skip bullet camera", "SkipBulletCamera", 0, column=0),
        _setting_switch("Fullscreen", 4, "Fullscreen", "Fullscreen", 0, column=0),
        _quality(5),
        _column_header("SOUND", 1),
        _sound_master(0),
        _setting_switch("Music", 1, "Music", "MusicBool", 1, column=1),
        _setting_slider("MusicVolume", 2, "Music volume", "MusicVolume", 0.0, 1.0, 1.0, scale=100, decimals=0,
                        fmt="{}%", column=1),
        _setting_switch("Effects", 3, "Sound effects", "SoundBool", 1, column=1),
        _setting_slider("EffectsVolume", 4, "Effects volume", "EffectsVolume", 0.0, 1.0, 1.0, scale=100,
                        decimals=0, fmt="{}%", column=1),
        _language(5),
    ]
    return obj("OptionsPage", comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -178), size=(CARD_WIDTH, 470)),
                                     k.image("panel", k.CARD, sliced=True, raycast=True)], children=rows)


def _about():
    return obj("AboutPage", active=False, comps=[
        k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -178), size=(CARD_WIDTH, 470)),
        k.image("panel", k.CARD, sliced=True, raycast=True)], children=[
        k.picture("Emblem", "target", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(96, 96))),
        k.header("STEADY AIM", y=-134, size=48, height=64, translate=False),
        k.body("Version " + _version(), y=-200, height=34, size=24),
        k.body("A sniper target range. Made with care by the Steady Aim team; every model, picture and sound "
               "is drawn by the game itself.", y=-246, height=80, width=760),
        k.button("Friends", k.rect((1, 1), pivot=(1, 1), pos=(-24, -24), size=(230, 64)), "FRIENDS", k.GREEN,
                 [_switch(ui_friends.PAGE, True), k.click_sound()], size=24),
        k.button("Share", k.rect((0.5, 0), pivot=(1, 0), pos=(-12, 36), size=(260, 70)), "SHARE", k.BLUE,
                 [_switch(SHARE_POP, True), k.click_sound()], icon="play", size=26),
        k.button("Rate", k.rect((0.5, 0), pivot=(0, 0), pos=(12, 36), size=(260, 70)), "RATE US", k.ORANGE,
                 [_switch(RATE_DIALOG, True), k.click_sound()], icon="star_lit", size=26),
    ])


def _tab(name, caption, x, method):
    return obj(name, comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(x, 0), size=(260, 60))], children=[
        k.button(name + "Btn", k.stretch(), caption, k.GREY, [_settings(method)], size=24),
        obj(name + "Dis", active=False, comps=[k.stretch(), k.image("button", k.BLUE, sliced=True)], children=[
            k.label("Label", caption, 24, k.stretch(left=10, right=10, bottom=2), bold=True, wrap=False)]),
    ])


def _top_bar():
    back = k.icon_button("Back", k.rect((0, 1), pivot=(0, 1), pos=(20, -18), size=(76, 58)), "arrow_left", k.GREY,
                         [k.click_sound(), k.call("Canvas", "Menu_Handler", "Setting_Out")])
    return obj("TopBar", comps=[k.top_band(94)], children=[
        back, k.label("Title", "SETTINGS", 38, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -16), size=(520, 62)),
                      bold=True, wrap=False)])


def _share_pop():
    card = k.card("Card", (560, 320), [
        k.header("SHARE STEADY AIM", y=-34, size=34),
        k.body("Send the game to a friend.", y=-96, height=40),
        k.button("Facebook", k.rect((0, 0), pivot=(0, 0), pos=(30, 110), size=(240, 66)), "FACEBOOK", k.BLUE,
                 [_pops("ShareBtn")], size=24),
        k.button("Other", k.rect((1, 0), pivot=(1, 0), pos=(-30, 110), size=(240, 66)), "OTHER APPS", k.GREEN,
                 [_pops("sharenormal")], size=24),
        k.button("Close", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(220, 64)), "CLOSE", k.GREY,
                 [_pops("nothanks"), _switch(SHARE_POP, False)], icon="close", size=24),
    ])
    return k.modal("SharePop", [card], order=k.PAGE_ORDER + 1)


def _stars(prefix, count, calls_for, *, comps_for=lambda i: ()):
    """A row of star buttons, each with its lit mark as first child."""
    stars = []
    for i in range(count):
        star = obj(str(i) if prefix is None else "%s%d" % (prefix, i + 1), comps=[
            k.rect((0.5, 1), pivot=(0.5, 0.5), pos=((i - (count - 1) / 2) * 84, -164), size=(72, 72)),
            k.image("star_unlit", k.WHITE, raycast=True), comp("Button", onClick=calls_for(i) or None), *comps_for(i)],
            children=[k.picture("Lit", "star_lit", k.stretch(), active=False, aspect=False)])
        stars.append(star)
    return obj("Stars", comps=[k.stretch()], children=stars)


def rate_card(name, card_path, rate_calls, thanks_calls, later_calls, *, later="Later", later_field=False):
    """The five-star rating card: the stars, the rate and thank-you buttons and the later one."""
    stars = _stars(None, 5, lambda i: [], comps_for=lambda i: [comp("OnClickRate")])
    card = k.card(name, (580, 400), [
        k.header("ENJOYING STEADY AIM?", y=-30, size=32),
        k.body("Tap a star to rate the game.", y=-80, height=36),
        stars,
        k.button("RateButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(-130, 30), size=(230, 66)), "RATE", k.ORANGE,
                 rate_calls, icon="star_lit", size=24, active=False),
        k.button("ThankYouButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(-130, 30), size=(230, 66)), "SEND",
                 k.GREEN, thanks_calls, icon="check", size=24, active=False),
        k.button(later, k.rect((0.5, 0), pivot=(0.5, 0), pos=(130, 30), size=(230, 66)), "LATER", k.GREY,
                 later_calls, icon="close", size=24),
    ])
    fields = dict(Stars=["%s/Stars/%d" % (card_path, i) for i in range(5)], RateButton=card_path + "/RateButton",
                  ThankYouButton=card_path + "/ThankYouButton")
    if later_field:
        fields["LaterButton"] = card_path + "/" + later
    card["components"].append(comp("RatePopUp_Vantry", **fields))
    return card


def _rate_dialog():
    close = _switch(RATE_DIALOG, False)
    card = rate_card("Card", RATE_DIALOG + "/Card", [_pops("Rate_Btn"), close], [_pops("Rate_Btn"), close],
                     [_pops("nothanks"), close])
    return k.modal("RateDialog", [card], order=k.PAGE_ORDER + 1)


def build():
    """The settings page."""
    settings = comp("Settings1", OptionsBtn=TABS + "/Options/OptionsBtn", OptionsDis=TABS + "/Options/OptionsDis",
                    AboutBtn=TABS + "/About/AboutBtn", AboutDis=TABS + "/About/AboutDis", OptionsPage=OPTIONS,
                    AboutPage=ABOUT, Low=OPTIONS + "/Quality/LowBox/Low",
                    Medium=OPTIONS + "/Quality/MediumBox/Medium", High=OPTIONS + "/Quality/HighBox/High",
                    LowDis=OPTIONS + "/Quality/LowBox/LowDis", MediumDis=OPTIONS + "/Quality/MediumBox/MediumDis",
                    HighDis=OPTIONS + "/Quality/HighBox/HighDis")
    tabs = obj("Tabs", comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -102), size=(540, 60))], children=[
        _tab("Options", "OPTIONS", -135, "OnOptionsBtnClicked"), _tab("About", "ABOUT", 135, "OnAboutBtnClicked")])
    return k.page("SettingsPage", [_top_bar(), tabs, _options(), _about(), _share_pop(), _rate_dialog()],
                  comps=[comp("ButtonAnims"), settings])


def reward_pop():
    """A free rifle: claiming it gives the gun and asks for a rating; its close button comes a few
    seconds after it opens."""
    card = k.card("Card", (560, 380), [
        k.header("A GIFT FOR YOU", y=-30, size=34, color=k.GOLD),
        k.picture("Gun", "gun_sniper", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -96), size=(260, 90))),
        k.body("The Marksman rifle is yours.", y=-196, height=40),
        k.button("Claim", k.rect((0, 0), pivot=(0, 0), pos=(30, 30), size=(240, 66)), "CLAIM", k.GREEN,
                 [_pops("Unlockedgunpop")], icon="check", size=24),
        k.button("Video", k.rect((1, 0), pivot=(1, 0), pos=(-30, 30), size=(240, 66)), "WATCH VIDEO", k.ORANGE,
                 [_pops("watchvid")], icon="play", size=22),
        k.icon_button("Close", k.rect((1, 1), pivot=(0.5, 0.5), pos=(-6, -6), size=(60, 56)), "close", k.GREY,
                      [_pops("nothanks"), _switch(REWARD_POP, False)]),
    ])
    card["children"][-1]["active"] = False
    pop = k.modal("RewardPop", [card, obj("Effectz", comps=[comp("ParticleSystem", playOnAwake=False)])],
                  comps=[comp("Rewardbutton", rewardclose=PATHS["reward_close"])], order=k.PAGE_ORDER + 1)
    return pop


def rate_pop():
    """The in-game rating: five stars and the confirm button, which goes on to the level page."""
    stars = _stars("Star", 5, lambda i: [k.call(RATE_POP, "rateScript", "Rate1", i + 1)])
    card = k.card("Card", (580, 380), [
        k.header("RATE STEADY AIM", y=-30, size=32),
        k.body("How do you like the range?", y=-80, height=36),
        stars,
        k.button("RateButton", k.rect((0.5, 0), pivot=(0.5, 0), pos=(-130, 30), size=(230, 66)), "RATE", k.ORANGE,
                 [k.call(RATE_POP, "rateScript", "Ratebtnz"), _pops("Rate_Btn"), _switch(RATE_POP, False)],
                 icon="star_lit", size=24, active=False),
        k.button("Close", k.rect((0.5, 0), pivot=(0.5, 0), pos=(130, 30), size=(230, 66)), "NOT NOW", k.GREY,
                 [_pops("nothanks"), _switch(RATE_POP, False)], icon="close", size=24),
    ])
    # The stars' lit marks are their own children here; rateScript shows the star objects' marks.
    return k.modal("RatePop", [card], order=k.PAGE_ORDER + 1, comps=[
        comp("rateScript", Ratestars=["%s/Card/Stars/Star%d/Lit" % (RATE_POP, i + 1) for i in range(5)],
             ratebtn=RATE_POP + "/Card/RateButton")])


def pops_manager():
    return comp("PopsManager", rewardPop=REWARD_POP, SharePop=SHARE_POP, RatePop=RATE_POP,
                Effectz=REWARD_POP + "/Effectz")
