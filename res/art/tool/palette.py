"""Reduction of a rendered picture to a colour table of at most 256 entries.

Median cut gives a first table, a few rounds of k-means refine it, and every pixel then takes its
nearest entry (no dithering: the pictures are flat shapes, text and short gradients, which
dithering would only make noisy). Everything is ordered, so the same pixels give the same table.
"""

# Colours that must never stand in a colour table: the three greys that LR_LOADMAP3DCOLORS
# replaces with the user's 3D colours at load time, and the skin's key colour for its region.
STANDARD_GREYS = ((128, 128, 128), (192, 192, 192), (223, 223, 223))
MAGENTA = (255, 0, 255)
FORBIDDEN = STANDARD_GREYS + (MAGENTA,)


def _distance(a, b):
    dr, dg, db = a[0] - b[0], a[1] - b[1], a[2] - b[2]
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db


def _histogram(rows):
    counts = {}
    for row in rows:
        for px in row:
            c = (px[0], px[1], px[2])
            counts[c] = counts.get(c, 0) + 1
    return counts


def _mean(colours, counts):
    total = sum(counts[c] for c in colours)
    return tuple((sum(c[i] * counts[c] for c in colours) + total // 2) // total for i in range(3))


def _median_cut(counts, boxes_wanted):
    boxes = [sorted(counts)]
    while len(boxes) < boxes_wanted:
        best, best_score, best_axis = None, 0, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            ranges = [max(c[a] for c in box) - min(c[a] for c in box) for a in range(3)]
            axis = ranges.index(max(ranges))
            score = ranges[axis] ** 2 * sum(counts[c] for c in box)
            if score > best_score:
                best, best_score, best_axis = i, score, axis
        if best is None:
            break
        box = sorted(boxes[best], key=lambda c: (c[best_axis], c))
        half, seen, cut = sum(counts[c] for c in box) / 2, 0, 1
        for j, c in enumerate(box[:-1]):
            seen += counts[c]
            cut = j + 1
            if seen >= half:
                break
        boxes[best:best + 1] = [box[:cut], box[cut:]]
    return [_mean(box, counts) for box in boxes]


def _nearest(colour, table):
    best, best_d = 0, None
    for i, entry in enumerate(table):
        d = _distance(colour, entry)
        if best_d is None or d < best_d:
            best, best_d = i, d
            if d == 0:
                break
    return best


def _refine(counts, table, pinned, rounds=4):
    for _ in range(rounds):
        members = [[] for _ in table]
        for c in counts:
            members[_nearest(c, table)].append(c)
        new = []
        for entry, group in zip(table, members):
            new.append(entry if entry in pinned or not group else _mean(group, counts))
        if new == table:
            break
        table = new
    return table


def _clean(table):
    out = []
    for entry in table:
        while entry in FORBIDDEN or entry in out:
            r, g, b = entry
            entry = (r, g, b - 1) if b > 0 else (r, g, b + 1)
        out.append(entry)
    return out


def quantize(rows, pinned=(), limit=256):
    """Returns (palette, index rows). Pinned colours are kept exactly when the picture has them."""
    counts = _histogram(rows)
    if len(counts) <= limit:
        table = sorted(counts)
    else:
        pins = [c for c in dict.fromkeys(pinned) if c in counts]
        rest = {c: n for c, n in counts.items() if c not in pins}
        table = pins + _median_cut(rest, limit - len(pins))
        table = _refine(counts, table, set(pins))
        table = sorted(set(table))
    table = _clean(table)
    lookup = {c: _nearest(c, table) for c in counts}
    indices = [[lookup[(p[0], p[1], p[2])] for p in row] for row in rows]
    return table, indices
