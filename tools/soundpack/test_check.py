#!/usr/bin/env python3
"""Tests for check.py: a small valid asset tree, then one fault at a time.

    python3 tools/soundpack/test_check.py

Each fault must make check.py fail with a message that names the file at fault.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "icons"))

import sdf  # noqa: E402

CHECK = os.path.join(HERE, "check.py")
UI_NAMES = {"tab_home": 128, "tab_hot": 128, "tab_heart": 128, "tab_meme": 128, "play": 128, "back": 128,
            "heart_outline": 128, "heart_filled": 128, "loop": 128, "timer": 128, "volume_up": 128,
            "volume_down": 128, "ripple": 128, "rounded_rect": 96, "circle": 256, "no_favourites": 128}


def sox(*args):
    subprocess.run(["sox", "-R", "-V1", *args], check=True)


def dot_png(path, size, opaque=False):
    """A white dot; with opaque=True the background is solid black instead of transparent."""
    alpha = sdf.coverage(sdf.circle(256, 256, 180), size)
    rows = [[(255, 255, 255, 255) if a > 0.5 else ((0, 0, 0, 255) if opaque else (0, 0, 0, 0)) for a in row]
            for row in alpha]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sdf.write_png(path, rows)


def tone(path, *effects, seconds="0.6", rate="44100"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sox("-n", "-r", rate, "-c", "2", path, "synth", seconds, "sine", "440", "gain", "-n", "-3", *effects)


def make_tree(root):
    """Eight categories of six sounds and a meme topic of ten, all sharing one clip and one icon."""
    assets = os.path.join(root, "assets")
    tone(os.path.join(assets, "Sounds", "Test", "beep.ogg"))
    tone(os.path.join(assets, "Sounds", "UI", "click.wav"), seconds="0.04")
    dot_png(os.path.join(assets, "Sprites", "Sounds", "dot.png"), 256)
    dot_png(os.path.join(assets, "Sprites", "Categories", "dot.png"), 256)
    dot_png(os.path.join(assets, "Sprites", "app_icon.png"), 512)
    for name, size in UI_NAMES.items():
        dot_png(os.path.join(assets, "Sprites", "UI", name + ".png"), 256 if name == "circle" else size)
    rows = ["id\ttitle\tisLockWithReward\timage\t_topic"]
    topics = [(f"Topic{k}", 6) for k in range(1, 9)] + [("Meme", 10)]
    for k, (name, count) in enumerate(topics, start=1):
        if name != "Meme":
            rows.append(f"{k}\t{name} Title\tfalse\tSprites/Categories/dot\tTopics/{name}")
        write_topic(assets, name, [f"Sound {i}" for i in range(count)])
    write(os.path.join(assets, "Config", "ConfigMiniGame.tsv"), "\n".join(rows) + "\n")
    colours = ["id\tcolor"] + [f'{k}\t{{"r":0.1,"g":0.3,"b":0.6,"a":1}}' for k in range(6)]
    write(os.path.join(assets, "Config", "ConfigColor.tsv"), "\n".join(colours) + "\n")
    return assets


def write_topic(assets, name, labels, audio="Sounds/Test/beep"):
    doc = {"type": "TopicData", "nameTocpic": name,
           "_topics": [{"NameElement": label, "Icon": "Sprites/Sounds/dot", "Audio": audio} for label in labels]}
    write(os.path.join(assets, "Topics", name + ".json"), json.dumps(doc))


def write(path, text, newline="\n"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline=newline) as f:
        f.write(text)


def run_check(assets):
    return subprocess.run([sys.executable, CHECK, "--assets", assets], capture_output=True, text=True)


class CheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pristine = tempfile.mkdtemp()
        make_tree(cls.pristine)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.pristine)

    def fresh_tree(self):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        shutil.copytree(os.path.join(self.pristine, "assets"), os.path.join(root, "assets"))
        return os.path.join(root, "assets")

    def test_valid_tree_passes(self):
        result = run_check(self.fresh_tree())
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_fault_is_reported_with_its_file(self):
        clip = os.path.join("Sounds", "Test", "beep.ogg")
        cases = [
            # (what is broken, how to break it, words the message must contain)
            ("silent head", lambda a: tone(os.path.join(a, clip), "pad", "0.05"), ["beep.ogg", "silent"]),
            ("clipping", lambda a: tone(os.path.join(a, clip), "gain", "3"), ["beep.ogg", "peaks at"]),
            ("too long", lambda a: tone(os.path.join(a, clip), seconds="5"), ["beep.ogg", "lasts"]),
            ("too short", lambda a: tone(os.path.join(a, clip), seconds="0.1"), ["beep.ogg", "lasts"]),
            ("low rate", lambda a: tone(os.path.join(a, clip), rate="22050"), ["beep.ogg", "sample rate"]),
            ("same label twice", lambda a: write_topic(a, "Topic3", ["Moo"] * 6), ["Topic3.json", "shared"]),
            ("label too long", lambda a: write_topic(a, "Topic2", ["A Very Long Sound Label"] + ["x"] * 5),
             ["Topic2.json", "over 18"]),
            ("missing clip", lambda a: write_topic(a, "Topic4", list("abcdef"), "Sounds/Test/none"),
             ["Topic4.json", "has no clip"]),
            ("path with extension", lambda a: write_topic(a, "Topic5", list("abcdef"), "Sounds/Test/beep.ogg"),
             ["Topic5.json", "not a resource path"]),
            ("missing topic", lambda a: os.remove(os.path.join(a, "Topics", "Topic1.json")),
             ["Topic1.json", "missing"]),
            ("missing meme topic", lambda a: os.remove(os.path.join(a, "Topics", "Meme.json")),
             ["Meme.json", "missing"]),
            ("too few sounds", lambda a: write_topic(a, "Topic6", list("abc")), ["Topic6.json", "at least 6"]),
            ("opaque icon", lambda a: dot_png(os.path.join(a, "Sprites", "Sounds", "dot.png"), 256, opaque=True),
             ["dot.png", "transparent"]),
            ("wrong icon size", lambda a: dot_png(os.path.join(a, "Sprites", "Sounds", "dot.png"), 200),
             ["dot.png", "expected 256x256"]),
            ("missing sprite", lambda a: os.remove(os.path.join(a, "Sprites", "UI", "loop.png")),
             ["loop.png", "missing"]),
            ("CRLF table", lambda a: write(os.path.join(a, "Config", "ConfigColor.tsv"),
                                           'id\tcolor\n0\t{"r":0.1,"g":0.3,"b":0.6,"a":1}\n', "\r\n"),
             ["ConfigColor.tsv", "CR"]),
            ("pale colour", lambda a: write(os.path.join(a, "Config", "ConfigColor.tsv"),
                                            'id\tcolor\n0\t{"r":1,"g":0.95,"b":0.4,"a":1}\n'),
             ["ConfigColor.tsv:2", "contrast"]),
            ("bad table row", lambda a: write(os.path.join(a, "Config", "ConfigMiniGame.tsv"),
                                              "id\ttitle\tisLockWithReward\timage\t_topic\n1\tOnly\tfalse\n"),
             ["ConfigMiniGame.tsv:2", "cells"]),
            ("meme as category", lambda a: write(os.path.join(a, "Config", "ConfigMiniGame.tsv"),
                                                 "id\ttitle\tisLockWithReward\timage\t_topic\n"
                                                 "1\tMeme\tfalse\tSprites/Categories/dot\tTopics/Topic1\n"),
             ["ConfigMiniGame.tsv:2", "reserved"]),
        ]
        for what, breakit, words in cases:
            with self.subTest(what):
                assets = self.fresh_tree()
                breakit(assets)
                result = run_check(assets)
                self.assertEqual(result.returncode, 1, f"{what}: check passed\n{result.stdout}")
                self.assertTrue(any(all(w in line for w in words) for line in result.stderr.splitlines()),
                                f"{what}: no line mentions {words}:\n{result.stderr}")


if __name__ == "__main__":
    unittest.main()
