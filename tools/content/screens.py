"""The small scenes the game loads by name besides the interface and the themes.

"Loading" holds the loading screen while the interface moves between pages after a popup;
"LevelFail" is where a finishing shot that struck the scenery lands, and it ends the level
in the level-fail panel. Both draw nothing of their own but a dark backdrop: the kept
interface shows over them.
"""

from scene import comp, obj, rgba

# The loading panel's own colour, so nothing flashes between the two.
BACKDROP = rgba("#101a2a")


def camera():
    return obj("Camera", tag="MainCamera", comps=[
        comp("Camera", clearFlags="SolidColor", backgroundColor=BACKDROP),
        comp("AudioListener"),
    ])


def loading():
    return {"objects": [camera(), obj("LoadingScreen", comps=[comp("LoadingScreen")])]}


def level_fail():
    return {"objects": [camera(), obj("LevelFail", comps=[comp("LevelFailScreen")])]}


SCENES = {"Loading": loading, "LevelFail": level_fail}
