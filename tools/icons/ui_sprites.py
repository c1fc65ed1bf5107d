#!/usr/bin/env python3
"""Draws the interface sprites: white on transparent, for tinting at run time.

    ui_sprites.py OUT_DIR [--app-icon-background FILE]

Writes OUT_DIR/<name>.png for every sprite below, and, when asked, the
gradient disc the app icon's emoji is laid on. Shapes are on a 512 x 512 grid.
"""

import argparse
import math
import multiprocessing
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from sdf import (arc, bezier_points, box, circle, coverage, half_plane_below, heart, intersect, outline,  # noqa: E402
                 paint, polygon, polyline, rounded, segment, soft_disc, subtract, union, white, write_png)

PEN = 22  # half the width of every stroke, in grid units


def home():
    roof = rounded(polygon([(256, 78), (446, 244), (66, 244)]), 16)
    walls = box(256, 344, 150, 120, 20)
    chimney = box(366, 140, 26, 60, 8)
    door = box(256, 410, 42, 66, 16)
    return subtract(union(roof, walls, chimney), door)


def flame():
    outer = polygon(bezier_points([
        ((262, 40), (300, 120), (410, 190), (408, 310)),
        ((408, 310), (406, 404), (340, 472), (256, 472)),
        ((256, 472), (166, 472), (104, 404), (104, 322)),
        ((104, 322), (104, 250), (128, 210), (150, 172)),
        ((150, 172), (168, 230), (196, 250), (214, 240)),
        ((214, 240), (200, 160), (220, 90), (262, 40)),
    ]))
    inner = polygon(bezier_points([
        ((262, 262), (290, 310), (318, 336), (318, 384)),
        ((318, 384), (318, 422), (290, 442), (256, 442)),
        ((256, 442), (222, 442), (194, 422), (194, 388)),
        ((194, 388), (194, 336), (240, 306), (262, 262)),
    ]))
    return subtract(outer, inner)


def filled_heart():
    return heart(256, 268, 412)


def laughing_face():
    face = circle(256, 256, 212)
    left_eye = polyline([(146, 214), (184, 172), (222, 214)], 19)
    right_eye = polyline([(290, 214), (328, 172), (366, 214)], 19)
    mouth = rounded(intersect(circle(256, 282, 118), half_plane_below(282)), 14)
    return subtract(face, left_eye, right_eye, mouth)


def play():
    triangle = rounded(polygon([(206, 166), (206, 346), (362, 256)]), 22)
    return subtract(circle(256, 256, 250), triangle)


def stop():
    """The play disc with a square cut out: what the play button shows while a sound plays."""
    square = box(256, 256, 92, 92, 18)
    return subtract(circle(256, 256, 250), square)


def gear():
    teeth = [rounded(polygon([(256 + r * math.cos(math.radians(a + d)), 256 + r * math.sin(math.radians(a + d)))
                              for r, d in ((150, -13), (226, -9), (226, 9), (150, 13))]), 10)
             for a in range(0, 360, 45)]
    return subtract(union(circle(256, 256, 170), *teeth), circle(256, 256, 72))


def back():
    return union(segment(132, 256, 398, 256, PEN + 4), polyline([(258, 120), (122, 256), (258, 392)], PEN + 4))


def heart_outline():
    return outline(heart(256, 268, 382), PEN)


def arrowhead(cx, cy, radius, angle_deg, size=58):
    """A triangle at the clockwise end of an arc, pointing along it."""
    a = math.radians(angle_deg)
    ex, ey = cx + radius * math.cos(a), cy + radius * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)  # clockwise tangent
    nx, ny = math.cos(a), math.sin(a)
    tip = (ex + tx * size, ey + ty * size)
    left = (ex + nx * size * 0.85 - tx * 6, ey + ny * size * 0.85 - ty * 6)
    right = (ex - nx * size * 0.85 - tx * 6, ey - ny * size * 0.85 - ty * 6)
    return rounded(polygon([tip, left, right]), 6)


def loop():
    r = 150
    return union(arc(256, 256, r, 196, 330, PEN), arrowhead(256, 256, r, 330),
                 arc(256, 256, r, 16, 150, PEN), arrowhead(256, 256, r, 150))


