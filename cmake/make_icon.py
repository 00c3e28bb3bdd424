# Packs PNG pictures into one Windows icon file (.ico), each picture kept
# as PNG (which Windows reads in icons since Vista).
#   python3 make_icon.py OUT.ico PICTURE.png...
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit("not a PNG picture")
    return struct.unpack(">II", data[16:24])


pictures = [open(path, "rb").read() for path in sys.argv[2:]]
header = struct.pack("<HHH", 0, 1, len(pictures))
entries = b""
offset = 6 + 16 * len(pictures)
for data in pictures:
    width, height = png_size(data)
    # 256 is written as 0 in the one-byte fields.
    entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(sys.argv[1], "wb") as out:
    out.write(header + entries + b"".join(pictures))
