"""Mock-ups of the main window and the message dialog, composed from the exported pictures.

Only for looking at the pictures in place: the buttons are laid where the dialog layout puts
them and the labels are drawn roughly as the window draws them (each static label fills its
rectangle white, then writes its text), in a stand-in for the dialog's 8-point font.
"""
import base64
import os
import subprocess

from . import bmp, layout, png

TITLE = "for W32/Crypt Trojan"
HEADING = "Scrubwell Ver 1.0 - Tool to detect and remove all the variants of W32/Crypt Trojan"
NOTICE = "Copyright (c) 2003 Tessaly. All rights reserved."
SUITE = "This program is a part of Halvorn antivirus software."
SEARCH = "Searching for W32/Crypt Trojan and its variants"
RESULTS = ("C:\\WINDOWS\\SYSTEM\\msupd.exe     W32/Crypt.Trojan removed",
           "System Registry     msupd removed",
           "C:\\WINDOWS\\TEMP\\~dfc3.tmp     W32/Crypt.T.Trojan removed")


def _paste(canvas, rows, x, y):
    for dy, row in enumerate(rows):
        canvas[y + dy][x:x + len(row)] = row


def _button(res, canvas, name, state):
    image = bmp.read(os.path.join(res, layout.BUTTON_DIR, "%s_%s.bmp" % (name, state)))
    _paste(canvas, image.rows, *layout.PLACES[name])


def _svg_text(x, y, text, size=11, weight="normal", anchor="start", fill="#000000"):
    text = text.replace("&", "&amp;").replace("<", "&lt;")
    return ('<text x="%s" y="%s" font-family="Liberation Sans" font-size="%s" font-weight="%s" '
            'text-anchor="%s" fill="%s">%s</text>' % (x, y, size, weight, anchor, fill, text))


def _label(x, y, w, h, text, centred=True, size=11, weight="normal"):
    tx, anchor = (x + w / 2, "middle") if centred else (x, "start")
    return ('<rect x="%d" y="%d" width="%d" height="%d" fill="#ffffff"/>' % (x, y, w, h)
            + _svg_text(tx, y + size, text, size, weight, anchor))


def _title():
    # White bold text on (2,77,246) character cells only, centred at the top of 53,40 419x17.
    width = 7.6 * len(TITLE)
    return ('<rect x="%.0f" y="40" width="%.0f" height="17" fill="#024df6"/>'
            % (262.5 - width / 2, width) + _svg_text(262.5, 53, TITLE, 15, "bold", "middle",
                                                     "#ffffff"))


def _frame(x, y, w, h):
    return ('<rect x="%.1f" y="%.1f" width="%d" height="%d" fill="none" stroke="#808080"/>'
            % (x + 0.5, y + 0.5, w - 1, h - 1))


def _results():
    out = ['<rect x="29" y="189" width="469" height="82" fill="#ffffff" stroke="#7a7a7a"/>',
           '<rect x="482" y="190" width="15" height="80" fill="#e8e8e8"/>']
    for i, line in enumerate(RESULTS):
        out.append(_svg_text(32, 201 + 13 * i, line))
    return "".join(out)


def _compose(path, size, canvas, overlay):
    pixels = "%s.pixels.png" % path
    png.write(pixels, size[0], size[1], canvas)
    with open(pixels, "rb") as f:
        data = base64.b64encode(f.read()).decode()
    os.remove(pixels)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'width="%d" height="%d"><image width="%d" height="%d" xlink:href="data:image/png;base64,'
           '%s"/>%s</svg>' % (size[0], size[1], size[0], size[1], data, "".join(overlay)))
    subprocess.run(["rsvg-convert", "--format=png", "-o", path, "/dev/stdin"],
                   input=svg.encode(), check=True)
    return path


def _main_window(res, out, name, states, overlay):
    skin = bmp.read(os.path.join(res, layout.SKIN_FILE))
    canvas = [list(row) for row in skin.rows]
    for button, state in states:
        _button(res, canvas, button, state)
    return _compose(os.path.join(out, name), layout.SKIN_SIZE, canvas, [_title()] + overlay)


