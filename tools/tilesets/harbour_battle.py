#!/usr/bin/env python3
"""Draws content/maps/battle/harbour.png, the ground of the fights on Saltmere's quay, in the coast tiles' colours.

Like the other battle backgrounds it is 1008 x 576, two screen pixels to a pixel of the drawing, and shows (from the
top) the dusk sky over the far shore and the cape, the harbour's water with its moored boats, the quay's coping
stones and boards, and the salt-white flagstones that the fighters stand on.

Run it from the project's root: python3 tools/tilesets/harbour_battle.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pngio import write_png  # noqa: E402
from palette import read_palette  # noqa: E402

W, H = 504, 288
SCALE = 2
HORIZON = 47
QUAY = 80
BOARDS_END = 114


P = read_palette()
pixels = [P['night']] * (W * H)


def put(x, y, colour, alpha=255):
    if not (0 <= x < W and 0 <= y < H):
        return
    c = P[colour] if isinstance(colour, str) else colour
    if alpha >= 255:
        pixels[y * W + x] = c
        return
    r, g, b = pixels[y * W + x]
    t = alpha / 255
    pixels[y * W + x] = (round(r + (c[0] - r) * t), round(g + (c[1] - g) * t), round(b + (c[2] - b) * t))


def get(x, y):
    return pixels[y * W + x]


def rect(x, y, w, h, colour):
    for yy in range(y, y + h):
        for xx in range(x, x + w):
            put(xx, yy, colour)


def noise(x, y, seed=0):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n ^ (n >> 16)) / 0xFFFFFFFF


def glow(cx, cy, radius, colour='lamplight', strength=90, squash=1.0):
    for yy in range(int(cy - radius * squash), int(cy + radius * squash) + 1):
        for xx in range(int(cx - radius), int(cx + radius) + 1):
            d = math.hypot(xx - cx, (yy - cy) / squash)
            if d < radius:
                put(xx, yy, colour, int(strength * (1 - d / radius) ** 2))


class Shape:
    """Pixels drawn into a mask first, so that the whole can be outlined before it is laid over the picture."""

    def __init__(self):
        self.cells = {}

    def put(self, x, y, colour):
        self.cells[(x, y)] = colour

    def rect(self, x, y, w, h, colour):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, colour)

    def lay(self, edge='outline'):
        for (x, y), colour in self.cells.items():
            put(x, y, colour)
        for (x, y) in list(self.cells):
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if (x + dx, y + dy) not in self.cells:
                    put(x + dx, y + dy, edge)


# ---------------------------------------------------------------- sky

SKY_BANDS = [(0, 'night'), (13, 'dusk dark'), (22, 'plum'), (29, 'violet'), (35, 'red'), (40, 'ember'), (44, 'flame')]


def sky():
    for y in range(HORIZON):
        band = max(i for i, (top, _) in enumerate(SKY_BANDS) if top <= y)
        colour = SKY_BANDS[band][1]
        below = SKY_BANDS[band + 1] if band + 1 < len(SKY_BANDS) else None
        for x in range(W):
            c = colour
            # Two rows of checks soften each change of band, as the road's sky does.
            if below and y == below[0] - 1 and (x + y) % 2 == 0:
                c = below[1]
            if below and y == below[0] - 2 and (x + y) % 4 == 0:
                c = below[1]
            put(x, y, c)
    for k in range(70):
        x, y = int(noise(k, 1, 5) * W), int(noise(k, 2, 5) ** 1.6 * 24)
        put(x, y, 'white' if noise(k, 3, 5) > 0.7 else 'mist')
    for k in range(6):
        x, y = int(noise(k, 4, 6) * W), 2 + int(noise(k, 5, 6) * 14)
        put(x, y, 'white')
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            put(x + dx, y + dy, 'dusk light')


def far_shore():
    """Low hills on the left, and the cape's rock with its red-banded light-tower on the right."""
    for x in range(0, 230):
        top = HORIZON - 3 - int(3 * (1 + math.sin(x / 23.0)) + 2 * (1 + math.sin(x / 9.0 + 1)) * (x < 150))
        for y in range(top, HORIZON):
            put(x, y, 'plum' if y == top else 'dusk dark')
    for x in range(372, W):
        t = (x - 372) / 132
        top = HORIZON - int(11 * math.sin(math.pi * min(1.0, t * 1.3)) ** 0.6) - 1
        for y in range(top, HORIZON):
            put(x, y, 'night' if y > top + 1 or noise(x, y, 9) > 0.4 else 'dusk dark')
    tower = Shape()
    base = HORIZON - 11
    tower.rect(432, base - 14, 6, 14, 'parchment dark')
    for band in (base - 11, base - 5):
        tower.rect(432, band, 6, 3, 'red')
    tower.rect(432, base - 14, 1, 14, 'white')
    tower.rect(431, base - 16, 8, 2, 'stone')
    tower.rect(433, base - 19, 4, 3, 'stone light')
    tower.rect(433, base - 20, 4, 1, 'stone dark')
    tower.lay('night')


