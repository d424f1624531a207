"""Draws the program's icon, a phone with a spanner over it, as mainicon.ico
(one 16 x 16 image, 32 bits with an AND mask)."""
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent

# One character a pixel: ' ' clear, the rest from PALETTE.
ROWS = [
    "                ",
    "   kkkkkkkk     ",
    "  kggggggggk    ",
    "  kgkkkkkkgk    ",
    "  kgksssssgk    ",
    "  kgksssssgk    ",
    "  kgksssssgk    ",
    "  kgksssssgk  oo",
    "  kgksssssgk ooo",
    "  kgkkkkkkgkoooo",
    "  kggggggggooo  ",
    "  kgggwwggooo   ",
    "  kgggwwgooo    ",
    "  kgggggoOo     ",
    "   kkkkoOo      ",
    "        o       ",
]
PALETTE = {
    'k': (48, 56, 68),     # the phone's edge
    'g': (120, 132, 148),  # its case
    's': (150, 205, 240),  # the screen
    'w': (236, 240, 244),  # the key
    'o': (232, 140, 40),   # the spanner
    'O': (170, 96, 20),    # its shadow
}


def icon_bytes():
    size = 16
    pixels, mask = b'', b''
    for row in reversed(ROWS):  # bottom-up
        bits = 0
        for x, ch in enumerate(row):
            if ch == ' ':
                pixels += b'\0\0\0\0'
                bits |= 1 << (31 - x)
            else:
                r, g, b = PALETTE[ch]
                pixels += bytes((b, g, r, 255))
        mask += struct.pack('>I', bits)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


if __name__ == '__main__':
    (HERE / 'mainicon.ico').write_bytes(icon_bytes())
