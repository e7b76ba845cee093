#!/usr/bin/env python3
"""Shows a screenshot as a player with deuteranopia (no working green cones) sees it.

    python3 tools/colour_vision.py IN.png OUT.png [--crop X,Y,W,H] [--zoom N] [--plain]

The simulation is the Machado, Oliveira and Fernandes (2009) model at full severity, applied in
linear light. --crop (top-left origin, pixels) and --zoom (whole-number nearest-neighbour
scaling) help to look at a small part such as the board; --plain crops and zooms without the
simulation. Reads and writes 8-bit RGB or RGBA PNGs with the standard library alone.
"""

import argparse
import struct
import sys
import zlib

# Deuteranopia at severity 1.0, for linear RGB.
DEUTERANOPIA = (
    (0.367322, 0.860646, -0.227968),
    (0.280085, 0.672501, 0.047413),
    (-0.011820, 0.042940, 0.968881),
)

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class PngError(Exception):
    pass


def read_png(path):
    """Returns (width, height, channels, rows) with rows as bytearrays of width*channels."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise PngError(f"{path}: cannot read: {e.strerror}")
    if not data.startswith(PNG_SIGNATURE):
        raise PngError(f"{path}: not a PNG file")
    pos = len(PNG_SIGNATURE)
    header = None
    idat = []
    while pos + 8 <= len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        if len(body) != length:
            raise PngError(f"{path}: the file ends inside a chunk")
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise PngError(f"{path}: no image header")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise PngError(f"{path}: only 8-bit RGB or RGBA without interlacing is supported")
    try:
        raw = zlib.decompress(b"".join(idat))
    except zlib.error as e:
        raise PngError(f"{path}: damaged image data ({e})")
    stride = width * channels
    if len(raw) < height * (stride + 1):
        raise PngError(f"{path}: the image data is shorter than its size says")
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1 : start + 1 + stride])
        unfilter(kind, row, previous, channels, path)
        rows.append(row)
        previous = row
    return width, height, channels, rows


def unfilter(kind, row, previous, bpp, path):
    n = len(row)
    if kind == 0:
        return
    if kind == 1:
        for i in range(bpp, n):
            row[i] = (row[i] + row[i - bpp]) & 0xFF
    elif kind == 2:
        for i in range(n):
            row[i] = (row[i] + previous[i]) & 0xFF
    elif kind == 3:
        for i in range(n):
            left = row[i - bpp] if i >= bpp else 0
            row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(n):
            a = row[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            row[i] = (row[i] + pred) & 0xFF
    else:
        raise PngError(f"{path}: unknown row filter {kind}")


def write_png(path, width, height, channels, rows):
    def chunk(kind, body):
        crc = zlib.crc32(kind + body) & 0xFFFFFFFF
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)

    colour = 6 if channels == 4 else 2
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    png = (
        PNG_SIGNATURE
        + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )
    with open(path, "wb") as f:
        f.write(png)


def to_linear(v):
    c = v / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_byte(c):
    c = min(max(c, 0.0), 1.0)
    s = c * 12.92 if c <= 0.0031308 else 1.055 * (c ** (1.0 / 2.4)) - 0.055
    return int(round(s * 255.0))


def simulate_pixel(r, g, b, table):
    lr, lg, lb = table[r], table[g], table[b]
    m = DEUTERANOPIA
    return (
        to_byte(m[0][0] * lr + m[0][1] * lg + m[0][2] * lb),
        to_byte(m[1][0] * lr + m[1][1] * lg + m[1][2] * lb),
        to_byte(m[2][0] * lr + m[2][1] * lg + m[2][2] * lb),
    )


def simulate(rows, channels):
    table = [to_linear(v) for v in range(256)]
    cache = {}
    out = []
    for row in rows:
        new = bytearray(row)
        for i in range(0, len(row), channels):
            key = (row[i], row[i + 1], row[i + 2])
            mapped = cache.get(key)
            if mapped is None:
                mapped = simulate_pixel(*key, table)
                cache[key] = mapped
            new[i : i + 3] = bytes(mapped)
        out.append(new)
    return out


def crop(rows, channels, box, width, height):
    x, y, w, h = box
    if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > width or y + h > height:
        raise PngError(f"crop {x},{y},{w},{h} does not lie inside the {width}x{height} picture")
    return [row[x * channels : (x + w) * channels] for row in rows[y : y + h]], w, h


def zoom(rows, channels, factor):
    out = []
    for row in rows:
        wide = bytearray()
        for i in range(0, len(row), channels):
            wide += row[i : i + channels] * factor
        out.extend(bytearray(wide) for _ in range(factor))
    return out


def parse_box(text):
    try:
        parts = [int(p) for p in text.split(",")]
    except ValueError:
        parts = []
    if len(parts) != 4:
        raise argparse.ArgumentTypeError(f"expected X,Y,W,H in whole pixels, found '{text}'")
    return tuple(parts)


def parse_zoom(text):
    try:
        value = int(text)
    except ValueError:
        value = 0
    if not 1 <= value <= 16:
        raise argparse.ArgumentTypeError(f"expected a whole number from 1 to 16, found '{text}'")
    return value


def main(argv):
    parser = argparse.ArgumentParser(description="Deuteranopia view of a PNG screenshot.")
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("--crop", type=parse_box, help="X,Y,W,H from the top-left corner")
    parser.add_argument("--zoom", type=parse_zoom, default=1)
    parser.add_argument("--plain", action="store_true", help="crop and zoom only")
    args = parser.parse_args(argv)
    try:
        width, height, channels, rows = read_png(args.input)
        if args.crop:
            rows, width, height = crop(rows, channels, args.crop, width, height)
        if not args.plain:
            rows = simulate(rows, channels)
        if args.zoom > 1:
            rows = zoom(rows, channels, args.zoom)
            width, height = width * args.zoom, height * args.zoom
        write_png(args.output, width, height, channels, rows)
    except PngError as e:
        print(f"colour_vision: {e}", file=sys.stderr)
        return 2
    except OSError as e:
        print(f"colour_vision: {args.output}: cannot write: {e.strerror}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
