#!/usr/bin/env python3
"""Draws the orlenta wordmarks and writes them as SVG.

The lettering is built from circles, ellipses, rectangles and cutting wedges, joined with
shapely's polygon operations, and written as plain straight-segment path data filled with
currentColor (the about panel and the cabinet badge recolour it).

  resources/wordmarks/orlenta-wordmark.svg        the lettering alone: one path, 729 x 146.43
  resources/wordmarks/orlenta-block-wordmark.svg  a plate with the lettering cut out: the plate
                                                  with the letter silhouettes (even-odd) and
                                                  the islands inside the letters, 782.48 x 181.44

The about panel places the block by the plain wordmark's bounds: the lettering inside the
block starts 18.72 below the block's top, at the same size as the plain lettering.

Run from the repository root with Debian's Python and its shapely package
(apt-get install python3-shapely), then rebuild so the resources are embedded again:
    /usr/bin/python3 tools/wordmarks/make_wordmarks.py
The output is deterministic; the SVGs are committed, so a build never needs this script.
"""

import math
import os
import sys

from shapely import affinity
from shapely.geometry import MultiPolygon, Point, Polygon, box
from shapely.ops import unary_union

# --- the lettering's metrics, in SVG units (y grows downwards) --------------------------------
HEIGHT = 146.43          # ascender top to the bottom of the round letters
WIDTH = 729.0            # first ink to last ink
OVERSHOOT = 1.6          # round letters reach a little past the x-height and the baseline
BASELINE = HEIGHT - OVERSHOOT
X_HEIGHT = 96.0
X_TOP = BASELINE - X_HEIGHT
STEM = 21.0              # vertical stroke
THIN = STEM * 0.86       # horizontal parts of the rounds look as heavy as the stems
ROUND_CENTRE = (X_TOP + BASELINE) / 2
ROUND_RADIUS = X_HEIGHT / 2 + OVERSHOOT
ASCENDER_CUT = 11.0      # the slanted tops of l and t drop this much towards the left
QUAD = 32                # circle segments per quarter turn

# --- the block ----------------------------------------------------------------------------------
BLOCK_WIDTH = 782.48
BLOCK_HEIGHT = 181.44
BLOCK_TOP_MARGIN = 18.72
BLOCK_CORNER = 16.0


def ring(cx, cy, rx, ry, stroke_x, stroke_y):
    outer = affinity.scale(Point(cx, cy).buffer(1.0, QUAD), rx, ry)
    inner = affinity.scale(Point(cx, cy).buffer(1.0, QUAD), rx - stroke_x, ry - stroke_y)
    return outer.difference(inner)


def wedge(cx, cy, from_deg, to_deg, reach=400.0):
    """A pie slice from the centre; angles in degrees, 0 to the right, growing downwards."""
    points = [(cx, cy)]
    steps = 24
    for i in range(steps + 1):
        a = math.radians(from_deg + (to_deg - from_deg) * i / steps)
        points.append((cx + reach * math.cos(a), cy + reach * math.sin(a)))
    return Polygon(points)


def slanted_top(x0, x1, top):
    """Cuts the top of a stem so that it falls by ASCENDER_CUT from right to left."""
    slope = ASCENDER_CUT / (x1 - x0)
    return Polygon([(x0 - 1, top + ASCENDER_CUT + slope), (x1 + 1, top - slope),
                    (x1 + 1, top - 50), (x0 - 1, top - 50)])


def round_body(cx, rx=ROUND_RADIUS):
    return ring(cx, ROUND_CENTRE, rx, ROUND_RADIUS, STEM, THIN)


def arch(x0, width):
    """The arch of n and r: a half ring that springs from the stem, with straight legs."""
    rx = width / 2
    ry = rx * 0.98
    cy = X_TOP - OVERSHOOT + ry
    ring_shape = ring(x0 + rx, cy, rx, ry, STEM, THIN)
    upper = ring_shape.intersection(box(x0 - 1, -100, x0 + width + 1, cy))
    leg = box(x0 + width - STEM, cy, x0 + width, BASELINE)
    return unary_union([upper, leg]), cy


# --- the letters: each returns (shape with its left ink at x, advance width) --------------------

def letter_o(x):
    return round_body(x + ROUND_RADIUS), 2 * ROUND_RADIUS


def letter_r(x):
    width = 78.0
    stem = box(x, X_TOP, x + STEM, BASELINE)
    shoulder, cy = arch(x + STEM * 0.45, width - STEM * 0.45)
    # Keep the shoulder's top and cut its end square a little past the top of the curve.
    end = x + STEM * 0.45 + (width - STEM * 0.45) * 0.78
    shoulder = shoulder.intersection(box(x, -100, end, cy - 10))
    return unary_union([stem, shoulder]), end - x


def letter_l(x):
    stem = box(x, 0.0, x + STEM, BASELINE).difference(slanted_top(x, x + STEM, 0.0))
    return stem, STEM


def letter_e(x):
    cx = x + ROUND_RADIUS
    body = round_body(cx)
    bar_half = THIN * 0.5
    body = body.difference(wedge(cx, ROUND_CENTRE + bar_half, 0.0, 38.0))
    body = body.difference(box(cx, ROUND_CENTRE + bar_half, cx + ROUND_RADIUS + 1,
                               ROUND_CENTRE + bar_half + 8))
    bar = box(cx - ROUND_RADIUS + STEM * 0.5, ROUND_CENTRE - bar_half,
              cx + ROUND_RADIUS, ROUND_CENTRE + bar_half)
    return unary_union([body, bar]), 2 * ROUND_RADIUS