def _dialog(res, out, name, picture, buttons, text):
    size = (296, 118)
    canvas = [[layout.DIALOG_COLOUR] * size[0] for _ in range(size[1])]
    image = bmp.read(os.path.join(res, picture))
    _paste(canvas, [row[:37] for row in image.rows[:39]], 22, 6)  # clipped to the control
    for (button, state), x in zip(buttons, (42, 156)):
        rows = bmp.read(os.path.join(res, layout.BUTTON_DIR, "%s_%s.bmp" % (button, state))).rows
        _paste(canvas, rows, x, 76)
    overlay = [_svg_text(74, 20, text)]
    return _compose(os.path.join(out, name), size, canvas, overlay)


def write_all(res, out):
    os.makedirs(out, exist_ok=True)
    idle_text = [_label(15, 114, 498, 22, HEADING), _label(10, 166, 502, 17, NOTICE)]
    paths = [
        _main_window(res, out, "main-idle.png",
                     [("SCAN", "NOTFOCUS"), ("DOWNLOAD", "NOTFOCUS"), ("X", "NOTFOCUS"),
                      ("DLINK", "NOTFOCUS"), ("ULINK", "NOTFOCUS"), ("TESSALYLOGO", "NOTFOCUS")],
                     idle_text),
        _main_window(res, out, "main-lit.png",
                     [("SCAN", "FOCUS"), ("DOWNLOAD", "FOCUS"), ("X", "FOCUS"),
                      ("DLINK", "FOCUS"), ("ULINK", "FOCUS"), ("TESSALYLOGO", "FOCUS")],
                     idle_text),
        _main_window(res, out, "main-suite.png",
                     [("SCAN", "NOTFOCUS"), ("DOWNLOAD", "DISABLE"), ("X", "NOTFOCUS"),
                      ("ULINK", "NOTFOCUS"), ("TESSALYLOGO", "NOTFOCUS")],
                     idle_text + [_label(10, 219, 502, 16, SUITE)]),
        _main_window(res, out, "main-scan.png",
                     [("SCAN", "DISABLE"), ("DOWNLOAD", "NOTFOCUS"), ("X", "NOTFOCUS"),
                      ("CANCEL", "NOTFOCUS"), ("TESSALYLOGO", "NOTFOCUS")],
                     [_label(27, 113, 460, 17, SEARCH, False, 15, "bold"), _frame(27, 130, 474, 46),
                      _label(31, 150, 453, 17, "C:\\WINDOWS\\SYSTEM32\\DRIVERS\\etc\\hosts", False),
                      _frame(27, 179, 474, 93), _results()]),
        _main_window(res, out, "main-done.png",
                     [("SCAN", "DISABLE"), ("DOWNLOAD", "NOTFOCUS"), ("X", "NOTFOCUS"),
                      ("OK", "FOCUS"), ("TESSALYLOGO", "NOTFOCUS")],
                     [_frame(27, 130, 474, 46), _label(31, 150, 453, 17, "Scanning completed",
                                                       False), _frame(27, 179, 474, 93),
                      _results()]),
        _dialog(res, out, "dialog-question.png", "images/question.bmp",
                [("YES", "FOCUS"), ("NO", "NOTFOCUS")], "Terminate the Scan now?"),
        _dialog(res, out, "dialog-info.png", "images/info.bmp",
                [("OK", "NOTFOCUS"), ("CANCEL", "FOCUS")], "Restart now to finish the removal?"),
        _dialog(res, out, "dialog-warning.png", "images/warning.bmp",
                [("OK", "FOCUS"), ("OK", "NOTFOCUS")], "Scanning terminated"),
        _dialog(res, out, "dialog-error.png", "images/error.bmp",
                [("YES", "NOTFOCUS"), ("NO", "FOCUS")], "Could not remove the file."),
    ]
    return paths
