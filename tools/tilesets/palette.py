"""The colours of content/palette.gpl by name, for the scripts that draw pictures in them."""


def read_palette(path='content/palette.gpl'):
    colours = {}
    for line in open(path):
        parts = line.split()
        if len(parts) >= 4 and parts[0].isdigit():
            colours[' '.join(parts[3:])] = (int(parts[0]), int(parts[1]), int(parts[2]))
    return colours
