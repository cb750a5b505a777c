#!/usr/bin/env bash
# Runs the game for a number of frames with a screenshot and checks that a real
# picture came out (a PNG of the expected size that is not one flat colour).
# usage: screenshot-check.sh OUT.png WxH -- command [args...]
set -euo pipefail
out=$1 size=$2
shift 3
rm -f "$out"
"$@"
[ -s "$out" ] || { echo "no screenshot at $out"; exit 1; }
python3 - "$out" "$size" <<'PY'
import struct, sys, zlib
path, size = sys.argv[1], sys.argv[2]
data = open(path, 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
w, h = struct.unpack('>II', data[16:24])
want = tuple(int(v) for v in size.split('x'))
assert (w, h) == want, f'size {w}x{h}, expected {want}'
# Decode the rows (RGBA, 8-bit, as the game writes them) and look for more than one colour.
chunks, i = [], 8
while i < len(data):
    n = struct.unpack('>I', data[i:i + 4])[0]
    if data[i + 4:i + 8] == b'IDAT':
        chunks.append(data[i + 8:i + 8 + n])
    i += 12 + n
raw, stride = zlib.decompress(b''.join(chunks)), 4 * w
prev, colours = bytearray(stride), set()
for y in range(h):
    f, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for x in range(stride):
        a = row[x - 4] if x >= 4 else 0
        b = prev[x]
        c = prev[x - 4] if x >= 4 else 0
        if f == 1: row[x] = (row[x] + a) & 255
        elif f == 2: row[x] = (row[x] + b) & 255
        elif f == 3: row[x] = (row[x] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    if y % 64 == 0:
        colours.update(bytes(row[k:k + 3]) for k in range(0, stride, 64))
    prev = row
assert len(colours) > 8, 'flat picture'
print(f'{path}: {w}x{h} ok')
PY
