"""The login scene, "LoginScene", between the start-up and the interface until the player has
signed in with the social network: continue as a guest or sign in, once the privacy policy and
the user agreement are ticked (their links open the maker's pages), and the language page."""

import screens
import ui_kit as k
import ui_language
from scene import comp, obj

CANVAS = "Canvas"
CARD = CANVAS + "/Card"
PATHS = {"guest": CARD + "/Guest", "social": CARD + "/Social", "privacy": CARD + "/Privacy/Box",
         "agreement": CARD + "/Agreement/Box", "language": CANVAS + "/Language", "loading": CANVAS + "/Loading"}

# The maker's pages: per-build settings.
PRIVACY_POLICY_URL = "https://steadyaim.example/privacy"
USER_AGREEMENT_URL = "https://steadyaim.example/terms"


def _calls(method):
    return [k.call(CANVAS, "LoginSceneCalls", method)]


def _agreement(name, caption, link, method, y):
    """A tick box, its sentence and the link to the page it agrees to."""
    box_path = CARD + "/" + name + "/Box"
    box = k.check_box(box_path, k.rect((0, 0.5), pivot=(0, 0.5), size=(46, 46)))
    return obj(name, comps=[k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(520, 50))], children=[
        box,
        k.label("Caption", caption, 20, k.rect((0, 0.5), pivot=(0, 0.5), pos=(58, 0), size=(200, 46)),
                align="MiddleLeft", color=k.MUTED),
        k.button("Link", k.rect((1, 0.5), pivot=(1, 0.5), size=(250, 46)), link, k.BLUE, _calls(method), size=20),
    ])


def _card():
    return k.card("Card", (600, 470), [
        k.header("WELCOME TO THE RANGE", y=-30, size=34, color=k.GOLD),
        k.body("Sign in to keep your progress, or play as a guest.", y=-86, height=50),
        k.button("Social", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -150), size=(420, 76)), "SIGN IN", k.BLUE,
                 _calls("Facebook"), icon="star_lit", size=30),
        k.button("Guest", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -240), size=(420, 76)), "PLAY AS GUEST", k.GREEN,
                 _calls("Guest"), icon="play", size=30),
        _agreement("Privacy", "I agree to the", "PRIVACY POLICY", "PrivacyPolicy", -338),
        _agreement("Agreement", "I agree to the", "USER AGREEMENT", "UserAgreements", -396),
    ])


def _loading():
    return k.modal("Loading", [k.label("Caption", "Loading...", 34, k.rect(size=(600, 60)), bold=True)],
                   alpha=0.9, order=k.LOADING_ORDER)


def build():
    canvas = obj(CANVAS, comps=[
        k.stretch(),
        comp("Canvas", sortingOrder=k.PAGE_ORDER),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1280, 800],
             screenMatchMode="MatchWidthOrHeight", matchWidthOrHeight=0.5),
        comp("LoginSceneCalls", Loading=PATHS["loading"], privacyPolicyCheckbox=PATHS["privacy"],
             userAgreementCheckbox=PATHS["agreement"], LanguageSelection=ui_language.PATHS["page"],
             privacyPolicyUrl=PRIVACY_POLICY_URL, userAgreementUrl=USER_AGREEMENT_URL),
    ], children=[
        k.screen_background(color="#101a2a"),
        k.label("Title", "STEADY AIM", 64, k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(800, 90)),
                bold=True, translate=False),
        _card(),
        k.button("Language", k.rect((1, 1), pivot=(1, 1), pos=(-20, -18), size=(220, 58)), "LANGUAGE", k.GREY,
                 _calls("OnLanguageSelectionClick"), size=22),
        ui_language.build(),
        _loading(),
    ])
    return {"objects": [screens.camera(), canvas]}


SCENES = {"LoginScene": build}
