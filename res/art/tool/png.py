"""Reading and writing of the PNG files that rsvg-convert produces and the mock-ups we write.

Only what the export needs: 8-bit samples, grey/RGB/RGBA/palette colour types, no interlace.
Images are handled as (width, height, rows) where rows is a list of lists of (r, g, b, a) tuples.
"""
import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"
_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def _chunks(data):
    pos = len(_SIGNATURE)
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise ValueError("truncated PNG chunk")
        yield kind, body
        pos += 12 + length


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    out = []
    prev = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                up_left = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], up_left)) & 255
        elif kind != 0:
            raise ValueError("unknown PNG filter %d" % kind)
        out.append(line)
        prev = line
    return out


def read(path):
    with open(path, "rb") as f:
        return decode(f.read(), path)


def decode(data, path="PNG data"):
    if not data.startswith(_SIGNATURE):
        raise ValueError("%s is not a PNG file" % path)
    header = None
    palette = []
    alpha = b""
    idat = []
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat.append(body)
    if header is None:
        raise ValueError("%s has no PNG header" % path)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace != 0 or colour not in _CHANNELS:
        raise ValueError("%s: only 8-bit, non-interlaced PNG is supported" % path)
    bpp = _CHANNELS[colour]
    lines = _unfilter(zlib.decompress(b"".join(idat)), width, height, bpp)
    rows = []
    for line in lines:
        if colour == 6:
            row = [tuple(line[i:i + 4]) for i in range(0, len(line), 4)]
        elif colour == 2:
            row = [tuple(line[i:i + 3]) + (255,) for i in range(0, len(line), 3)]
        elif colour == 0:
            row = [(v, v, v, 255) for v in line]
        elif colour == 4:
            row = [(line[i], line[i], line[i], line[i + 1]) for i in range(0, len(line), 2)]
        else:
            row = [palette[v] + ((alpha[v] if v < len(alpha) else 255),) for v in line]
        rows.append(row)
    return width, height, rows


def write(path, width, height, rows):
    """Writes an RGBA PNG (filter 0, fixed compression: the same pixels give the same bytes)."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw.extend(px if len(px) == 4 else tuple(px) + (255,))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    data = (_SIGNATURE
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)
