"""Windows BMP and ICO files, written and read field by field.

Every bitmap is a BITMAPFILEHEADER (14 bytes) + BITMAPINFOHEADER (40 bytes), bottom-up rows,
uncompressed (BI_RGB), rows padded to a multiple of four bytes. Colour-table bitmaps always carry
a full table (2^depth entries, biClrUsed 0), which every loader accepts.
"""
import struct

FILE_HEADER = 14
INFO_HEADER = 40
PELS_PER_METRE = 2835  # 72 dots per inch, as most Windows tools write it


def _stride(width, depth):
    return ((width * depth + 31) // 32) * 4


def _info_header(width, height, depth, image_size):
    return struct.pack("<IiiHHIIiiII", INFO_HEADER, width, height, 1, depth, 0, image_size,
                       PELS_PER_METRE, PELS_PER_METRE, 0, 0)


def _file(width, height, depth, table, pixels):
    header_size = FILE_HEADER + INFO_HEADER + len(table)
    return (struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
            + _info_header(width, height, depth, len(pixels)) + table + pixels)


def indexed(width, height, palette, indices, depth=8):
    """An 8- or 4-bit bitmap; indices is a list of rows (top row first) of palette indices."""
    entries = 1 << depth
    if len(palette) > entries:
        raise ValueError("%d colours do not fit a %d-bit table" % (len(palette), depth))
    table = bytearray()
    for r, g, b in list(palette) + [(0, 0, 0)] * (entries - len(palette)):
        table += bytes((b, g, r, 0))
    stride = _stride(width, depth)
    pixels = bytearray()
    for row in reversed(indices):
        line = bytearray(stride)
        if depth == 8:
            line[:width] = bytes(row)
        else:
            for x, v in enumerate(row):
                line[x // 2] |= v << (4 if x % 2 == 0 else 0)
        pixels += line
    return _file(width, height, depth, bytes(table), bytes(pixels))


def _rgb_rows(width, rows):
    stride = _stride(width, 24)
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, px in enumerate(row):
            line[3 * x:3 * x + 3] = bytes((px[2], px[1], px[0]))
        pixels += line
    return pixels


def truecolour(width, height, rows):
    """A 24-bit bitmap from rows (top row first) of (r, g, b[, a]) pixels; alpha is ignored."""
    return _file(width, height, 24, b"", bytes(_rgb_rows(width, rows)))


def icon(width, height, rows):
    """An ICO with one 24-bit image: XOR bitmap plus a 1-bit AND mask (set = transparent).

    A pixel is opaque when its alpha is at least 128; transparent pixels are black in the XOR
    bitmap so that the mask alone decides what shows through.
    """
    colours = [[(p[0], p[1], p[2]) if p[3] >= 128 else (0, 0, 0) for p in row] for row in rows]
    xor = _rgb_rows(width, colours)
    mask_stride = _stride(width, 1)
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    image = _info_header(width, 2 * height, 24, len(xor) + len(mask)) + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 24, len(image), 6 + 16)
    return directory + entry + image


class Bitmap:
    """A parsed BMP: header fields, colour table and pixels as rows (top row first) of RGB."""

    def __init__(self, data, origin="bitmap"):
        def need(size, what):
            if len(data) < size:
                raise ValueError("%s: too short for its %s" % (origin, what))

        need(FILE_HEADER + INFO_HEADER, "headers")
        magic, self.file_size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
        (self.header_size, self.width, self.height, self.planes, self.depth, self.compression,
         _, _, _, self.colours_used, _) = struct.unpack_from("<IiiHHIIiiII", data, FILE_HEADER)
        if magic != b"BM":
            raise ValueError("%s: not a BMP file" % origin)
        if self.header_size != INFO_HEADER or self.compression != 0 or self.planes != 1:
            raise ValueError("%s: not an uncompressed BITMAPINFOHEADER bitmap" % origin)
        if self.width <= 0 or self.height <= 0 or self.depth not in (4, 8, 24):
            raise ValueError("%s: unexpected size or depth" % origin)
        entries = 0
        if self.depth <= 8:
            entries = self.colours_used or (1 << self.depth)
        table_at = FILE_HEADER + INFO_HEADER
        need(table_at + 4 * entries, "colour table")
        self.palette = [(data[i + 2], data[i + 1], data[i])
                        for i in range(table_at, table_at + 4 * entries, 4)]
        stride = _stride(self.width, self.depth)
        need(offset + stride * self.height, "pixels")
        self.indices = None
        rows = []
        indices = []
        for y in range(self.height):
            line = data[offset + (self.height - 1 - y) * stride:][:stride]
            if self.depth == 24:
                rows.append([(line[3 * x + 2], line[3 * x + 1], line[3 * x])
                             for x in range(self.width)])
                continue
            if self.depth == 8:
                idx = list(line[:self.width])
            else:
                idx = [(line[x // 2] >> (4 if x % 2 == 0 else 0)) & 15 for x in range(self.width)]
            if max(idx) >= entries:
                raise ValueError("%s: pixel outside the colour table" % origin)
            indices.append(idx)
            rows.append([self.palette[v] for v in idx])
        if self.depth <= 8:
            self.indices = indices
        self.rows = rows


def read(path, origin=None):
    with open(path, "rb") as f:
        return Bitmap(f.read(), origin or path)


class Icon:
    """A parsed one-image ICO: its directory entry, image header and RGBA rows."""

    def __init__(self, data, origin="icon"):
        if len(data) < 6 + 16 + INFO_HEADER:
            raise ValueError("%s: too short for an icon" % origin)
        reserved, kind, self.count = struct.unpack_from("<HHH", data, 0)
        if reserved != 0 or kind != 1 or self.count < 1:
            raise ValueError("%s: not an icon file" % origin)
        w, h, _, _, _, self.entry_depth, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
        self.width, self.height = w or 256, h or 256
        if offset + size > len(data):
            raise ValueError("%s: image runs past the end of the file" % origin)
        (header_size, bw, bh, _, self.depth, compression, _, _, _, _, _) = struct.unpack_from(
            "<IiiHHIIiiII", data, offset)
        if header_size != INFO_HEADER or compression != 0 or self.depth != 24:
            raise ValueError("%s: not a 24-bit BITMAPINFOHEADER image" % origin)
        if bw != self.width or bh != 2 * self.height:
            raise ValueError("%s: image header does not match the directory" % origin)
        xor_stride, mask_stride = _stride(bw, 24), _stride(bw, 1)
        xor_at = offset + INFO_HEADER
        mask_at = xor_at + xor_stride * self.height
        if mask_at + mask_stride * self.height > offset + size:
            raise ValueError("%s: image shorter than its XOR and AND bitmaps" % origin)
        self.rows = []
        for y in range(self.height):
            src = self.height - 1 - y
            line = data[xor_at + src * xor_stride:][:xor_stride]
            mask = data[mask_at + src * mask_stride:][:mask_stride]
            self.rows.append([(line[3 * x + 2], line[3 * x + 1], line[3 * x],
                               0 if mask[x // 8] & (0x80 >> (x % 8)) else 255)
                              for x in range(self.width)])


def read_icon(path, origin=None):
    with open(path, "rb") as f:
        return Icon(f.read(), origin or path)