def letter_n(x):
    width = 86.0
    stem = box(x, X_TOP, x + STEM, BASELINE)
    shape, _ = arch(x + STEM * 0.45, width - STEM * 0.45)
    return unary_union([stem, shape]), width


def letter_t(x):
    left_arm = 21.0
    right_arm = 27.0
    sx = x + left_arm
    top = 24.0
    stem = box(sx, top, sx + STEM, BASELINE).difference(slanted_top(sx, sx + STEM, top))
    bar = box(x, X_TOP, sx + STEM + right_arm, X_TOP + THIN)
    return unary_union([stem, bar]), left_arm + STEM + right_arm


def letter_a(x):
    cx = x + ROUND_RADIUS
    body = round_body(cx)
    stem = box(cx + ROUND_RADIUS - STEM, X_TOP, cx + ROUND_RADIUS, BASELINE)
    return unary_union([body, stem]), 2 * ROUND_RADIUS


# Each letter with how much room its sides want: 1 for a stem, less for rounds and open sides.
LETTERS = [
    (letter_o, 0.70, 0.70),
    (letter_r, 1.00, 0.30),
    (letter_l, 1.00, 1.00),
    (letter_e, 0.70, 0.62),
    (letter_n, 1.00, 1.00),
    (letter_t, 0.42, 0.42),
    (letter_a, 0.70, 1.00),
]


def lettering(origin_x=0.0, origin_y=0.0):
    """The word laid out with its ink exactly WIDTH wide and HEIGHT high, at the given origin."""
    widths = [make(0.0)[1] for make, _, _ in LETTERS]
    weights = [LETTERS[i][2] + LETTERS[i + 1][1] for i in range(len(LETTERS) - 1)]
    unit = (WIDTH - sum(widths)) / sum(weights)
    shapes = []
    x = 0.0
    for i, (make, _, _) in enumerate(LETTERS):
        shape, advance = make(x)
        shapes.append(shape)
        x += advance
        if i < len(weights):
            x += unit * weights[i]
    word = unary_union(shapes)
    minx, miny, maxx, maxy = word.bounds
    word = affinity.translate(word, origin_x - minx, origin_y - miny)
    return word, (minx, miny, maxx, maxy), unit


def rounded_rect(x, y, w, h, r):
    core = box(x + r, y + r, x + w - r, y + h - r)
    return core.buffer(r, QUAD * 2, join_style=1)


# --- writing ------------------------------------------------------------------------------------

def fmt(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def ring_data(coords):
    points = list(coords)[:-1]
    out = [f"M{fmt(points[0][0])} {fmt(points[0][1])}"]
    out.append("L" + " ".join(f"{fmt(px)} {fmt(py)}" for px, py in points[1:]))
    out.append("Z")
    return "".join(out)


def polygons_of(shape):
    if isinstance(shape, Polygon):
        return [shape]
    if isinstance(shape, MultiPolygon):
        return list(shape.geoms)
    return [g for g in shape.geoms if isinstance(g, Polygon)]


def outline_data(shape, with_holes=True):
    """Path data with outer rings clockwise and holes counter-clockwise (on screen), so that
    the nonzero rule keeps the counters open."""
    parts = []
    for poly in polygons_of(shape.simplify(0.02)):
        outer = poly.exterior
        coords = list(outer.coords)
        if not Polygon(coords).exterior.is_ccw:
            coords = coords[::-1]
        parts.append(ring_data(coords))
        if with_holes:
            for hole in poly.interiors:
                hc = list(hole.coords)
                if Polygon(hc).exterior.is_ccw:
                    hc = hc[::-1]
                parts.append(ring_data(hc))
    return "".join(parts)


def svg(width, height, paths):
    body = "".join(paths)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {fmt(width)} {fmt(height)}" '
            f'width="{fmt(width)}" height="{fmt(height)}">{body}</svg>\n')


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    folder = os.path.join(root, "resources", "wordmarks")
    os.makedirs(folder, exist_ok=True)

    word, _, unit = lettering()
    plain = svg(WIDTH, HEIGHT,
                [f'<path fill="currentColor" d="{outline_data(word)}"/>'])

    left = (BLOCK_WIDTH - WIDTH) / 2
    word_in_block, _, _ = lettering(left, BLOCK_TOP_MARGIN)
    plate = rounded_rect(0.0, 0.0, BLOCK_WIDTH, BLOCK_HEIGHT, BLOCK_CORNER)
    silhouettes = unary_union([Polygon(p.exterior) for p in polygons_of(word_in_block)])
    islands = unary_union([Polygon(h) for p in polygons_of(word_in_block) for h in p.interiors])
    plate_data = outline_data(plate) + outline_data(silhouettes, with_holes=False)
    block = svg(BLOCK_WIDTH, BLOCK_HEIGHT,
                [f'<path fill="currentColor" fill-rule="evenodd" d="{plate_data}"/>',
                 f'<path fill="currentColor" d="{outline_data(islands)}"/>'])

    for name, text in (("orlenta-wordmark.svg", plain), ("orlenta-block-wordmark.svg", block)):
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(f"{name}: {len(text.encode('utf-8'))} bytes")
    print(f"letter spacing unit: {unit:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
