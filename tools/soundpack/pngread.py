"""Just enough PNG reading for the asset check: size, colour type and pixel alpha.

Handles non-interlaced 8-bit greyscale, grey+alpha, RGB, RGBA and palette
images (with a tRNS chunk for palette or key-colour transparency).
"""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class PngError(Exception):
    pass


class Png:
    def __init__(self, width, height, color_type, rows, palette, trns):
        self.width = width
        self.height = height
        self.color_type = color_type
        self._rows = rows
        self._palette = palette
        self._trns = trns

    @property
    def has_alpha_channel(self):
        return self.color_type in (4, 6) or self._trns is not None

    def pixel(self, x, y):
        """(r, g, b, a) at x, y, each 0..255."""
        row = self._rows[y]
        ct = self.color_type
        if ct == 6:
            return tuple(row[4 * x:4 * x + 4])
        if ct == 2:
            rgb = tuple(row[3 * x:3 * x + 3])
            key = self._trns and struct.unpack(">HHH", self._trns[:6])
            return rgb + ((0 if key and tuple(k & 0xFF for k in key) == rgb else 255),)
        if ct == 4:
            g, a = row[2 * x], row[2 * x + 1]
            return g, g, g, a
        if ct == 0:
            g = row[x]
            key = self._trns and struct.unpack(">H", self._trns[:2])[0] & 0xFF
            return g, g, g, (0 if self._trns and key == g else 255)
        index = row[x]
        r, g, b = self._palette[3 * index:3 * index + 3]
        a = self._trns[index] if self._trns and index < len(self._trns) else 255
        return r, g, b, a


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        raise PngError("not a PNG file")
    pos = len(SIGNATURE)
    header = None
    idat = bytearray()
    palette = trns = None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if header is None:
        raise PngError("no IHDR chunk")
    width, height, depth, color_type, _, _, interlace = header
    if depth != 8 or color_type not in CHANNELS or interlace:
        raise PngError(f"unsupported PNG layout (bit depth {depth}, colour type {color_type}, interlace {interlace})")
    bpp = CHANNELS[color_type]
    stride = width * bpp
    raw = zlib.decompress(bytes(idat))
    rows = []
    prev = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = prev[i]
            corner = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + _paeth(left, up, corner)) & 0xFF
        rows.append(line)
        prev = line
    return Png(width, height, color_type, rows, palette, trns)
