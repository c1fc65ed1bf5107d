"""Crisp vector drawing for the interface sprites, with nothing but the standard library.

A shape is a signed distance function on a 512 x 512 design grid (x right, y
down): negative inside, positive outside, in design units. Rendering samples
it at every pixel centre and turns the distance into coverage over one pixel,
which gives exact, even anti-aliasing at any output size. Shapes combine with
union, subtract and intersect, and thicken into outlines with `outline`.
"""

import math
import struct
import zlib

GRID = 512.0


# --- primitives -------------------------------------------------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, half_w, half_h, radius=0.0):
    """Rectangle centred on (cx, cy), corners rounded by radius."""

    def d(x, y):
        qx = abs(x - cx) - half_w + radius
        qy = abs(y - cy) - half_h + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return d


def segment(ax, ay, bx, by, r):
    """A capsule: the line from a to b drawn with a round pen of radius r."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r

    return d


def polyline(points, r):
    return union(*[segment(*points[i], *points[i + 1], r) for i in range(len(points) - 1)])


def arc(cx, cy, radius, start_deg, end_deg, r):
    """A round-capped stroke of radius r along a circle, from start to end angle.

    Angles are in degrees, measured clockwise from 3 o'clock (y points down).
    """
    a0 = math.radians(start_deg)
    span = math.radians((end_deg - start_deg) % 360.0)
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (a0, a0 + span)]

    def d(x, y):
        a = (math.atan2(y - cy, x - cx) - a0) % (2 * math.pi)
        if a <= span:
            return abs(math.hypot(x - cx, y - cy) - radius) - r
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - r

    return d


def polygon(points):
    """Exact distance to a simple polygon given by its corners."""
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey or 1e-9)))
            best = min(best, (wx - ex * t) ** 2 + (wy - ey * t) ** 2)
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                inside = not inside
        return -math.sqrt(best) if inside else math.sqrt(best)

    return d


def heart(cx, cy, size):
    """A heart `size` across its lobes, centred on (cx, cy), point down.

    The unit heart: two lobes of radius sqrt(2)/4 at (+-0.25, 0.75), meeting in a
    point at the origin; about 1.21 across and 1.1 high.
    """
    s = size / 1.21

    def d(x, y):
        px = abs(x - cx) / s
        py = (cy + 0.55 * s - y) / s  # unit heart has its point at y=0 and grows upwards
        if py + px > 1.0:
            return (math.hypot(px - 0.25, py - 0.75) - math.sqrt(2.0) / 4.0) * s
        a = (px - 0.0) ** 2 + (py - 1.0) ** 2
        m = 0.5 * max(px + py, 0.0)
        b = (px - m) ** 2 + (py - m) ** 2
        return math.sqrt(min(a, b)) * (1 if px - py > 0 else -1) * s

    return d


def bezier_points(segments, steps=16):
    """Samples cubic Bezier segments [(p0, p1, p2, p3), ...] into a list of points."""
    out = []
    for p0, p1, p2, p3 in segments:
        for k in range(steps):
            t = k / steps
            u = 1 - t
            out.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * e
                             for a, b, c, e in zip(p0, p1, p2, p3)))
    return out


# --- combinations -----------------------------------------------------------


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, *holes):
    return lambda x, y: max(shape(x, y), *(-h(x, y) for h in holes))


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def outline(shape, half_width):
    return lambda x, y: abs(shape(x, y)) - half_width


def rounded(shape, radius):
    """Grows a shape by radius, rounding its corners (shrink it first to keep its size)."""
    return lambda x, y: shape(x, y) - radius


def half_plane_below(y0):
    return lambda x, y: y0 - y


# --- rendering --------------------------------------------------------------


def coverage(shape, size):
    """Alpha 0..1 per pixel, row by row, for the shape drawn at size x size pixels."""
    scale = GRID / size
    rows = []
    for py in range(size):
        y = (py + 0.5) * scale
        row = []
        for px in range(size):
            d = shape((px + 0.5) * scale, y) / scale  # in pixels
            row.append(0.0 if d >= 0.5 else 1.0 if d <= -0.5 else 0.5 - d)
        rows.append(row)
    return rows


def soft_disc(size, solid=0.62):
    """A white disc, opaque to `solid` of its radius, then easing smoothly to nothing at the rim."""
    rows = []
    c = size / 2.0
    for py in range(size):
        row = []
        for px in range(size):
            r = math.hypot(px + 0.5 - c, py + 0.5 - c) / c
            if r <= solid:
                row.append(1.0)
            elif r >= 1.0:
                row.append(0.0)
            else:
                t = (r - solid) / (1.0 - solid)
                row.append(1.0 - t * t * (3 - 2 * t))
        rows.append(row)
    return rows


def white(alpha_rows):
    """RGBA rows of white with the given alpha."""
    return [[(255, 255, 255, int(round(a * 255))) for a in row] for row in alpha_rows]


def paint(alpha_rows, colour_at):
    """RGBA rows where colour_at(u, v) gives (r, g, b) at pixel centre (u, v in 0..1)."""
    size = len(alpha_rows)
    out = []
    for py, row in enumerate(alpha_rows):
        line = []
        for px, a in enumerate(row):
            r, g, b = colour_at((px + 0.5) / size, (py + 0.5) / size)
            line.append((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))))
        out.append(line)
    return out


def write_png(path, rgba_rows):
    """Writes 8-bit RGBA rows as a PNG; fully transparent pixels are stored as transparent black."""
    height = len(rgba_rows)
    width = len(rgba_rows[0])
    raw = bytearray()
    for row in rgba_rows:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a) if a else (0, 0, 0, 0))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
