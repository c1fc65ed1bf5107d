#!/usr/bin/env python3
"""The sound board's catalogue: categories, their sounds, icons and recipes.

This is the single source the sound builder and the icon renderer read. Each
recipe module lists its sounds as (label, slug, emoji code point, recipe).
Run it as a script with --icon-list to print the emoji list the icon renderer
takes: one "<png path under assets><TAB><code point hex>" row per icon.
"""

import sys
from dataclasses import dataclass, field

from recipes import alarms, animals, cartoon, crowd, gas, horns, meme, scifi, stings, voices


@dataclass
class Sound:
    name: str  # list label, NameElement in the topic
    slug: str  # file name of the clip and its icon
    emoji: int
    recipe: object  # function(random.Random) -> mono list or (left, right)


@dataclass
class Category:
    title: str  # shown on the home list and stored in favourites entries
    folder: str  # Sounds/<folder>/ and Topics/<folder>.json
    slug: str  # Sprites/Categories/<slug>.png
    emoji: int
    sounds: list = field(default_factory=list)


def _category(title, folder, slug, emoji, module):
    return Category(title, folder, slug, emoji, [Sound(*row) for row in module.SOUNDS])


# In home-list order. "Meme" is not among them: it is the meme tab's own topic.
CATEGORIES = [
    _category("Air Horns", "AirHorns", "air_horns", 0x1F4EF, horns),
    _category("Animals", "Animals", "animals", 0x1F42E, animals),
    _category("Cartoon", "Cartoon", "cartoon", 0x1F92A, cartoon),
    _category("Farts & Burps", "FartsBurps", "farts_burps", 0x1F4A8, gas),
    _category("Drums & Stings", "DrumsStings", "drums_stings", 0x1F941, stings),
    _category("Crowd", "Crowd", "crowd", 0x1F44F, crowd),
    _category("Sci-Fi", "SciFi", "sci_fi", 0x1F47D, scifi),
    _category("Alarms & Bells", "AlarmsBells", "alarms_bells", 0x1F514, alarms),
    _category("Voices", "Voices", "voices", 0x1F916, voices),
]

MEME = _category("Meme", "Meme", "meme", 0x1F602, meme)

# The list backgrounds: saturated, medium-dark, so white labels and icons read well.
PALETTE = [
    (0.90, 0.26, 0.33),  # raspberry
    (0.85, 0.37, 0.05),  # burnt orange
    (0.10, 0.55, 0.32),  # emerald
    (0.00, 0.49, 0.60),  # teal
    (0.18, 0.42, 0.86),  # royal blue
    (0.42, 0.30, 0.85),  # violet
    (0.72, 0.20, 0.66),  # magenta
    (0.52, 0.33, 0.20),  # cocoa
    (0.80, 0.15, 0.20),  # crimson
    (0.25, 0.32, 0.71),  # indigo
]


def all_topics():
    return CATEGORIES + [MEME]


def icon_rows():
    rows = [(f"Sprites/Categories/{c.slug}.png", c.emoji) for c in all_topics()]
    for topic in all_topics():
        rows += [(f"Sprites/Sounds/{s.slug}.png", s.emoji) for s in topic.sounds]
    return rows


def main(argv):
    if argv[1:] == ["--icon-list"]:
        for path, emoji in icon_rows():
            print(f"{path}\t{emoji:X}")
        return 0
    print("usage: catalogue.py --icon-list", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
