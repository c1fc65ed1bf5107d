#!/usr/bin/env python3
"""Checks the sound board's authored content under assets/.

    check.py [--assets DIR]

Verifies the catalogue tables, every topic they name (and the meme topic), that
each sound's clip and icon exist, that clips are 0.3 to 4 s long at 44.1 or
48 kHz with their peak at or under -1 dBFS and sound within the first 5 ms, that
no two sounds of a topic share a label, and that the interface sprites are there.
Prints one line per problem, naming the file, and exits 1 if there was any.
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor, ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import pngread  # noqa: E402

MIN_SECONDS, MAX_SECONDS = 0.3, 4.0
PEAK_LIMIT_DB = -1.0
HEAD_SECONDS, HEAD_FLOOR_DB = 0.005, -40.0
RATES = (44100, 48000)
CLIP_EXTENSIONS = (".ogg", ".wav", ".flac")
MAX_LABEL = 18
MIN_WHITE_CONTRAST = 3.0
ASSET_BUDGET_BYTES = 10_000_000
RESOURCE_PATH = re.compile(r"^[A-Za-z0-9_\-]+(/[A-Za-z0-9_\-]+)*$")

MINI_GAME_HEADER = ["id", "title", "isLockWithReward", "image", "_topic"]
COLOR_HEADER = ["id", "color"]
TOPIC_KEYS = {"type", "nameTocpic", "_topics"}
ELEMENT_KEYS = {"NameElement", "Icon", "Audio"}

# Interface sprites: name -> (minimum side, exact size or None).
UI_SPRITES = {
    "tab_home": (128, None), "tab_hot": (128, None), "tab_heart": (128, None), "tab_meme": (128, None),
    "play": (128, None), "back": (128, None), "heart_outline": (128, None), "heart_filled": (128, None),
    "loop": (128, None), "timer": (128, None), "volume_up": (128, None), "volume_down": (128, None),
    "ripple": (128, None), "rounded_rect": (96, (96, 96)), "circle": (256, (256, 256)),
    "no_favourites": (128, None),
}


class Report:
    def __init__(self):
        self.problems = []

    def add(self, where, message):
        self.problems.append(f"{where}: {message}")


def rel(assets, path):
    return os.path.relpath(path, os.path.dirname(assets)).replace(os.sep, "/")


def read_tsv(report, assets, name, header):
    path = os.path.join(assets, "Config", name)
    where = rel(assets, path)
    if not os.path.isfile(path):
        report.add(where, "missing")
        return []
    with open(path, "rb") as f:
        data = f.read()
    if b"\r" in data:
        report.add(where, "has CR characters; rows must end in LF only")
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        report.add(where, f"is not UTF-8 ({e})")
        return []
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0].split("\t") != header:
        report.add(f"{where}:1", f"header must be {'<TAB>'.join(header)}")
        return []
    rows = []
    for number, line in enumerate(lines[1:], start=2):
        cells = line.split("\t")
        if len(cells) != len(header):
            report.add(f"{where}:{number}", f"has {len(cells)} cells, expected {len(header)}")
            continue
        rows.append((number, dict(zip(header, cells))))
    if not rows:
        report.add(where, "has no rows")
    return rows


def check_resource_path(report, where, field, value, folder):
    if not RESOURCE_PATH.match(value):
        report.add(where, f"{field} {value!r} is not a resource path (relative, forward slashes, no extension)")
        return False
    if not value.startswith(folder + "/"):
        report.add(where, f"{field} {value!r} should be under {folder}/")
        return False
    return True


def luminance(r, g, b):
    def lin(c):
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4

    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def check_colors(report, assets):
    rows = read_tsv(report, assets, "ConfigColor.tsv", COLOR_HEADER)
    where = "assets/Config/ConfigColor.tsv"
    for expected, (number, row) in enumerate(rows):
        at = f"{where}:{number}"
        if row["id"] != str(expected):
            report.add(at, f"id {row['id']!r} should be {expected} (ids run 0, 1, 2, ...)")
        try:
            color = json.loads(row["color"])
        except json.JSONDecodeError as e:
            report.add(at, f"color is not JSON ({e})")
            continue
        if not isinstance(color, dict) or set(color) != {"r", "g", "b", "a"}:
            report.add(at, "color must be an object with exactly r, g, b and a")
            continue
        bad = [k for k, v in color.items() if not isinstance(v, (int, float)) or not 0 <= v <= 1]
        if bad:
            report.add(at, f"color members {', '.join(sorted(bad))} must be numbers in 0..1")
            continue
        contrast = 1.05 / (luminance(color["r"], color["g"], color["b"]) + 0.05)
        if contrast < MIN_WHITE_CONTRAST:
            report.add(at, f"white on this colour has contrast {contrast:.2f}, under {MIN_WHITE_CONTRAST}")
    if 0 < len(rows) < 6:
        report.add(where, f"has {len(rows)} colours; the lists need at least 6")


def check_categories(report, assets):
    """Returns {topic resource path: title} and [(icon path, where)] for the categories in the table."""
    rows = read_tsv(report, assets, "ConfigMiniGame.tsv", MINI_GAME_HEADER)
    where = "assets/Config/ConfigMiniGame.tsv"
    topics = {}
    images = []
    titles = set()
    for expected, (number, row) in enumerate(rows, start=1):
        at = f"{where}:{number}"
        if row["id"] != str(expected):
            report.add(at, f"id {row['id']!r} should be {expected} (ids run 1, 2, 3, ...)")
        title = row["title"]
        if not title.strip():
            report.add(at, "title is empty")
        elif title == "Meme":
            report.add(at, 'title "Meme" is reserved for the meme list')
        elif title in titles:
            report.add(at, f"title {title!r} is used twice")
        titles.add(title)
        if row["isLockWithReward"] not in ("false", "true"):
            report.add(at, f"isLockWithReward must be false or true, not {row['isLockWithReward']!r}")
        if check_resource_path(report, at, "image", row["image"], "Sprites"):
            png = os.path.join(assets, row["image"] + ".png")
            if os.path.isfile(png):
                images.append((png, f"{at} image"))
            else:
                report.add(at, f"image {row['image']!r} has no file {rel(assets, png)}")
        if check_resource_path(report, at, "_topic", row["_topic"], "Topics"):
            topics[row["_topic"]] = title
    if 0 < len(rows) < 8:
        report.add(where, f"has {len(rows)} categories; the home list needs at least 8")
    return topics, images


def find_clip(assets, audio):
    for ext in CLIP_EXTENSIONS:
        path = os.path.join(assets, audio + ext)
        if os.path.isfile(path):
            return path
    return None


def check_topic(report, assets, resource, min_sounds):
    """Checks one topic file; returns [(clip path, where)] and [(icon path, where)] to inspect."""
    path = os.path.join(assets, resource + ".json")
    where = rel(assets, path)
    if not os.path.isfile(path):
        report.add(where, "missing")
        return [], []
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (json.JSONDecodeError, UnicodeDecodeError) as e:
        report.add(where, f"is not valid JSON ({e})")
        return [], []
    if not isinstance(doc, dict) or set(doc) != TOPIC_KEYS:
        report.add(where, f"must be an object with exactly {', '.join(sorted(TOPIC_KEYS))}")
        return [], []
    if doc["type"] != "TopicData":
        report.add(where, f"type is {doc['type']!r}, expected 'TopicData'")
    if not isinstance(doc["nameTocpic"], str) or not doc["nameTocpic"].strip():
        report.add(where, "nameTocpic must be a non-empty string")
    elements = doc["_topics"]
    if not isinstance(elements, list):
        report.add(where, "_topics must be a list")
        return [], []
    if len(elements) < min_sounds:
        report.add(where, f"has {len(elements)} sounds, at least {min_sounds} expected")
    clips, icons = [], []
    names = {}
    for k, element in enumerate(elements):
        at = f"{where} _topics[{k}]"
        if not isinstance(element, dict) or set(element) != ELEMENT_KEYS:
            report.add(at, f"must be an object with exactly {', '.join(sorted(ELEMENT_KEYS))}")
            continue
        if not all(isinstance(element[key], str) for key in ELEMENT_KEYS):
            report.add(at, "NameElement, Icon and Audio must be strings")
            continue
        name = element["NameElement"]
        at = f"{where} _topics[{k}] {name!r}"
        if not name.strip() or name != name.strip():
            report.add(at, "NameElement is empty or has surrounding spaces")
        if len(name) > MAX_LABEL:
            report.add(at, f"NameElement is {len(name)} characters, over {MAX_LABEL}")
        if "|" in name:
            report.add(at, "NameElement may not contain '|', which separates favourites entries")
        if name in names:
            report.add(at, f"NameElement is shared with _topics[{names[name]}]")
        names.setdefault(name, k)
        if check_resource_path(report, at, "Icon", element["Icon"], "Sprites"):
            icon = os.path.join(assets, element["Icon"] + ".png")
            if os.path.isfile(icon):
                icons.append((icon, at))
            else:
                report.add(at, f"Icon {element['Icon']!r} has no file {rel(assets, icon)}")
        if check_resource_path(report, at, "Audio", element["Audio"], "Sounds"):
            clip = find_clip(assets, element["Audio"])
            if clip:
                clips.append((clip, at))
            else:
                report.add(at, f"Audio {element['Audio']!r} has no clip ({'/'.join(CLIP_EXTENSIONS)})")
    return clips, icons


def _sox_peak(path, effects=()):
    proc = subprocess.run(["sox", "-V1", path, "-n"] + list(effects) + ["stat"], capture_output=True, text=True)
    if proc.returncode != 0:
        raise RuntimeError(proc.stderr.strip() or "sox stat failed")
    values = {}
    for row in proc.stderr.splitlines():
        name, _, value = row.partition(":")
        try:
            values[name.strip()] = float(value.split()[0])
        except (ValueError, IndexError):
            pass
    return max(abs(values.get("Maximum amplitude", 0.0)), abs(values.get("Minimum amplitude", 0.0)))


def _soxi(flag, path):
    proc = subprocess.run(["soxi", flag, path], capture_output=True, text=True)
    if proc.returncode != 0:
        raise RuntimeError(proc.stderr.strip() or "soxi failed")
    return float(proc.stdout.strip())


def db(x):
    return 20 * math.log10(x) if x > 0 else -math.inf


def measure_clip(path):
    try:
        return {"seconds": _soxi("-D", path), "rate": int(_soxi("-r", path)), "peak_db": db(_sox_peak(path)),
                "head_db": db(_sox_peak(path, ["trim", "0", str(HEAD_SECONDS)]))}
    except RuntimeError as e:
        return {"error": str(e)}


def check_clip(report, path, where, seconds_range=(MIN_SECONDS, MAX_SECONDS), stats=None):
    stats = stats or measure_clip(path)
    name = where
    if "error" in stats:
        report.add(name, f"cannot be read: {stats['error']}")
        return
    lo, hi = seconds_range
    if not lo <= stats["seconds"] <= hi:
        report.add(name, f"lasts {stats['seconds']:.3f} s, outside {lo}..{hi} s")
    if stats["rate"] not in RATES:
        report.add(name, f"sample rate {stats['rate']} Hz, expected 44100 or 48000")
    if stats["peak_db"] > PEAK_LIMIT_DB:
        report.add(name, f"peaks at {stats['peak_db']:.2f} dBFS, over {PEAK_LIMIT_DB} dBFS")
    if stats["head_db"] <= HEAD_FLOOR_DB:
        report.add(name, f"is silent for its first {HEAD_SECONDS * 1000:.0f} ms "
                         f"(peak {stats['head_db']:.1f} dBFS there, needs over {HEAD_FLOOR_DB})")


def inspect_png(path):
    try:
        png = pngread.read(path)
    except (OSError, pngread.PngError, ValueError) as e:  # zlib errors are ValueError subclasses
        return {"error": str(e)}
    corners = [png.pixel(x, y)[3] for x, y in ((0, 0), (png.width - 1, 0), (0, png.height - 1),
                                               (png.width - 1, png.height - 1))]
    return {"width": png.width, "height": png.height, "alpha": png.has_alpha_channel, "corners": corners}


def check_png(report, info, where, path, size=None, min_side=None, transparent_corners=True):
    name = f"{where} ({rel_asset(path)})"
    if "error" in info:
        report.add(name, f"is not a readable PNG: {info['error']}")
        return
    if size and (info["width"], info["height"]) != size:
        report.add(name, f"is {info['width']}x{info['height']}, expected {size[0]}x{size[1]}")
    if min_side and min(info["width"], info["height"]) < min_side:
        report.add(name, f"is {info['width']}x{info['height']}, smaller than {min_side} px")
    if transparent_corners and (not info["alpha"] or any(a != 0 for a in info["corners"])):
        report.add(name, "needs a transparent background (its corners are not fully transparent)")


def rel_asset(path):
    parts = path.replace(os.sep, "/").split("/")
    return "/".join(parts[parts.index("assets"):]) if "assets" in parts else path


def folder_bytes(path):
    total = 0
    for folder, _, files in os.walk(path):
        total += sum(os.path.getsize(os.path.join(folder, f)) for f in files)
    return total


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets")))
    args = parser.parse_args(argv[1:])
    assets = os.path.abspath(args.assets)
    report = Report()

    check_colors(report, assets)
    topics, category_images = check_categories(report, assets)
    meme = "Topics/Meme"
    if meme in topics:
        report.add("assets/Config/ConfigMiniGame.tsv", "the meme topic is the meme tab's own, not a category")
    clips, icons = [], []
    for resource in list(topics) + [meme]:
        c, i = check_topic(report, assets, resource, 10 if resource == meme else 6)
        clips += c
        icons += i
    topic_dir = os.path.join(assets, "Topics")
    if os.path.isdir(topic_dir):
        for name in sorted(os.listdir(topic_dir)):
            resource = "Topics/" + os.path.splitext(name)[0]
            if name.endswith(".json") and resource not in topics and resource != meme:
                report.add(f"assets/{resource}.json", "is not named by ConfigMiniGame.tsv and is not the meme topic")

    # Each clip is measured once even if two topics share it.
    unique_clips = sorted({path for path, _ in clips})
    click = os.path.join(assets, "Sounds", "UI", "click.wav")
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        measured = dict(zip(unique_clips + [click], pool.map(measure_clip, unique_clips + [click])))
    users = {}
    for path, where in clips:
        users.setdefault(path, []).append(where)
    for path in unique_clips:
        first = users[path][0]
        more = f" and {len(users[path]) - 1} more" if len(users[path]) > 1 else ""
        check_clip(report, path, f"{rel(assets, path)} (used by {first}{more})", stats=measured[path])
    if os.path.isfile(click):
        check_clip(report, click, f"{rel(assets, click)} (interface click)", (0.015, 0.12), measured[click])
    else:
        report.add("assets/Sounds/UI/click.wav", "missing")

    ui_dir = os.path.join(assets, "Sprites", "UI")
    sprites = []  # (path, where, exact size, minimum side)
    for name, (min_side, size) in UI_SPRITES.items():
        sprites.append((os.path.join(ui_dir, name + ".png"), f"UI sprite {name}", size, min_side))
    sprites.append((os.path.join(assets, "Sprites", "app_icon.png"), "app icon", (512, 512), None))
    for path, where in icons + category_images:
        sprites.append((path, where, (256, 256), None))
    present = [s for s in sprites if os.path.isfile(s[0])]
    for path, where, _, _ in sprites:
        if not os.path.isfile(path):
            report.add(f"{where} ({rel_asset(path)})", "missing")
    unique_pngs = sorted({s[0] for s in present})
    with ProcessPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        infos = dict(zip(unique_pngs, pool.map(inspect_png, unique_pngs, chunksize=4)))
    for path, where, size, min_side in present:
        check_png(report, infos[path], where, path, size, min_side)

    total = sum(folder_bytes(os.path.join(assets, d)) for d in ("Sounds", "Sprites", "Topics", "Config"))
    if total > ASSET_BUDGET_BYTES:
        report.add("assets/", f"sounds, sprites, topics and tables take {total / 1e6:.1f} MB, over "
                              f"{ASSET_BUDGET_BYTES / 1e6:.0f} MB")

    for problem in report.problems:
        print(problem, file=sys.stderr)
    if report.problems:
        print(f"check.py: {len(report.problems)} problem(s)", file=sys.stderr)
        return 1
    print(f"check.py: {len(topics)} categories, {len(unique_clips)} clips and {len(unique_pngs)} sprites OK "
          f"({total / 1e6:.2f} MB)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
