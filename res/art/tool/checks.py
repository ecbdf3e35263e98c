"""The properties every exported picture must have; `res/export --check` runs them."""
import os

from . import bmp, layout, palette

# How far a button's corner pixel may stray from the skin pixel behind it and still blend in.
CORNER_TOLERANCE = 48


class Report:
    def __init__(self):
        self.failures = []

    def expect(self, condition, where, message):
        if not condition:
            self.failures.append("%s: %s" % (where, message))
        return condition


def _load(report, root, relative, reader):
    path = os.path.join(root, relative)
    if not report.expect(os.path.isfile(path), relative, "missing"):
        return None
    try:
        return reader(path, relative)
    except ValueError as error:
        report.failures.append(str(error))
        return None


def _table(report, where, image):
    bad = sorted(set(image.palette) & set(palette.STANDARD_GREYS))
    report.expect(not bad, where, "colour table holds standard grey(s) %s, which "
                  "LR_LOADMAP3DCOLORS would replace" % bad)


def _size(report, where, image, size, depths):
    report.expect((image.width, image.height) == size, where, "is %dx%d, expected %dx%d"
                  % (image.width, image.height, *size))
    report.expect(image.depth in depths, where, "has %d bits per pixel, expected %s"
                  % (image.depth, " or ".join(map(str, depths))))


def _skin(report, root):
    skin = _load(report, root, layout.SKIN_FILE, bmp.read)
    if skin is None:
        return None
    _size(report, layout.SKIN_FILE, skin, layout.SKIN_SIZE, (8,))
    _table(report, layout.SKIN_FILE, skin)
    magenta = sum(row.count(palette.MAGENTA) for row in skin.rows)
    report.expect(magenta == 0, layout.SKIN_FILE, "%d magenta pixel(s) would cut holes in the "
                  "window's region" % magenta)
    x, y, w, h = layout.TITLE_LINE
    off = sum(p != layout.TITLE_BLUE for row in skin.rows[y:y + h] for p in row[x:x + w])
    report.expect(off == 0, layout.SKIN_FILE, "%d pixel(s) behind the title line differ from the "
                  "blue of its character cells %s" % (off, layout.TITLE_BLUE))
    return skin


def _corners(image):
    w, h = image.width - 1, image.height - 1
    return ((0, 0), (w, 0), (0, h), (w, h))


def _buttons(report, root, skin):
    for name, size in layout.button_files():
        where = "%s/%s.bmp" % (layout.BUTTON_DIR, name)
        image = _load(report, root, where, bmp.read)
        if image is None:
            continue
        _size(report, where, image, size, (4, 8))
        _table(report, where, image)
        place = layout.PLACES[layout.family(name)]
        if place is None or skin is None or layout.family(name) in layout.FULL_FACES:
            continue
        for x, y in _corners(image):
            mine, behind = image.rows[y][x], skin.rows[place[1] + y][place[0] + x]
            report.expect(max(abs(a - b) for a, b in zip(mine, behind)) <= CORNER_TOLERANCE,
                          where, "corner (%d,%d) %s does not blend with the skin's %s behind it"
                          % (x, y, mine, behind))


def _messages(report, root):
    for where in layout.MESSAGE_FILES:
        image = _load(report, root, where, bmp.read)
        if image is None:
            continue
        _size(report, where, image, layout.MESSAGE_SIZE, (24,))
        for x, y in _corners(image):
            report.expect(image.rows[y][x] == layout.DIALOG_COLOUR, where,
                          "corner (%d,%d) is %s, not the dialog's colour" % (x, y, image.rows[y][x]))


def _icon(report, root):
    icon = _load(report, root, layout.ICON_FILE, bmp.read_icon)
    if icon is None:
        return
    report.expect(icon.count == 1, layout.ICON_FILE, "holds %d images, expected 1" % icon.count)
    report.expect((icon.width, icon.height) == layout.ICON_SIZE, layout.ICON_FILE,
                  "is %dx%d, expected %dx%d" % (icon.width, icon.height, *layout.ICON_SIZE))
    report.expect(icon.entry_depth == 24, layout.ICON_FILE, "directory entry is not 24-bit")
    opaque = sum(p[3] == 255 for row in icon.rows for p in row)
    report.expect(0 < opaque < icon.width * icon.height, layout.ICON_FILE,
                  "mask should have both opaque and transparent pixels (%d opaque)" % opaque)


def run(root):
    report = Report()
    skin = _skin(report, root)
    _buttons(report, root, skin)
    _messages(report, root)
    _icon(report, root)
    return report.failures
