# Prints the largest absolute sample of a raw signed 16-bit little-endian file.
import sys
from array import array

samples = array("h")
with open(sys.argv[1], "rb") as f:
    data = f.read()
samples.frombytes(data[: len(data) // 2 * 2])
if sys.byteorder != "little":
    samples.byteswap()
print(max((abs(s) for s in samples), default=0))
