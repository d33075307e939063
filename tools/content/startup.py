"""The start-up scenes: "SampleScene", where the game starts and the persistent service object
runs the start-up chain, and "BaseScene", between the start-up and the game's own scenes.

Both show the same splash (the game's name over the loading backdrop), so the hand-over from
one to the next and on to the interface's loading panel shows no seam.
"""

import screens
import ui_kit as k
import ui_promo
from scene import comp, obj

# The services server of a shipped build: none, so it runs on the packaged documents; the
# game's --services option points it at one.
SERVICES_ADDRESS = ""
# The shipped social network does nothing; a development build signs in against the services
# server's fixture profile.
SOCIAL_DEVELOPMENT_SIGN_IN = False


# The daily reminders the bridge schedules when the game goes to the background.
REMINDER_TEXTS = [
    "Your rifle is zeroed and waiting. One more range?",
    "New targets are up on the range. Come and take the shot!",
    "Steady breath, steady aim: your next three stars are out there.",
    "The wind has dropped. Perfect shooting weather!",
    "Your coins are piling up. Time for a new gun?",
]


def service_object(*, runs_startup):
    """The persistent "PluginManager" object with the service layer's components. The copy in
    the interface scene (for starts straight into a scene) removes itself when the start-up's
    copy is alive."""
    return obj("PluginManager", comps=[
        # First, so a copy that removes itself does so before the others wake.
        comp("PluginManager", runsStartup=runs_startup, servicesAddress=SERVICES_ADDRESS,
             NextScene="UIScene"),
        comp("ServerDataHandler"),
        comp("GameDataHandler"),
        comp("InternetHandler", timeOut=3.0, probeUrl="/ping"),
        comp("MainThread"),
        # The cross-promotion's pictures: the menu advert's during the start-up, the more-games set.
        comp("VantryAdHandler_Vantry"),
        # The translation table and the player's language, for every scene after this one.
        comp("TextReader"),
        comp("LanguageHandler"),
        # The phone's own interface: dialogs, toasts, sharing, reminders and the back key.
        comp("StackManager"),
        comp("VantryLibHandler_Vantry", StackManager="PluginManager"),
        # Turns the native layer's rewarded-video answers into the game's effects.
        comp("BridgeManager_Vantry"),
        comp("LocalNotificationHandler_Vantry", notificationTexts=REMINDER_TEXTS),
        comp("PushNotificationHandler_Vantry"),
        # Analytics: the fan-out, its four SDKs and the install counter (its server empty: the
        # services server). The attribution key is the build's secret, set where it is built.
        comp("AnalyticsHandler_Vantry"),
        comp("GeneralAnalyticsHandler_Vantry"),
        comp("EngineAnalyticsHandler_Vantry"),
        comp("AttributionHandler", AttributionDevKey=""),
        comp("TrackInstallsHandler"),
        # Sign-in: the player's own (guest or social) and the game services'.
        comp("LoginHandler"),
        comp("FacebookHandler_Vantry", developmentSignIn=SOCIAL_DEVELOPMENT_SIGN_IN),
        comp("GameServicesHandler"),
    ])


def _splash():
    return obj("Splash", comps=[
        k.stretch(),
        comp("Canvas", sortingOrder=k.PAGE_ORDER),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1280, 800],
             screenMatchMode="MatchWidthOrHeight", matchWidthOrHeight=0.5),
    ], children=[
        k.screen_background(color="#101a2a"),
        k.label("Title", "STEADY AIM", 72, k.rect(size=(900, 110), pos=(0, 40)), bold=True, translate=False),
        k.label("Subtitle", "Loading...", 26, k.rect(size=(600, 40), pos=(0, -40)), color=k.MUTED),
    ])


def sample_scene():
    return {"objects": [screens.camera(), _splash(), service_object(runs_startup=True)]}


def _menu_ad():
    """The maker's menu advert: a promoted app's picture over the splash, with install and close."""
    handler = "MenuAd"

    def ad(method):
        return k.call(handler, "MenuAdHandler_Vantry", method)
    w, h = ui_promo.PICTURE_SIZE
    card = k.card("Card", (w + 60, h + 210), [
        k.header("TRY OUR OTHER GAME", y=-26, size=34),
        ui_promo.framed_picture("Frame", k.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -88), size=(w + 12, h + 12)),
                                [ad("OnAdClick")]),
        ui_promo.install_button(k.rect((0.5, 0), pivot=(0.5, 0), pos=(110, 26), size=(280, 76)), [ad("OnAdClick")]),
        k.button("NoThanks", k.rect((0.5, 0), pivot=(0.5, 0), pos=(-170, 26), size=(200, 76)), "NO THANKS", k.GREY,
                 [ad("Close")], size=24),
        ui_promo.close_x([ad("Close")]),
    ])
    panel = obj("Panel", active=False, comps=[
        k.stretch(),
        comp("Canvas", sortingOrder=k.PAGE_ORDER + 1),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1280, 800],
             screenMatchMode="MatchWidthOrHeight", matchWidthOrHeight=0.5),
        k.backdrop(0.8),
    ], children=[card])
    return obj(handler, comps=[comp("MenuAdHandler_Vantry", MenuAd=handler + "/Panel",
                                    menuAd=handler + "/Panel/Card/Frame/Picture")], children=[panel])


def base_scene():
    return {"objects": [screens.camera(), _splash(), _menu_ad()]}


SCENES = {"SampleScene": sample_scene, "BaseScene": base_scene}
