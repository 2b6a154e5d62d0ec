#!/usr/bin/env python3
"""Draws content/tilesets/coast.png, the tiles of the coast, beside dusk.png and in its palette.

The sheet is as wide as dusk.png, so that a map may draw from both. Its rows:
  0-4    water against a sandy shore, one tile for each set of land neighbours (see shore_mask)
  5-9    water under a stone quay or a rock face, likewise
  10     plain tiles: deep sea, sand, salt paving, quay planks, far sea, horizon, moonlit sea, cliff rock
  11     sand with grass at its sides, one tile for each set of grass neighbours (four bits)
  12-31  things: boats, nets, crates, posts, the light-tower, a counting house's furniture and sign, and the rest
  32-73  dusk.png's rows 0-41 in salt-white stone, whitewash and weathered wood (a tile of dusk.png at row r,
         column c is here at row 32 + r)

Run it from the project's root: python3 tools/tilesets/coast.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pngio import read_png, write_png  # noqa: E402
from palette import read_palette  # noqa: E402

CELL = 18
COLUMNS = 56
ROWS = 74
SALT_ROW = 32
SALT_ROWS = 42


P = read_palette()
W, H = COLUMNS * CELL, ROWS * CELL
pixels = [(0, 0, 0, 0)] * (W * H)


def put(x, y, colour, alpha=255):
    if 0 <= x < W and 0 <= y < H:
        c = P[colour] if isinstance(colour, str) else colour
        if alpha >= 255:
            pixels[y * W + x] = c + (255,)
        else:
            r, g, b, a = pixels[y * W + x]
            if a == 0:
                pixels[y * W + x] = c + (alpha,)
            else:
                t = alpha / 255
                pixels[y * W + x] = (round(r + (c[0] - r) * t), round(g + (c[1] - g) * t), round(b + (c[2] - b) * t),
                                     max(a, alpha))


def get(x, y):
    return pixels[y * W + x] if 0 <= x < W and 0 <= y < H else (0, 0, 0, 0)


def rect(x, y, w, h, colour):
    for yy in range(y, y + h):
        for xx in range(x, x + w):
            put(xx, yy, colour)


def noise(x, y, seed=0):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n ^ (n >> 16)) / 0xFFFFFFFF


def origin(tile):
    return (tile % COLUMNS) * CELL, (tile // COLUMNS) * CELL


def outline(x0, y0, w, h, colour='outline'):
    """Rings every opaque pixel of the box with the outline colour where it borders clear ones."""
    solid = [[get(x, y)[3] >= 128 for x in range(x0, x0 + w)] for y in range(y0, y0 + h)]
    for y in range(h):
        for x in range(w):
            if solid[y][x]:
                continue
            near = any(0 <= y + dy < h and 0 <= x + dx < w and solid[y + dy][x + dx]
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if near:
                put(x0 + x, y0 + y, colour)


# ---------------------------------------------------------------- water

def sea_pixel(lx, ly, seed):
    """Deep water: dusk blue with short crests that never cross a tile's side."""
    colour = 'dusk dark'
    band = (ly + (3 if (lx // 6) % 2 else 0)) % 6
    if band == 0 and 2 <= lx <= 15 and noise(lx // 4, ly, seed) > 0.55:
        colour = 'dusk'
    if band == 1 and 3 <= lx <= 14 and noise(lx // 3, ly, seed + 7) > 0.82:
        colour = 'dusk light'
    if noise(lx, ly, seed + 3) > 0.985:
        colour = 'mist'
    return colour


NEIGHBOURS = [(0, -1), (1, 0), (0, 1), (-1, 0), (1, -1), (1, 1), (-1, 1), (-1, -1)]  # N E S W NE SE SW NW


def land_distance(mask, px, py):
    """How far the pixel's middle lies from the nearest land neighbour of its cell, in pixels."""
    best = 99.0
    for bit, (dx, dy) in enumerate(NEIGHBOURS):
        if not mask & (1 << bit):
            continue
        left, top = dx * CELL, dy * CELL
        ex = max(left - px, 0, px - (left + CELL))
        ey = max(top - py, 0, py - (top + CELL))
        best = min(best, math.hypot(ex, ey))
    return best


def shore_tile(tile, mask):
    x0, y0 = origin(tile)
    for ly in range(CELL):
        for lx in range(CELL):
            wobble = 0.9 * math.sin(2 * math.pi * (lx + ly) / 9) + 0.6 * math.sin(2 * math.pi * (lx - 2 * ly) / 18)
            d = land_distance(mask, lx + 0.5, ly + 0.5) + wobble
            if d < 1.8:
                colour = 'sand'
            elif d < 3.2:
                colour = 'wood light'
            elif d < 4.6:
                colour = 'white' if (lx + ly) % 3 else 'mist'
            elif d < 6.0:
                colour = 'mist' if noise(lx, ly, 11) > 0.5 else 'dusk light'
            elif d < 9.5:
                colour = 'dusk' if noise(lx, ly, 5) > 0.12 else 'dusk light'
            else:
                colour = sea_pixel(lx, ly, tile)
            put(x0 + lx, y0 + ly, colour)


def quay_tile(tile, mask):
    """Water beside worked stone: a face of blocks hangs under land to the north, a lip marks the other sides."""
    x0, y0 = origin(tile)
    north, east, south, west = (mask >> 0) & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1
    for ly in range(CELL):
        for lx in range(CELL):
            colour = sea_pixel(lx, ly, tile + 300)
            # The shadow that stone throws on the water beside it.
            if (north and ly < 12) or (east and lx > 14) or (west and lx < 3) or (south and ly > 15):
                colour = 'night' if noise(lx, ly, 2) > 0.2 else 'dusk dark'
            if north and 9 <= ly < 11:
                colour = 'mist' if (lx + ly) % 4 else 'white'
            put(x0 + lx, y0 + ly, colour)
    if north:
        for ly in range(8):
            for lx in range(CELL):
                course = ly // 4
                joint = (lx + (5 if course else 0)) % 9 == 0
                colour = 'stone light' if ly % 4 == 3 or joint else ('silver' if ly < 4 else 'stone light')
                if ly == 7:
                    colour = 'stone'
                if ly == 0:
                    colour = 'white'
                put(x0 + lx, y0 + ly, colour)
    if east:
        for ly in range(0 if not north else 8, CELL):
            put(x0 + 17, y0 + ly, 'stone light')
            put(x0 + 16, y0 + ly, 'stone')
    if west:
        for ly in range(0 if not north else 8, CELL):
            put(x0, y0 + ly, 'stone light')
            put(x0 + 1, y0 + ly, 'stone')
    if south:
        for lx in range(CELL):
            put(x0 + lx, y0 + 17, 'silver')
            put(x0 + lx, y0 + 16, 'stone')


# ---------------------------------------------------------------- plain ground

def sand_tile(tile, seed):
    x0, y0 = origin(tile)
    for ly in range(CELL):
        for lx in range(CELL):
            n = noise(lx, ly, seed)
            colour = 'sand' if n < 0.78 else 'parchment dark' if n < 0.9 else 'wood light'
            put(x0 + lx, y0 + ly, colour)
    # A shell or a pebble now and then.
    if seed % 2:
        put(x0 + 5 + seed % 7, y0 + 9, 'white')
        put(x0 + 6 + seed % 7, y0 + 9, 'parchment')
        put(x0 + 5 + seed % 7, y0 + 10, 'wood light')


def paving_tile(tile, seed):
    """Salt-white flagstones at dusk, in courses of nine pixels with their joints staggered."""
    x0, y0 = origin(tile)
    for ly in range(CELL):
        for lx in range(CELL):
            course = ly // 9
            shift = 4 if (course + seed) % 2 else 0
            sx = (lx + shift) % 9
            sy = ly % 9
            if sx == 8 or sy == 8:
                colour = 'stone'
            elif sy == 0 or sx == 0:
                colour = 'parchment dark'
            elif sy == 7 or sx == 7:
                colour = 'stone light'
            else:
                colour = 'silver' if noise((lx + shift) // 9 * 3 + seed, course, 4) > 0.4 else 'mist'
                if noise(lx, ly, seed + 20) > 0.93:
                    colour = 'stone light'
            put(x0 + lx, y0 + ly, colour)


def planks_tile(tile, seed):
    """Weathered quay planks running east and west, six pixels a board, with nails at the joists."""
    x0, y0 = origin(tile)
    for ly in range(CELL):
        for lx in range(CELL):
            board = ly // 6
            sy = ly % 6
            if sy == 5:
                colour = 'wood dark'
            elif sy == 0:
                colour = 'sand'
            else:
                colour = 'wood light' if noise(lx // 5, board, seed) > 0.35 else 'wood'
                if noise(lx, ly, seed + 9) > 0.9:
                    colour = 'wood'
            put(x0 + lx, y0 + ly, colour)
        if (ly % 6) == 2:
            put(x0 + 2, y0 + ly, 'stone')
            put(x0 + 15, y0 + ly, 'stone')
    end = 6 + 4 * (seed % 3)
    for ly in range(6 * (seed % 3), 6 * (seed % 3) + 5):
        put(x0 + end, y0 + ly, 'wood dark')


def far_sea_tile(tile, seed, glints):
    x0, y0 = origin(tile)
    for ly in range(CELL):
        for lx in range(CELL):
            colour = 'night'
            if ly % 4 == (seed + (lx // 9)) % 4 and noise(lx // 3, ly, seed) > 0.6:
                colour = 'dusk dark'
            if glints and ly % 6 == 1 and abs(lx - 9) < 5 and noise((lx + ly * 5) // 4, ly, seed + 5) > 0.6:
                colour = 'glow' if noise(lx, ly, seed + 8) > 0.6 else 'mist'
            put(x0 + lx, y0 + ly, colour)


def horizon_tile(tile, seed, glints):
    """The sky's last light meets the sea: mist over the line, dark water under it."""
    x0, y0 = origin(tile)
    for ly in range(CELL):
        for lx in range(CELL):
            if ly < 5:
                colour = 'lilac' if ly < 3 else 'mist'
            elif ly == 5:
                colour = 'dusk light'
            elif ly < 9:
                colour = 'dusk' if noise(lx // 4, ly, seed) > 0.4 else 'dusk dark'
            else:
                colour = 'dusk dark' if noise(lx // 3, ly, seed) > 0.5 else 'night'
            if glints and ly >= 6 and ly % 2 == 0 and noise(lx // 2, ly, seed + 1) > 0.5:
                colour = 'glow' if ly < 10 else 'lamplight'
            put(x0 + lx, y0 + ly, colour)


def rock_tile(tile, seed):
    """The bare top of a cape: dark stone with cracks and tufts of sea grass."""
    x0, y0 = origin(tile)
    for ly in range(CELL):
        for lx in range(CELL):
            n = noise(lx // 2, ly // 2, seed)
            colour = 'stone' if n < 0.6 else 'stone dark' if n < 0.85 else 'stone light'
            put(x0 + lx, y0 + ly, colour)
    for k in range(3):
        gx, gy = int(noise(k, 1, seed) * 14) + 2, int(noise(k, 2, seed) * 12) + 3
        put(x0 + gx, y0 + gy, 'leaf')
        put(x0 + gx + 1, y0 + gy - 1, 'leaf light')
        put(x0 + gx - 1, y0 + gy - 1, 'leaf')


def grass_edge_tile(tile, mask, grass):
    """Sand with the grass of its four neighbours reaching over its sides (bits N E S W)."""
    sand_tile(tile, 40 + mask)
    x0, y0 = origin(tile)
    for ly in range(CELL):
        for lx in range(CELL):
            reach = []
            if mask & 1:
                reach.append(ly)
            if mask & 2:
                reach.append(CELL - 1 - lx)
            if mask & 4:
                reach.append(CELL - 1 - ly)
            if mask & 8:
                reach.append(lx)
            if not reach:
                continue
            d = min(reach) + 1.5 * math.sin(2 * math.pi * (lx + ly) / 6)
            if d < 3:
                put(x0 + lx, y0 + ly, grass[ly % len(grass)][lx % len(grass[0])])
            elif d < 4:
                put(x0 + lx, y0 + ly, 'leaf dark')


# ---------------------------------------------------------------- things

class Sprite:
    """A picture drawn on a grid of pixels and laid on the sheet at a tile, outlined."""

    def __init__(self, tile, columns, rows):
        self.x0, self.y0 = origin(tile)
        self.w, self.h = columns * CELL, rows * CELL

    def put(self, x, y, colour, alpha=255):
        if 0 <= x < self.w and 0 <= y < self.h:
            put(self.x0 + x, self.y0 + y, colour, alpha)

    def rect(self, x, y, w, h, colour):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        for yy in range(int(cy - ry), int(cy + ry) + 1):
            for xx in range(int(cx - rx), int(cx + rx) + 1):
                if ((xx + 0.5 - cx) / rx) ** 2 + ((yy + 0.5 - cy) / ry) ** 2 <= 1:
                    self.put(xx, yy, colour)

    def outline(self):
        outline(self.x0, self.y0, self.w, self.h)

    def glow(self, cx, cy, radius, colour='lamplight', strength=70):
        for yy in range(int(cy - radius), int(cy + radius) + 1):
            for xx in range(int(cx - radius), int(cx + radius) + 1):
                d = math.hypot(xx - cx, yy - cy)
                if d < radius and 0 <= xx < self.w and 0 <= yy < self.h and get(self.x0 + xx, self.y0 + yy)[3] == 0:
                    self.put(xx, yy, colour, int(strength * (1 - d / radius) ** 2))


def rowing_boat(tile, hull='wood', trim='teal'):
    """A small boat lying east and west, three tiles by two, its bow to the right."""
    s = Sprite(tile, 3, 2)
    for x in range(4, 50):
        t = (x - 4) / 46
        half = 11 * math.sqrt(max(0.0, 1 - ((t - 0.42) / (0.58 if t > 0.42 else 0.5)) ** 2))
        half = max(half, 2)
        top, bottom = int(18 - half), int(18 + half)
        for y in range(top, bottom):
            colour = hull
            if y == top or y == top + 1:
                colour = trim if y == top + 1 else 'wood light'
            elif y >= bottom - 2:
                colour = 'wood dark'
            s.put(x, y, colour)
        # The inside, darker, and the thwarts across it.
        for y in range(top + 3, bottom - 3):
            s.put(x, y, 'wood dark' if x % 14 not in (0, 1) else 'wood light')
    s.rect(8, 16, 30, 1, 'ink')
    # Oars shipped along the side.
    for x in range(10, 40):
        s.put(x, 9 + (x - 10) // 15, 'sand')
    s.rect(36, 9, 6, 2, 'wood light')
    s.outline()
    # Ripples about the hull.
    for x in range(0, 54, 3):
        s.put(x, 32, 'dusk light', 160)
        s.put(x + 1, 33, 'mist', 120)


def sail_boat(tile):
    """A fishing boat with a furled red sail, four tiles by five: the mast rises over the hull."""
    s = Sprite(tile, 4, 5)
    base = 66
    for x in range(4, 68):
        t = (x - 4) / 64
        half = 12 * math.sqrt(max(0.0, 1 - ((t - 0.4) / (0.6 if t > 0.4 else 0.48)) ** 2))
        half = max(half, 2)
        top, bottom = int(base - half), int(base + half)
        for y in range(top, bottom):
            colour = 'wood'
            if y < top + 2:
                colour = 'parchment dark'
            elif y >= bottom - 3:
                colour = 'wood dark'
            elif y in (top + 2, top + 3):
                colour = 'red'
            s.put(x, y, colour)
        for y in range(top + 4, bottom - 4):
            s.put(x, y, 'wood dark' if (x // 3) % 4 else 'ink')
    # A cabin at the stern.
    s.rect(8, 50, 16, 12, 'parchment dark')
    s.rect(8, 50, 16, 3, 'wine')
    s.rect(13, 55, 5, 4, 'lamplight')
    s.glow(15, 57, 8)
    # The mast, its yard and the furled sail.
    s.rect(40, 6, 3, 58, 'wood dark')
    s.rect(41, 6, 1, 58, 'wood')
    s.rect(24, 14, 36, 3, 'wood dark')
    for x in range(26, 58):
        s.put(x, 17, 'red')
        s.put(x, 18, 'wine' if x % 4 else 'red')
        s.put(x, 19, 'wine')
    # Stays to the bow and stern.
    for k in range(26):
        s.put(42 + k, 8 + int(k * 1.9), 'stone light')
        s.put(40 - k, 8 + int(k * 1.6), 'stone light')
    s.put(41, 4, 'lamplight')
    s.put(41, 5, 'flame')
    s.outline()
    s.glow(41, 5, 6)
    for x in range(0, 72, 3):
        s.put(x, base + 13, 'dusk light', 160)
        s.put(x + 1, base + 14, 'mist', 110)


def crate(tile, kind):
    """A crate of the quay: 0 slatted, 1 with fish, 2 stacked two high (one tile by two)."""
    rows = 2 if kind == 2 else 1
    s = Sprite(tile, 1, rows)
    top = 1 if kind == 2 else 3
    levels = [(top, 16)] if kind != 2 else [(2, 16), (18, 16)]
    for y0, h in levels:
        s.rect(2, y0, 14, h - 1, 'wood light')
        for y in range(y0, y0 + h - 1, 4):
            s.rect(2, y, 14, 1, 'wood')
        s.rect(2, y0, 1, h - 1, 'wood dark')
        s.rect(15, y0, 1, h - 1, 'wood dark')
        s.rect(2, y0 + h - 2, 14, 1, 'wood dark')
    if kind == 1:
        for x in range(4, 14, 3):
            s.rect(x, 3, 2, 3, 'silver')
            s.put(x, 3, 'white')
            s.put(x + 1, 5, 'dusk light')
    s.outline()


def net_frame(tile):
    """A net hung to dry between two posts, three tiles by two."""
    s = Sprite(tile, 3, 2)
    for px in (4, 48):
        s.rect(px, 2, 3, 32, 'wood dark')
        s.rect(px + 1, 2, 1, 32, 'wood')
    s.rect(4, 3, 47, 1, 'sand')
    for y in range(5, 30):
        sag = int(3 * math.sin(math.pi * y / 30))
        for x in range(7, 48):
            if (x + y) % 4 == 0 or (x - y) % 4 == 0:
                s.put(x, y + (sag if 10 < x < 44 else 0), 'sand' if y < 26 else 'wood light')
    # Corks along the foot of the net.
    for x in range(9, 47, 6):
        s.rect(x, 30, 2, 2, 'ember')
    s.outline()


def bollard(tile):
    s = Sprite(tile, 1, 1)
    s.ellipse(9, 13, 5, 3, 'stone dark')
    s.rect(5, 5, 9, 8, 'stone')
    s.rect(5, 5, 3, 8, 'stone light')
    s.ellipse(9, 5, 5, 2, 'silver')
    for x in range(4, 15):
        s.put(x, 9, 'sand')
    s.outline()


def rope_coil(tile):
    s = Sprite(tile, 1, 1)
    for r, colour in ((7, 'wood light'), (5, 'sand'), (3, 'wood light'), (1.6, 'wood dark')):
        s.ellipse(9, 11, r, r * 0.7, colour)
    s.outline()


def lobster_pots(tile):
    s = Sprite(tile, 1, 1)
    for x0, y0 in ((1, 6), (9, 6), (5, 0)):
        s.rect(x0, y0 + 3, 8, 8, 'wood dark')
        for k in range(0, 8, 2):
            s.rect(x0 + k, y0 + 3, 1, 8, 'sand')
        s.ellipse(x0 + 4, y0 + 3, 4, 2, 'sand')
    s.outline()


def fish_basket(tile):
    s = Sprite(tile, 1, 1)
    s.rect(3, 8, 12, 8, 'wood light')
    for y in range(8, 16, 2):
        s.rect(3, y, 12, 1, 'wood')
    s.ellipse(9, 8, 6, 2, 'wood dark')
    for x in (5, 8, 11):
        s.rect(x, 5, 3, 3, 'silver')
        s.put(x, 5, 'white')
    s.outline()


def anchor(tile):
    s = Sprite(tile, 1, 1)
    s.rect(8, 2, 2, 12, 'stone')
    s.rect(5, 4, 8, 2, 'stone')
    s.ellipse(9, 2, 2, 2, 'stone light')
    for k in range(-5, 6):
        s.put(9 + k, 14 - int(3 * (1 - (k / 5) ** 2)), 'stone')
    s.put(3, 11, 'stone light')
    s.put(15, 11, 'stone light')
    s.outline()


def gull_post(tile):
    """A mooring post with a gull on it, one tile by two."""
    s = Sprite(tile, 1, 2)
    s.rect(6, 10, 6, 24, 'wood dark')
    s.rect(7, 10, 2, 24, 'wood')
    s.ellipse(9, 10, 3, 1.5, 'wood light')
    # The gull.
    s.ellipse(9, 6, 4, 3, 'white')
    s.ellipse(7, 3, 2, 2, 'white')
    s.rect(10, 5, 4, 2, 'silver')
    s.put(5, 3, 'ember')
    s.put(7, 2, 'outline')
    s.put(8, 9, 'ember')
    s.put(10, 9, 'ember')
    s.outline()


def light_tower(tile):
    """The light-tower of Saltmere seen from the town: white stone in red bands, a lit lamp room under a red dome,
    and a door at its foot two tiles wide. Eight tiles by fifteen; the door fills columns 3-4 of the last row."""
    s = Sprite(tile, 8, 15)
    cx = 72
    foot, top = 262, 70
    for y in range(top, foot):
        t = (y - top) / (foot - top)
        half = int(34 + 12 * t)
        for x in range(cx - half, cx + half):
            shade = (x - (cx - half)) / (2 * half)
            colour = 'white' if shade < 0.35 else 'parchment' if shade < 0.6 else 'silver' if shade < 0.85 else 'stone light'
            band = ((y - top) // 36) % 2 == 1
            if band:
                colour = 'ember' if shade < 0.35 else 'red' if shade < 0.7 else 'wine'
            if (y - top) % 9 == 8 or ((x + (4 if ((y - top) // 9) % 2 else 0)) % 12 == 0 and (y - top) % 9 < 8):
                colour = {'white': 'parchment dark', 'parchment': 'parchment dark', 'silver': 'stone light',
                          'stone light': 'stone', 'ember': 'red', 'red': 'wine', 'wine': 'plum'}[colour]
            s.put(x, y, colour)
    # Windows up the shaft, lit.
    for wy in (100, 150, 200):
        s.rect(cx - 4, wy, 8, 12, 'outline')
        s.rect(cx - 3, wy + 1, 6, 10, 'lamplight')
        s.rect(cx - 3, wy + 1, 6, 3, 'glow')
        s.glow(cx, wy + 6, 12, strength=45)
    # The gallery round the lamp room.
    s.rect(cx - 44, top - 6, 88, 8, 'stone')
    s.rect(cx - 44, top - 6, 88, 2, 'silver')
    for x in range(cx - 44, cx + 44, 5):
        s.rect(x, top - 18, 1, 12, 'outline')
    s.rect(cx - 44, top - 19, 88, 2, 'stone dark')
    # The lamp room: glass lit from within, between dark frames.
    s.rect(cx - 26, top - 44, 52, 38, 'lamplight')
    for x in range(cx - 26, cx + 26):
        for y in range(top - 44, top - 6):
            if (x - cx + 26) % 13 == 0:
                s.put(x, y, 'ink')
            elif y < top - 36:
                s.put(x, y, 'glow')
    s.ellipse(cx, top - 24, 9, 9, 'white')
    s.ellipse(cx, top - 24, 5, 5, 'glow')
    # The dome and its vane.
    for y in range(top - 66, top - 44):
        half = int(30 * math.sqrt(max(0, 1 - ((top - 44 - y) / 22) ** 2)))
        for x in range(cx - half, cx + half):
            s.put(x, y, 'red' if x < cx + half // 3 else 'wine')
    s.rect(cx - 1, 0, 2, top - 64, 'outline')
    s.rect(cx - 5, 3, 10, 1, 'outline')
    # The door, arched, of weathered wood.
    s.rect(cx - 14, foot - 34, 28, 34, 'wood dark')
    s.ellipse(cx, foot - 34, 14, 8, 'wood dark')
    s.rect(cx - 11, foot - 32, 22, 32, 'wood')
    for x in range(cx - 11, cx + 11, 5):
        s.rect(x, foot - 32, 1, 32, 'wood dark')
    s.put(cx + 7, foot - 16, 'lamplight')
    s.outline()
    s.glow(cx, top - 24, 62, strength=80)


def light_tower_foot(tile):
    """The rock that the light-tower stands on, three tiles wide, as ground under the tower's sides."""
    for k in range(3):
        rock_tile(tile + k, 60 + k)


def desk(tile):
    """A clerk's desk, two tiles by two: a sloped top with a ledger open on it, an inkwell and a candle."""
    s = Sprite(tile, 2, 2)
    s.rect(2, 10, 32, 16, 'wood')
    s.rect(2, 10, 32, 3, 'wood light')
    s.rect(2, 25, 32, 3, 'wood dark')
    s.rect(4, 28, 3, 7, 'wood dark')
    s.rect(29, 28, 3, 7, 'wood dark')
    # The open ledger.
    s.rect(8, 12, 20, 11, 'parchment')
    s.rect(17, 12, 2, 11, 'parchment dark')
    for y in range(14, 22, 2):
        s.rect(10, y, 6, 1, 'stone')
        s.rect(20, y, 6, 1, 'stone')
    s.rect(4, 7, 3, 4, 'ink')
    s.put(5, 4, 'parchment')
    s.put(6, 3, 'parchment')
    # A candle in its stick.
    s.rect(29, 5, 3, 6, 'parchment')
    s.put(30, 3, 'flame')
    s.put(30, 2, 'lamplight')
    s.outline()
    s.glow(30, 4, 16, strength=60)


def ledger_shelf(tile):
    """A wall shelf of ledgers, three tiles by two, bound in wine, teal and brown."""
    s = Sprite(tile, 3, 2)
    s.rect(1, 2, 52, 32, 'wood dark')
    s.rect(3, 4, 48, 28, 'ink')
    spines = ['wine', 'teal dark', 'wood', 'plum', 'wine', 'wood light', 'teal dark', 'red']
    for shelf, y0 in enumerate((5, 19)):
        x = 4
        k = shelf * 3
        while x < 50:
            width = 3 + (k % 3 == 0)
            colour = spines[k % len(spines)]
            height = 11 + (k % 2)
            s.rect(x, y0 + 13 - height, width, height, colour)
            s.rect(x, y0 + 15 - height, width, 1, 'lamplight')
            x += width + (1 if k % 4 == 3 else 0)
            k += 1
        s.rect(3, y0 + 13, 48, 2, 'wood light')
    s.outline()


def strongbox(tile):
    """An iron-bound strongbox with a brass lock, two tiles by one."""
    s = Sprite(tile, 2, 1)
    s.rect(3, 3, 30, 13, 'wood dark')
    s.rect(3, 3, 30, 5, 'wood')
    for x in (3, 10, 25, 32):
        s.rect(x, 3, 2, 13, 'stone')
    s.rect(3, 8, 30, 1, 'stone dark')
    s.rect(15, 7, 6, 6, 'flame')
    s.rect(17, 9, 2, 3, 'outline')
    s.outline()


def counter(tile):
    """A long counter with coins and a pair of scales on it, four tiles by two."""
    s = Sprite(tile, 4, 2)
    s.rect(1, 10, 70, 24, 'wood')
    s.rect(1, 10, 70, 4, 'wood light')
    for x in range(1, 71, 12):
        s.rect(x, 15, 1, 19, 'wood dark')
    s.rect(1, 32, 70, 2, 'wood dark')
    # Scales.
    s.rect(19, 0, 2, 11, 'flame')
    s.rect(11, 2, 18, 1, 'flame')
    s.ellipse(12, 7, 4, 1.5, 'lamplight')
    s.ellipse(28, 8, 4, 1.5, 'lamplight')
    # Piles of coin.
    for x, h in ((42, 3), (47, 5), (52, 2)):
        for k in range(h):
            s.rect(x, 10 - k * 2, 4, 2, 'lamplight' if k % 2 else 'flame')
    s.outline()


def wall_map(tile):
    """A chart of the coast pinned to the wall, two tiles by one."""
    s = Sprite(tile, 2, 1)
    s.rect(2, 2, 32, 14, 'parchment')
    for x in range(2, 34):
        y = 9 + int(3 * math.sin(x / 4))
        s.rect(x, y, 1, 16 - y, 'dusk light')
    s.put(12, 6, 'red')
    s.put(25, 5, 'red')
    s.outline()


def lens(tile):
    """The light-tower's spare lens on its stand, two tiles by three."""
    s = Sprite(tile, 2, 3)
    s.rect(12, 36, 12, 14, 'stone')
    s.rect(12, 36, 4, 14, 'stone light')
    s.rect(8, 48, 20, 4, 'stone dark')
    s.ellipse(18, 20, 15, 17, 'mist')
    for r, colour in ((13, 'silver'), (10, 'wisp'), (7, 'white'), (4, 'glow')):
        s.ellipse(18, 20, r, r + 2, colour)
    s.outline()
    s.glow(18, 20, 24, colour='glow', strength=50)


def oil_barrels(tile):
    """Two casks of lamp oil, two tiles by one."""
    s = Sprite(tile, 2, 1)
    for x0 in (2, 18):
        s.rect(x0, 3, 15, 14, 'wood')
        s.rect(x0, 3, 4, 14, 'wood light')
        s.rect(x0, 6, 15, 1, 'stone')
        s.rect(x0, 13, 15, 1, 'stone')
        s.ellipse(x0 + 7.5, 3, 7, 2, 'wood dark')
    s.put(9, 2, 'flame')
    s.outline()


def window_sea(tile):
    """A deep window in a white wall, the sea and a star in it, one tile by two."""
    s = Sprite(tile, 1, 2)
    s.rect(2, 4, 14, 24, 'silver')
    s.rect(4, 6, 10, 20, 'night')
    s.rect(4, 18, 10, 8, 'dusk dark')
    s.rect(4, 18, 10, 1, 'dusk light')
    s.put(7, 10, 'white')
    s.rect(8, 6, 1, 20, 'stone light')
    s.outline()


def rug(tile):
    """A long blue runner with a white border, two tiles by two, laid flat."""
    s = Sprite(tile, 2, 2)
    s.rect(2, 1, 32, 34, 'dusk')
    s.rect(4, 3, 28, 30, 'dusk dark')
    s.rect(6, 5, 24, 26, 'dusk')
    for y in range(8, 30, 6):
        s.rect(14, y, 8, 2, 'mist')


def moon(tile):
    """A crescent moon low over the sea, two tiles by two."""
    s = Sprite(tile, 2, 2)
    s.ellipse(18, 18, 11, 11, 'parchment')
    s.ellipse(15, 16, 9, 9, 'glow')
    for y in range(36):
        for x in range(36):
            if (x + 0.5 - 25) ** 2 + (y + 0.5 - 13) ** 2 < 10.5 ** 2:
                pixels[(s.y0 + y) * W + s.x0 + x] = (0, 0, 0, 0)
    s.glow(16, 18, 17, colour='mist', strength=40)


def counting_sign(tile, dusk):
    """The inn's sign over the door, four tiles by three as the village sheet has it, with a pile of coins and an
    open ledger painted over the bed: the counting house's sign."""
    dw, _, dpx = dusk
    x0, y0 = origin(tile)
    for y in range(3 * CELL):
        for x in range(4 * CELL):
            pixels[(y0 + y) * W + x0 + x] = dpx[(17 * CELL + y) * dw + 10 * CELL + x]
    s = Sprite(tile, 4, 3)
    s.rect(17, 17, 37, 23, 'parchment dark')
    s.rect(17, 37, 37, 3, 'sand')
    # The ledger, open.
    s.rect(20, 21, 16, 11, 'parchment')
    s.rect(27, 21, 2, 11, 'wood light')
    for y in range(23, 31, 2):
        s.rect(22, y, 4, 1, 'stone')
        s.rect(30, y, 4, 1, 'stone')
    s.rect(20, 31, 16, 1, 'wine')
    # The coins.
    for k, (x, y) in enumerate(((40, 31), (44, 31), (48, 31), (42, 28), (46, 28), (44, 25))):
        s.rect(x, y, 4, 3, 'flame')
        s.rect(x, y, 4, 1, 'lamplight')
        s.put(x + 3, y + 2, 'wood light')


# ---------------------------------------------------------------- salt-white copy of the village sheet

SALT = {
    (52, 52, 72): (122, 124, 142),    # stone dark -> stone light
    (82, 84, 106): (176, 178, 188),   # stone -> silver
    (122, 124, 142): (232, 208, 160), # stone light -> parchment dark
    (176, 178, 188): (248, 234, 200), # silver -> parchment
    (28, 30, 58): (82, 84, 106),      # night -> stone, the mortar of dark brick
    (42, 50, 90): (122, 124, 142),    # dusk dark -> stone light
    (62, 78, 128): (176, 178, 188),   # dusk -> silver
    (98, 122, 170): (232, 208, 160),  # dusk light -> parchment dark
    (88, 54, 46): (82, 84, 106),      # wood dark -> stone: weathered grey timber
    (128, 82, 56): (122, 124, 142),   # wood -> stone light
    (172, 120, 74): (176, 178, 188),  # wood light -> silver
}


def nearest(colour):
    r, g, b = colour
    return min(P.values(), key=lambda c: (c[0] - r) ** 2 + (c[1] - g) ** 2 + (c[2] - b) ** 2)


def salt_copy(dusk):
    dw, dh, dpx = dusk
    cache = {}
    for y in range(SALT_ROWS * CELL):
        for x in range(dw):
            r, g, b, a = dpx[y * dw + x]
            if a == 0:
                continue
            key = (r, g, b)
            if key not in cache:
                cache[key] = SALT.get(key) or SALT.get(nearest(key)) or key
            pixels[(SALT_ROW * CELL + y) * W + x] = cache[key] + (a,)


def main():
    dusk = read_png('content/tilesets/dusk.png')
    assert dusk[0] == W, 'the coast sheet is as wide as the village sheet'
    for mask in range(256):
        shore_tile(mask, mask)
        quay_tile(280 + mask, mask)
    row = 10 * COLUMNS
    for k in range(4):
        for ly in range(CELL):
            for lx in range(CELL):
                x0, y0 = origin(row + k)
                put(x0 + lx, y0 + ly, sea_pixel(lx, ly, k + 1))
        sand_tile(row + 4 + k, k)
        paving_tile(row + 8 + k, k)
        planks_tile(row + 12 + k, k)
        far_sea_tile(row + 16 + k, k, glints=False)
        rock_tile(row + 40 + k, k)
    horizon_tile(row + 20, 0, glints=False)
    horizon_tile(row + 21, 1, glints=False)
    horizon_tile(row + 22, 2, glints=True)
    far_sea_tile(row + 23, 3, glints=True)
    dw = dusk[0]
    grass = [[tuple(dusk[2][y * dw + x][:3]) for x in range(18)] for y in range(18)]
    for mask in range(16):
        grass_edge_tile(11 * COLUMNS + mask, mask, grass)
    things = 12 * COLUMNS
    rowing_boat(things + 0)
    rowing_boat(things + 3, hull='wood light', trim='red')
    sail_boat(things + 6)
    net_frame(things + 10)
    crate(things + 13, 0)
    crate(things + 14, 1)
    crate(things + 15, 2)
    bollard(things + 16)
    rope_coil(things + 17)
    lobster_pots(things + 18)
    fish_basket(things + 19)
    anchor(things + 20)
    gull_post(things + 21)
    light_tower(things + 22)
    desk(things + 30)
    ledger_shelf(things + 32)
    strongbox(things + 35)
    counter(things + 37)
    wall_map(things + 41)
    lens(things + 43)
    oil_barrels(things + 45)
    window_sea(things + 47)
    rug(things + 48)
    counting_sign(things + 50, dusk)
    moon(things + 54)
    salt_copy(dusk)
    write_png('content/tilesets/coast.png', W, H, pixels)


if __name__ == '__main__':
    main()