def timer():
    ring = outline(circle(256, 292, 168), PEN)
    crown = box(256, 74, 44, 24, 10)
    stem = box(256, 110, 16, 22)
    hand = segment(256, 292, 324, 206, PEN - 2)
    hub = circle(256, 292, 30)
    return union(ring, crown, stem, hand, hub)


def speaker(dx=0):
    return rounded(polygon([(84 + dx, 206), (156 + dx, 206), (244 + dx, 122), (244 + dx, 390), (156 + dx, 306),
                            (84 + dx, 306)]), 14)


def volume_up():
    return union(speaker(), arc(250, 256, 96, -46, 46, PEN), arc(250, 256, 176, -50, 50, PEN))


def volume_down():
    return union(speaker(44), arc(294, 256, 96, -46, 46, PEN))


def rounded_rect():
    # 96 px square with 24 px corners: the 512 grid maps to 96 px, so 24 px is 128 units.
    return box(256, 256, 256, 256, 128)


def full_circle():
    return circle(256, 256, 256)


def no_favourites():
    """An empty heart holding two beamed notes: no sounds kept yet."""
    frame = outline(heart(256, 264, 420), 16)
    heads = union(circle(208, 332, 30), circle(308, 306, 30))
    stems = union(segment(234, 330, 234, 200, 11), segment(334, 304, 334, 176, 11))
    beam = polygon([(224, 196), (344, 170), (344, 204), (224, 230)])
    return union(frame, heads, stems, beam)


SPRITES = {
    # name: (shape, size in px)
    "tab_home": (home, 256),
    "tab_hot": (flame, 256),
    "tab_heart": (filled_heart, 256),
    "tab_meme": (laughing_face, 256),
    "play": (play, 512),
    "stop": (stop, 512),
    "gear": (gear, 256),
    "back": (back, 256),
    "heart_outline": (heart_outline, 256),
    "heart_filled": (filled_heart, 256),
    "loop": (loop, 256),
    "timer": (timer, 256),
    "volume_up": (volume_up, 256),
    "volume_down": (volume_down, 256),
    "rounded_rect": (rounded_rect, 96),
    "circle": (full_circle, 256),
    "no_favourites": (no_favourites, 512),
}

HEART_RED = (255, 59, 92)
APP_TOP_LEFT = (72, 170, 255)
APP_BOTTOM_RIGHT = (136, 64, 232)


def app_background(u, v):
    """A warm diagonal gradient, lighter towards the top left, darker at the rim."""
    t = max(0.0, min(1.0, (u + v) / 2))
    r, g, b = (a + (z - a) * t for a, z in zip(APP_TOP_LEFT, APP_BOTTOM_RIGHT))
    rim = math.hypot(u - 0.5, v - 0.5) / 0.5
    shade = 1.0 - 0.18 * max(0.0, (rim - 0.8) / 0.2) ** 2
    glow = 0.12 * max(0.0, 1.0 - math.hypot(u - 0.32, v - 0.28) / 0.45)
    return tuple(min(255.0, c * shade + 255 * glow) for c in (r, g, b))


def render(job):
    name, path = job
    if name == "ripple":
        write_png(path, white(soft_disc(256)))
    elif name == "heart_red":
        write_png(path, paint(coverage(filled_heart(), 256), lambda u, v: HEART_RED))
    elif name == "app_icon_background":
        write_png(path, paint(coverage(circle(256, 256, 250), 512), app_background))
    else:
        shape, size = SPRITES[name]
        write_png(path, white(coverage(shape(), size)))
    return path


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir")
    parser.add_argument("--app-icon-background", metavar="FILE",
                        help="also draw the app icon's gradient disc (512 px) to FILE")
    args = parser.parse_args(argv[1:])
    os.makedirs(args.out_dir, exist_ok=True)
    jobs = [(name, os.path.join(args.out_dir, name + ".png")) for name in list(SPRITES) + ["ripple", "heart_red"]]
    if args.app_icon_background:
        jobs.append(("app_icon_background", args.app_icon_background))
    with multiprocessing.Pool() as pool:
        for path in pool.imap_unordered(render, jobs):
            print(f"drew {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
