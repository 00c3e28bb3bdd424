#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into corpus/<target>/.

Each seed is a small, well-formed or deliberately broken file of the kind the
target reads, with the target's parameter bytes in front. Run it again after
changing it; the seeds are committed so that ctest replays them on every build.
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- track maps: 37 parameter bytes, the file, then the car's keys ----------
MAP = 51


def track_params(fold=True, cx=25, cy=25, h=0, r=9, curx=25, cury=25, tile=1, mesh=1, colmap=1):
    return struct.pack("<B9i", 0 if fold else 1, cx, cy, h, r, curx, cury, tile, mesh, colmap)


def grid(cell):
    """File order: y outermost, then x, then the ten fields."""
    values = []
    for y in range(MAP):
        for x in range(MAP):
            values.extend(cell(x, y))
    return struct.pack("<%di" % len(values), *values)


def default_cell(x, y):
    tile = 22
    if x in (10, 40) or y in (10, 40):
        tile = 2
    if 11 <= x <= 39 and 11 <= y <= 39:
        tile = 1
    surface = (x + y) % 12
    obj = (x * 7 + y) % 5 if (x + y) % 3 == 0 else 0
    return [tile, (x + y) % 4, surface, obj, (x * 45) % 360, 0, 0, 0, 0, 0]


def extreme_cell(x, y):
    lo, hi = -2**31, 2**31 - 1
    pick = [lo, hi, -1, 51, 39, 12, 21, 1000000, 4, -5]
    k = (x * 3 + y) % len(pick)
    return [pick[k], pick[(k + 1) % 10], pick[(k + 2) % 10], pick[(k + 3) % 10], pick[(k + 4) % 10]] + [hi] * 5


standard = grid(default_cell)
put("track", "standard", track_params() + standard)
put("track", "standard_corner", track_params(cx=0, cy=50, h=135, r=30, curx=50, cury=0, tile=38, mesh=4) + standard)
put("track", "extremes", track_params(h=-2**31, tile=-7, mesh=99) + grid(extreme_cell))
put("track", "extremes_raw_cells",
    track_params(fold=False, cx=2**31 - 1, cy=-2**31, h=2**31 - 1, r=2**31 - 1, curx=-2**31, cury=2**31 - 1,
                 tile=2**31 - 1, mesh=-2**31, colmap=7) + grid(extreme_cell))
put("track", "empty_file", track_params())
put("track", "cut_in_a_value", track_params(cx=1, cy=1) + standard[:4 * 10 * 60 + 3])
put("track", "longer_than_a_map", track_params(cx=49, cy=49, r=60) + standard + b"\xff" * 100)
put("track", "parameters_only_short", b"\x00\x05")
# Boost cells only, then the car's keys after the file (one byte per run of up
# to eight steps: bit 0 Up, 1 Down, 2 Left, 3 Right, 4 Left Ctrl, bits 5..7 the
# run's length - 1): Up for 96 steps, then coasting for 320 while the speed
# grows without bound.
boost = grid(lambda x, y: [1, 0, 5, 0, 0, 0, 0, 0, 0, 0])
put("track", "boost_everywhere", track_params() + boost + bytes([0xE1] * 12 + [0xE0] * 40))

# ---- textures: size choice, alpha|clamp bits, filter, then pixels ---------------
# Size choices: 0:64 1:128 2:256 3:512 4:1024 5:0 6:1 7:2 8:3 9:5 10:17 11:100 12:-1 13:-128