# ---------------------------------------------------------------- water

def water():
    for y in range(HORIZON, QUAY):
        depth = (y - HORIZON) / (QUAY - HORIZON)
        dash = 2 + int(depth * 9)
        for x in range(W):
            colour = 'dusk dark' if y > HORIZON + 1 else 'dusk'
            row = (y + (x // 37) % 2) % 3
            if row == 0 and noise(x // dash, y, 1) > 0.62:
                colour = 'dusk'
            if row == 1 and noise(x // dash, y, 2) > 0.9:
                colour = 'dusk light'
            # The sky's last light runs across the far water, brightest under the sunset.
            if y < HORIZON + 7 and noise(x // 3, y, 3) > 0.55 + 0.06 * (y - HORIZON):
                colour = 'lilac' if y < HORIZON + 3 else 'violet'
            if abs(x - 270) < 34 - 3 * (y - HORIZON) ** 0.8 and y % 2 == 0 and noise(x // 2, y, 4) > 0.45:
                colour = 'flame' if y < HORIZON + 8 else 'ember'
            # The quay's shadow falls on the water at its foot.
            if y >= QUAY - 3 and noise(x, y, 5) > 0.25:
                colour = 'night'
            put(x, y, colour)


def reflection(x0, x1, y0, colours, seed):
    """Broken strokes of a hull's colours on the water under it."""
    for y in range(y0, min(y0 + 6, QUAY - 2)):
        for x in range(x0, x1):
            if noise(x // 3, y, seed) > 0.45 + 0.08 * (y - y0):
                put(x, y, colours[(y - y0) % len(colours)])
            elif (y - y0) % 2 == 0:
                put(x, y, 'night')


def hull(shape, x0, length, waterline, height, colours, sheer=4):
    """A hull above its waterline, seen from the side with its bow to the right: the gunwale sweeps up to the bow and a
    little to the stern, the stem rakes forward, and a stripe runs under the gunwale over strakes of planking."""
    gunwale, stripe, planks, keel = colours
    for x in range(x0, x0 + length):
        t = (x - x0) / (length - 1)
        rise = sheer * max(0.0, (t - 0.6) / 0.4) ** 2 + 1.5 * max(0.0, (0.25 - t) / 0.25) ** 2
        top = waterline - height - int(round(rise))
        bottom = waterline
        if t > 0.82:
            bottom = waterline - int(round((height + rise - 2) * ((t - 0.82) / 0.18) ** 1.4))
        for y in range(top, bottom):
            k = y - top
            if k == 0:
                c = gunwale
            elif k in (1, 2):
                c = stripe
            elif y >= waterline - 2:
                c = keel
            else:
                c = planks if (waterline - y) % 3 else keel
            shape.put(x, y, c)


def sail_boat(x0, length, waterline, mast_height, colours, sail, sail_shade, cabin):
    boat = Shape()
    height = 8
    hull(boat, x0, length, waterline, height, colours)
    deck = waterline - height
    mast = x0 + int(length * 0.55)
    boat.rect(mast, deck - mast_height, 2, mast_height, 'wood dark')
    boat.rect(mast, deck - mast_height, 1, mast_height, 'wood')
    # The sail is furled along its boom, which rests over the cabin roof.
    boom_y = deck - 11
    boat.rect(x0 + 6, boom_y, mast - x0 - 5, 1, 'wood dark')
    for x in range(x0 + 8, mast - 1):
        bulge = 3 + (1 if math.sin((x - x0) / 2.5) > 0.3 else 0)
        for y in range(boom_y - bulge, boom_y):
            boat.put(x, y, sail_shade if y == boom_y - 1 or (x - x0) % 7 == 0 else sail)
    if cabin:
        boat.rect(x0 + 7, deck - 5, 18, 5, 'parchment dark')
        boat.rect(x0 + 6, deck - 7, 20, 2, 'wine')
        boat.rect(x0 + 12, deck - 4, 4, 3, 'lamplight')
        boat.rect(x0 + 19, deck - 4, 3, 3, 'lamplight')
    boat.lay()
    # Stays from the masthead to the bow and the stern, thin against the sky.
    head = (mast, deck - mast_height)
    for end in ((x0 + length - 1, deck - 4), (x0 + 1, deck - 1)):
        steps = max(abs(end[0] - head[0]), abs(end[1] - head[1]))
        for s in range(1, steps):
            x = head[0] + (end[0] - head[0]) * s // steps
            y = head[1] + (end[1] - head[1]) * s // steps
            if (x, y) not in boat.cells:
                put(x, y, 'ink')
    if cabin:
        glow(x0 + 16, deck - 3, 12, 'lamplight', 70)
    reflection(x0 + 2, x0 + int(length * 0.85), waterline + 1, [colours[1], colours[2], 'night'], x0)


def rowing_boat(x0, length, waterline, colours):
    boat = Shape()
    hull(boat, x0, length, waterline, 5, colours, sheer=2)
    # Oars shipped along the gunwale.
    boat.rect(x0 + 6, waterline - 7, length - 14, 1, 'sand')
    boat.lay()
    reflection(x0 + 1, x0 + int(length * 0.85), waterline + 1, [colours[1], 'night'], x0 + 1)


def piles():
    """The timber piles that the boats tie up to, standing out of the water before the quay."""
    for x in (44, 172, 312, 452):
        pile = Shape()
        pile.rect(x, QUAY - 12, 4, 12, 'wood')
        pile.rect(x, QUAY - 12, 1, 12, 'wood light')
        pile.rect(x + 3, QUAY - 12, 1, 12, 'wood dark')
        pile.rect(x, QUAY - 13, 4, 1, 'sand')
        pile.rect(x, QUAY - 5, 4, 1, 'teal dark')
        pile.lay()


def rope(a, b, sag):
    steps = abs(b[0] - a[0])
    for s in range(steps + 1):
        t = s / steps
        x = a[0] + (b[0] - a[0]) * t
        y = a[1] + (b[1] - a[1]) * t + sag * 4 * t * (1 - t)
        put(int(round(x)), int(round(y)), 'sand')


# ---------------------------------------------------------------- the quay

def coping():
    """The quay's edge: long coping stones, lit on top, with a dark line where they meet the water."""
    for x in range(W):
        put(x, QUAY - 1, 'outline')
    x = -7
    k = 0
    while x < W:
        w = 26 + int(noise(k, 0, 12) * 14)
        for xx in range(x, x + w):
            for y in range(QUAY, QUAY + 6):
                if xx == x + w - 1:
                    c = 'stone'
                elif y == QUAY:
                    c = 'white' if noise(xx, y, 13) > 0.3 else 'mist'
                elif y == QUAY + 5:
                    c = 'stone'
                else:
                    c = 'silver' if noise(xx // 4, y, k) > 0.25 else 'mist'
                put(xx, y, c)
        x += w
        k += 1
    for x in range(W):
        put(x, QUAY + 6, 'stone dark')


def boards():
    """Weathered boards along the quay, five pixels a board, their ends staggered and nailed at the joists."""
    top = QUAY + 7
    for y in range(top, BOARDS_END):
        board = (y - top) // 5
        sy = (y - top) % 5
        offset = int(noise(board, 1, 21) * 60)
        for x in range(W):
            length = 48 + int(noise((x + offset) // 60, board, 22) * 20)
            end = (x + offset) % 60 == 0
            if sy == 4:
                c = 'wood dark'
            elif end:
                c = 'ink' if sy > 0 else 'wood dark'
            elif sy == 0:
                c = 'sand' if noise(x // 7, board, 23) > 0.5 else 'wood light'
            else:
                c = 'wood light' if noise((x + offset) // length, board, 24) > 0.4 else 'wood'
                if noise(x, y, 25) > 0.93:
                    c = 'wood'
                if noise(x // 2, y, 26) > 0.97:
                    c = 'wood dark'
            put(x, y, c)
        if sy == 2:
            for x in range(10, W, 36):
                put(x + board % 2 * 18, y, 'stone light')
    for x in range(W):
        put(x, BOARDS_END, 'ink')
        put(x, BOARDS_END + 1, 'stone dark')


def flagstones():
    """Salt-white flags in courses, their joints staggered; dusk dims them towards the viewer's feet."""
    top = BOARDS_END + 2
    course_height = 16
    for course in range((H - top) // course_height + 1):
        y0 = top + course * course_height
        x = -int(noise(course, 0, 31) * 30)
        k = 0
        while x < W:
            w = 26 + int(noise(k, course, 32) * 20)
            fill = 'silver' if noise(k, course, 33) < 0.5 else 'stone light'
            light = 'mist' if fill == 'silver' else 'silver'
            shade = 'stone light' if fill == 'silver' else 'stone'
            for yy in range(y0, min(y0 + course_height, H)):
                for xx in range(x, x + w):
                    sy, sx = yy - y0, xx - x
                    if sx == w - 1 or sy == course_height - 1:
                        c = 'stone'
                    elif sy == 0 or sx == 0:
                        c = light
                    elif sy == course_height - 2 or sx == w - 2:
                        c = shade
                    else:
                        c = fill
                        # Worn hollows and the odd grain of salt.
                        if noise(xx // 3, yy // 2, 34 + k) > 0.96:
                            c = shade
                        elif noise(xx, yy, 35) > 0.992:
                            c = light
                    put(xx, yy, c)
            x += w
            k += 1
    # A film of dusk over the near ground keeps the fighters' feet and the figures over them clear.
    for y in range(top, H):
        alpha = int(20 + 50 * (y - top) / (H - top))
        for x in range(W):
            put(x, y, 'dusk', alpha)


# ---------------------------------------------------------------- things on the quay

def bollard(x):
    post = Shape()
    post.rect(x, QUAY - 4, 6, 8, 'stone dark')
    post.rect(x - 1, QUAY - 5, 8, 2, 'stone')
    post.rect(x + 1, QUAY - 3, 1, 6, 'stone')
    post.lay()


def lamp_post(x, foot):
    post = Shape()
    post.rect(x, foot - 44, 2, 44, 'stone dark')
    post.rect(x - 2, foot - 2, 6, 2, 'stone dark')
    post.rect(x - 3, foot - 52, 8, 8, 'lamplight')
    post.rect(x - 2, foot - 51, 6, 6, 'glow')
    post.rect(x - 4, foot - 54, 10, 2, 'stone dark')
    post.rect(x - 2, foot - 56, 6, 2, 'stone dark')
    post.rect(x - 3, foot - 44, 8, 1, 'stone dark')
    post.lay()
    glow(x + 1, foot - 48, 26, 'lamplight', 80)
    glow(x + 1, foot + 2, 30, 'lamplight', 45, 0.35)


def crates(x, foot):
    pile = Shape()
    for bx, by, size in ((x, foot - 14, 14), (x + 14, foot - 12, 12), (x + 4, foot - 26, 12)):
        pile.rect(bx, by, size, size, 'wood')
        pile.rect(bx, by, size, 1, 'wood light')
        pile.rect(bx, by + size - 1, size, 1, 'wood dark')
        pile.rect(bx + size - 1, by, 1, size, 'wood dark')
        for d in range(1, size - 1):
            pile.put(bx + d, by + d, 'wood dark')
    pile.lay()


def rope_coil(x, y):
    coil = Shape()
    for yy in range(-3, 4):
        for xx in range(-7, 8):
            r = (xx / 7) ** 2 + (yy / 3.5) ** 2
            if r <= 1:
                ring = int(r * 3)
                coil.put(x + xx, y + yy, ['wood dark', 'sand', 'wood light', 'sand'][ring])
    coil.lay()


def keep_few_colours(most=256):
    """The game keeps a map's page of at most 256 colours as one byte a pixel, so the glows' blends are brought within
    them: the commonest colours stay, and each rarer one takes the nearest of those."""
    counts = {}
    for c in pixels:
        counts[c] = counts.get(c, 0) + 1
    if len(counts) <= most:
        return
    kept = sorted(counts, key=lambda c: (-counts[c], c))[:most]
    nearest = {c: min(kept, key=lambda k: sum((a - b) ** 2 for a, b in zip(c, k))) for c in counts}
    pixels[:] = [nearest[c] for c in pixels]


def main():
    sky()
    far_shore()
    water()
    sail_boat(60, 104, QUAY - 5, 40, ('parchment dark', 'red', 'wood', 'wood dark'), 'red', 'wine', True)
    rowing_boat(200, 40, QUAY - 4, ('wood light', 'teal', 'wood', 'wood dark'))
    sail_boat(326, 84, QUAY - 7, 34, ('white', 'teal dark', 'dusk', 'night'), 'parchment dark', 'sand', False)
    piles()
    coping()
    for x in (40, 168, 308, 448):
        bollard(x)
    rope((156, QUAY - 12), (42, QUAY - 6), 2)
    rope((158, QUAY - 12), (170, QUAY - 6), 1)
    rope((328, QUAY - 13), (310, QUAY - 6), 1)
    rope((234, QUAY - 8), (309, QUAY - 6), 2)
    boards()
    flagstones()
    crates(6, BOARDS_END - 2)
    rope_coil(486, BOARDS_END - 6)
    lamp_post(30, BOARDS_END + 4)
    lamp_post(470, BOARDS_END + 4)

    keep_few_colours()
    big = []
    for y in range(H * SCALE):
        row = pixels[(y // SCALE) * W:(y // SCALE + 1) * W]
        for c in row:
            big.extend([c + (255,)] * SCALE)
    write_png('content/maps/battle/harbour.png', W * SCALE, H * SCALE, big)


if __name__ == '__main__':
    main()
