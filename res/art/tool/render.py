"""Rendering of the SVG sources with rsvg-convert, and the pixel work around it."""
import shutil
import subprocess

from . import png


def missing_tools():
    """Names of Debian packages the export needs and that are not installed."""
    missing = []
    if shutil.which("rsvg-convert") is None:
        missing.append("librsvg2-bin")
    fonts = ""
    if shutil.which("fc-list"):
        fonts = subprocess.run(["fc-list", ":family=Liberation Sans", "family"],
                               capture_output=True, text=True).stdout
    else:
        missing.append("fontconfig")
    if "Liberation Sans" not in fonts:
        missing.append("fonts-liberation2")
    return missing


def svg(path, size):
    """RGBA rows of an SVG rendered at exactly its intended pixel size."""
    result = subprocess.run(["rsvg-convert", "--format=png", path], capture_output=True)
    if result.returncode != 0:
        raise RuntimeError("rsvg-convert failed on %s: %s" % (path, result.stderr.decode()))
    width, height, rows = png.decode(result.stdout, path)
    if (width, height) != size:
        raise RuntimeError("%s renders at %dx%d, expected %dx%d" % (path, width, height, *size))
    return rows


def crop(rows, x, y, width, height):
    return [row[x:x + width] for row in rows[y:y + height]]


def over(front, back):
    """Front (RGBA rows) laid over back (RGB or RGBA rows, or one colour) with straight alpha."""
    out = []
    for y, row in enumerate(front):
        line = []
        for x, p in enumerate(row):
            b = back if isinstance(back, tuple) else back[y][x]
            a = p[3]
            line.append(tuple((p[i] * a + b[i] * (255 - a) + 127) // 255 for i in range(3)))
        out.append(line)
    return out
