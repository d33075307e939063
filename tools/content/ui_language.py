"""The language page: a button per language of the translation table, each named in its own
language, the current one ringed."""

from scene import comp, obj
import localize
import ui_kit as k

PAGE = "Canvas/LanguagePage"
BOARD = PAGE + "/Card/Board"
PATHS = {"page": PAGE, "board": BOARD, "close": PAGE + "/Card/Close"}

# Each language as its speakers write it, by the table's upper-cased header name.
OWN_NAMES = {"ENGLISH": "English", "SPANISH": "Español", "FRENCH": "Français", "GERMAN": "Deutsch",
             "PORTUGUESE": "Português", "RUSSIAN": "Русский"}
COLUMNS = 2
BUTTON = (250, 64)
GAP = 18


def _buttons(languages):
    out = []
    rows = (len(languages) + COLUMNS - 1) // COLUMNS
    for i, name in enumerate(languages):
        col, row = i % COLUMNS, i // COLUMNS
        x = (col - (COLUMNS - 1) / 2) * (BUTTON[0] + GAP)
        y = ((rows - 1) / 2 - row) * (BUTTON[1] + GAP)
        b = k.button("Language%d" % i, k.rect(pos=(x, y), size=BUTTON), None, k.BLUE,
                     [k.call(PAGE, "LanguageSelection", "OnLanguageSelect", i)],
                     children=[k.label("Label", OWN_NAMES.get(name, name.title()), 28, k.stretch(bottom=2),
                                       bold=True, wrap=False, translate=False)])
        out.append(b)
    return out, rows


def build():
    languages, _ = localize.read_table()
    buttons, rows = _buttons(languages)
    board_height = rows * (BUTTON[1] + GAP)
    card = k.card("Card", (620, board_height + 220), [
        k.header("LANGUAGE", y=-30, size=38, color=k.GOLD),
        obj("Board", comps=[k.rect(pos=(0, 8), size=(COLUMNS * (BUTTON[0] + GAP), board_height))],
            children=buttons),
        k.button("Close", k.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(240, 66)), "CLOSE", k.GREY,
                 [k.call(PAGE, "LanguageSelection", "OnCloseClick")], icon="close", size=26),
    ])
    # Over the settings page it is opened from.
    return k.modal("LanguagePage", [k.with_comps(card, k.grow_in())], order=k.PAGE_ORDER + 1,
                   comps=[comp("LanguageSelection", Board=BOARD, normaltx="button", hilighttx="button_chosen")])
