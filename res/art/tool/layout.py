"""Which pictures exist, where their sources are, and where each one sits on screen.

Positions are pixels in the 527x338 skin, taken from the main window's dialog layout after its
scaling to the 600x337 design. A button is a rectangle blitted over the skin with no
transparency, so the export paints each button's see-through parts with the skin pixels that lie
behind it there; the message dialog's pictures and buttons lie on the dialog's own colour.
"""

SKIN_SOURCE = "skin.svg"
SKIN_FILE = "images/skin.bmp"
SKIN_SIZE = (527, 338)

# The colour behind the title line's characters, the body and the panel: kept exact in the skin's
# colour table so that the title cells and the white label backgrounds meet the skin seamlessly.
SKIN_PINNED = ((2, 77, 246), (207, 233, 254), (255, 255, 255))  # title blue, body, panel

# The title line (x, y, width, height) paints its characters on cells of this blue and leaves the
# rest of its rectangle to the skin, so the skin is that very blue all over the rectangle.
TITLE_LINE = (53, 40, 419, 17)
TITLE_BLUE = (2, 77, 246)

DIALOG_COLOUR = (207, 233, 254)

# Where a button family sits: a skin position (x, y), or None for the message dialog's colour.
PLACES = {
    "SCAN": (19, 64),
    "DOWNLOAD": (325, 64),
    "X": (498, 5),
    "DLINK": (105, 214),
    "ULINK": (132, 285),
    "TESSALYLOGO": (476, 281),
    "OK": (220, 285),
    "CANCEL": (220, 285),
    "YES": None,
    "NO": None,
}

# Families whose faces fill their whole rectangle: OK and CANCEL show both on the main window's
# dark footer and on the light message dialog, so nothing of either background may show in them;
# YES and NO match them.
FULL_FACES = ("OK", "CANCEL", "YES", "NO")

# Button sheets: source, size of one picture, and the pictures stacked in it top to bottom.
BUTTON_SHEETS = (
    ("buttons/actions.svg", (180, 33), ("SCAN_FOCUS", "SCAN_NOTFOCUS", "SCAN_DISABLE",
                                        "DOWNLOAD_FOCUS", "DOWNLOAD_NOTFOCUS", "DOWNLOAD_DISABLE")),
    ("buttons/answers.svg", (92, 24), ("OK_FOCUS", "OK_NOTFOCUS", "CANCEL_FOCUS",
                                       "CANCEL_NOTFOCUS", "YES_FOCUS", "YES_NOTFOCUS",
                                       "NO_FOCUS", "NO_NOTFOCUS")),
    ("buttons/x.svg", (21, 21), ("X_FOCUS", "X_NOTFOCUS")),
    ("buttons/dlink.svg", (313, 43), ("DLINK_FOCUS", "DLINK_NOTFOCUS")),
    ("buttons/ulink.svg", (244, 28), ("ULINK_FOCUS", "ULINK_NOTFOCUS")),
    ("buttons/tessalylogo.svg", (38, 36), ("TESSALYLOGO_FOCUS", "TESSALYLOGO_NOTFOCUS")),
)
BUTTON_DIR = "images/buttons"

MESSAGE_SOURCE = "messages.svg"
MESSAGE_SIZE = (42, 40)
MESSAGE_FILES = ("images/info.bmp", "images/question.bmp", "images/warning.bmp",
                 "images/error.bmp")

ICON_SOURCE = "marks/scrubwell.svg"
ICON_FILE = "icons/scrubwell.ico"
ICON_SIZE = (48, 48)


def family(name):
    return name.rsplit("_", 1)[0]


def button_files():
    """(name, size) of every button picture, in sheet order."""
    return [(name, size) for _, size, names in BUTTON_SHEETS for name in names]