def pixels(n, bpp):
    return bytes((i * 37 + (i // bpp) * 11) & 0xFF for i in range(n * n * bpp))


put("textures", "rgb_64_mipmapped", bytes([0, 0, 2]) + pixels(64, 3))
put("textures", "rgba_64_linear_clamped", bytes([0, 3, 1]) + pixels(64, 4))
put("textures", "rgb_3_nearest", bytes([8, 0, 0]) + pixels(3, 3))
put("textures", "rgb_17_short_file", bytes([10, 2, 2]) + pixels(17, 3)[:100])
put("textures", "rgba_5_longer_file", bytes([9, 1, 1]) + pixels(5, 4) + b"\x01" * 50)
put("textures", "empty_file_128", bytes([1, 0, 2]))
put("textures", "size_0", bytes([5, 0, 2]) + b"\x10" * 12)
put("textures", "negative_size", bytes([12, 1, 0]) + b"\x10" * 12)
put("textures", "unknown_filter", bytes([6, 0, 7]) + b"\x80\x80\x80")
put("textures", "negative_filter", bytes([7, 1, 0xFE]) + b"\x80" * 16)

# ---- meshes: scale choice, then triangles of 8 floats per vertex ----------------


def vertex(nx, ny, nz, t, s, x, y, z):
    return struct.pack("<8f", nx, ny, nz, t, s, x, y, z)


tri = vertex(0, 1, 0, 0, 0, -1, 0, -1) + vertex(0, 1, 0, 0, 1, -1, 0, 1) + vertex(0, 1, 0, 1, 1, 1, 0, 1)
quad = tri + vertex(0, 1, 0, 0, 0, -1, 0, -1) + vertex(0, 1, 0, 1, 1, 1, 0, 1) + vertex(0, 1, 0, 1, 0, 1, 0, -1)
nan, inf = float("nan"), float("inf")
odd = vertex(nan, inf, -inf, nan, inf, nan, inf, -inf) + vertex(1e38, -1e38, 0, 0, 0, 3e38, -3e38, 1e-45) * 2
put("meshes", "one_triangle", bytes([0]) + tri)
put("meshes", "square_scaled", bytes([1]) + quad)
put("meshes", "tail_shorter_than_a_triangle", bytes([2]) + quad + tri[:50])
put("meshes", "nan_and_infinite", bytes([0]) + odd)
put("meshes", "huge_scale", bytes([5]) + quad)
put("meshes", "empty_file", bytes([3]))
put("meshes", "one_byte", bytes([4, 0x42]))

# ---- font pictures: BMP file images ---------------------------------------------


def bmp(width, height, bits, rows, palette=b"", compression=0, header_size=40, file_size=None):
    """rows: the pixel array exactly as stored (bottom-up, padded)."""
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, compression, len(rows), 2835, 2835,
                       len(palette) // 4, 0)
    if header_size > 40:
        info += b"\x00" * (header_size - 40)
    offset = 14 + len(info) + len(palette)
    total = offset + len(rows)
    head = b"BM" + struct.pack("<IHHI", file_size if file_size is not None else total, 0, 0, offset)
    return head + info + palette + rows


def one_bit_font(width=320, height=48):
    stride = ((width + 31) // 32) * 4
    rows = bytearray()
    for y in range(height):
        row = bytearray(stride)
        for x in range(width):
            if (x // 4 + y // 4) % 2 == 0 and x % 16 not in (0, 15):
                row[x // 8] |= 0x80 >> (x % 8)
        rows += row
    return bmp(width, height, 1, bytes(rows), palette=b"\x00\x00\x00\x00\xff\xff\xff\x00")


font_like = one_bit_font()
put("font", "font_sized_1bit", font_like)
put("font", "font_sized_24bit", bmp(320, 48, 24, bytes((i * 7) & 0xFF for i in range(320 * 3 * 48))))
put("font", "font_sized_top_down", bmp(320, -48, 24, bytes((i * 5) & 0xFF for i in range(320 * 3 * 48))))
put("font", "other_size_1bit", one_bit_font(16, 16))
put("font", "tiny_24bit_2x2", bmp(2, 2, 24, b"\xff\x00\x00\x00\xff\x00\x00\x00\x00\xff\xff\xff\x00\x00"))
pal8 = b"".join(struct.pack("<BBBB", i, 255 - i, i // 2, 0) for i in range(256))
put("font", "palette_8bit", bmp(4, 4, 8, bytes(range(16)), palette=pal8))
put("font", "rle8", bmp(4, 2, 8, b"\x04\x01\x00\x00\x04\x02\x00\x01", palette=pal8, compression=1))
put("font", "pixels_cut_short", font_like[:len(font_like) // 2])
put("font", "header_only", font_like[:54])
put("font", "length_field_too_large", font_like[:2] + struct.pack("<I", 0x7fffffff) + font_like[6:])
put("font", "not_a_bmp", b"PK\x03\x04 not a picture")
put("font", "huge_dimensions", bmp(0x7fff, 0x7fff, 24, b"\x00" * 64))

# ---- sound effects: rate bytes, then the WAV file --------------------------------


def wav(rate, channels, bits, frames, fmt=1, data=None, extra=b""):
    if data is None:
        step = bits // 8
        data = bytearray()
        for i in range(frames):
            for c in range(channels):
                v = 20000 if (i // 8) % 2 else -20000
                if bits == 8:
                    data.append(128 + v // 256)
                elif bits == 16:
                    data += struct.pack("<h", v)
                elif bits == 32 and fmt == 3:
                    data += struct.pack("<f", v / 32768)
                else:
                    data += struct.pack("<i", v << 16)
        data = bytes(data)
    block = channels * bits // 8
    fmt_chunk = struct.pack("<HHIIHH", fmt, channels, rate, rate * block, block, bits) + extra
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt_chunk)) + fmt_chunk + b"data" + struct.pack(
        "<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def rate(hz):
    return struct.pack("<i", hz)


put("wav", "mono16_22050", rate(30000) + wav(22050, 1, 16, 400))
put("wav", "stereo8_11025", rate(11025) + wav(11025, 2, 8, 300))
put("wav", "float32_48000", rate(96000) + wav(48000, 1, 32, 200, fmt=3))
put("wav", "full_scale_square", rate(44100) + wav(44100, 1, 16, 256, data=struct.pack("<2h", -32768, 32767) * 128))
put("wav", "data_length_past_end", rate(8000) + wav(8000, 1, 16, 100)[:-80])
put("wav", "zero_rate", rate(0) + wav(0, 1, 16, 10))
put("wav", "six_channels", rate(-5) + wav(48000, 6, 16, 40))
put("wav", "no_data_chunk", rate(48000) + wav(48000, 1, 16, 10)[:36])
put("wav", "huge_rate", rate(2**31 - 1) + wav(48000, 1, 16, 64))
put("wav", "not_a_wav", rate(1) + b"OggS not a wave file")

# ---- XM modules: script length, script, then the module --------------------------
# Script steps (top 3 bits): 0 jump in song, 1 jump past the end, 2 long render,
# 3 volume, 4 pause, 5 double jump, 6..7 queries.
MUSIC = os.path.join(HERE, "..", "music", "modules")
scripts = {
    "plain": bytes([0]),
    "jumps": bytes([6, 0x01, 0x22, 0x40, 0x03, 0x20, 0xA5]),
    "pause_volume_queries": bytes([7, 0x7F, 0x81, 0x62, 0xC0, 0x00, 0x42, 0xE0]),
    "long": bytes([3, 0x5F, 0x05, 0x5F]),
}
for module in sorted(os.listdir(MUSIC)):
    if not module.endswith(".xm"):
        continue
    with open(os.path.join(MUSIC, module), "rb") as f:
        xm = f.read()
    for name, script in scripts.items():
        put("xm", module[:-3] + "_" + name, script + xm)
put("xm", "not_a_module", bytes([2, 0x21, 0x40]) + b"Extended Module: but nothing after it")

# A few hundred bytes whose data chunk claims 1.4 GB (found by fuzzing): must load
# what is there without allocating what the chunk claims.
claim = wav(8000, 1, 16, 64)
claim = claim[:40] + struct.pack("<I", 0x57000002) + claim[44:]
put("wav", "data_chunk_claims_gigabytes", rate(8000) + claim)

# The same modules read through the file source (bit 4 of the first byte).
for module in ("tiny.xm", "effects.xm", "eight_channels.xm"):
    with open(os.path.join(MUSIC, module), "rb") as f:
        xm = f.read()
    put("xm", module[:-3] + "_from_file", bytes([16 | 6, 0x01, 0x22, 0x40, 0x03, 0x20, 0xA5]) + xm)
# The same without the RIFF header (SDL reads such files too); found by fuzzing
# and kept as found (seed no_riff_header_data_claims_gigabytes, not written here).

# ---- lap records: the file itself ------------------------------------------
def fnv32(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def lap_record(keys, version=1, cell=(16, 11), heading=110.0, model=0):
    body = b"DLAP" + struct.pack("<IQIi", version, 0x1234, len(keys), model)
    body += struct.pack("<ii11f", cell[0], cell[1], 0, 0, heading, 0, 0, 0, 0.028, 5.0, 1.0, 0, 0)
    body += struct.pack("<ii3f", 16, 11, 0, 0, heading)
    body += bytes(keys)
    return body + struct.pack("<I", fnv32(body))


drive = [1] * 200 + [1 | 4] * 100 + [1 | 16 | 8] * 80 + [2] * 50
put("record", "valid_lap", lap_record(drive))
put("record", "handbrake_slides", lap_record([1 | 16 | (4 if (i // 40) % 2 else 8) for i in range(400)], model=2))
put("record", "start_on_border", lap_record([1] * 300, cell=(50, 0), heading=-3.0e6))
put("record", "cut_short", lap_record(drive)[:-9])
put("record", "newer_version", lap_record(drive, version=7))
flipped = bytearray(lap_record(drive))
flipped[7] ^= 0x04  # version 1 reads as 67108865
put("record", "version_bit_flipped", bytes(flipped))
put("record", "bad_keys", lap_record([0xFF] * 20))
put("record", "both_ways_held", lap_record([1 | 2, 4 | 8, 31, 2 | 16] * 50))
put("record", "nan_heading", lap_record(drive, heading=float("nan")))
put("record", "absurd_heading", lap_record(drive, heading=1.0e30))
