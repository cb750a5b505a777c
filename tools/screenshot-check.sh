#!/usr/bin/env bash
# Runs the game for a number of frames with a screenshot and checks that a real
# picture came out (a PNG of the expected size that is not one flat colour),
# then that each named region holds what the screen should draw there.
#
# usage: screenshot-check.sh OUT.png WxH [--region SPEC]... -- command [args...]
#
# SPEC is NAME:X0,Y0,X1,Y1:CHECK, the rectangle as fractions of the picture
# (0,0 top-left, 1,1 bottom-right), and CHECK one of
#   varied                      more than a handful of distinct colours (drawn content, not a flat fill)
#   colour=RRGGBB±TOL[@SHARE]   at least SHARE (default 0.25) of the pixels within TOL (0..255,
#                               per channel) of the colour; "+-" may stand for "±"
#   contrast=RATIO              text on its background reads at least RATIO:1 (WCAG relative
#                               luminance): the region's brightest pixels (its 99th percentile)
#                               against its median, for light text that covers under half of it
# e.g. --region start-button:0.25,0.70,0.75,0.83:colour=FF9A2A±60@0.3
set -euo pipefail
out=$1 size=$2
shift 2
regions=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case $1 in
    --region) regions+=("$2"); shift 2 ;;
    *) echo "screenshot-check: unknown option $1" >&2; exit 2 ;;
  esac
done
[ "${1:-}" = "--" ] || { echo "screenshot-check: missing -- before the command" >&2; exit 2; }
shift
rm -f "$out"
"$@"
[ -s "$out" ] || { echo "no screenshot at $out"; exit 1; }
python3 - "$out" "$size" "${regions[@]}" <<'PY'
import struct, sys, zlib
path, size, specs = sys.argv[1], sys.argv[2], sys.argv[3:]
data = open(path, 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
w, h = struct.unpack('>II', data[16:24])
want = tuple(int(v) for v in size.split('x'))
assert (w, h) == want, f'size {w}x{h}, expected {want}'
bit_depth, colour_type = data[24], data[25]
assert bit_depth == 8 and colour_type in (2, 6), f'unsupported PNG (depth {bit_depth}, colour type {colour_type})'
bpp = 4 if colour_type == 6 else 3

chunks, i = [], 8
while i < len(data):
    n = struct.unpack('>I', data[i:i + 4])[0]
    if data[i + 4:i + 8] == b'IDAT':
        chunks.append(data[i + 8:i + 8 + n])
    i += 12 + n
raw, stride = zlib.decompress(b''.join(chunks)), bpp * w

# Undo the row filters; every row is kept so the regions can be read anywhere.
rows, prev = [], bytes(stride)
for y in range(h):
    f = raw[y * (stride + 1)]
    row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    if f == 1:
        for x in range(bpp, stride):
            row[x] = (row[x] + row[x - bpp]) & 255
    elif f == 2:
        row = bytearray((a + b) & 255 for a, b in zip(row, prev))
    elif f == 3:
        for x in range(stride):
            left = row[x - bpp] if x >= bpp else 0
            row[x] = (row[x] + (left + prev[x]) // 2) & 255
    elif f == 4:
        for x in range(stride):
            a = row[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(bytes(row))
    prev = row

def pixels(x0, y0, x1, y1, step):
    for y in range(y0, y1, step):
        row = rows[y]
        for x in range(x0, x1, step):
            k = x * bpp
            yield row[k], row[k + 1], row[k + 2]

colours = set(pixels(0, 0, w, h, 64))
assert len(colours) > 8, 'flat picture'

failures = []
for spec in specs:
    try:
        name, box, check = spec.split(':', 2)
        fx0, fy0, fx1, fy1 = (float(v) for v in box.split(','))
    except ValueError:
        sys.exit(f'bad region "{spec}": want NAME:X0,Y0,X1,Y1:CHECK')
    x0, x1 = max(0, int(fx0 * w)), min(w, int(fx1 * w))
    y0, y1 = max(0, int(fy0 * h)), min(h, int(fy1 * h))
    if x1 <= x0 or y1 <= y0:
        sys.exit(f'region "{name}" is empty')
    step = max(1, int(((x1 - x0) * (y1 - y0) / 40000) ** 0.5))  # about 40,000 samples at most
    sample = list(pixels(x0, y0, x1, y1, step))
    if check == 'varied':
        distinct = len(set(sample))
        ok = distinct > 12
        detail = f'{distinct} distinct colours'
    elif check.startswith('colour='):
        body = check[len('colour='):].replace('+-', '±')
        share = 0.25
        if '@' in body:
            body, share_text = body.split('@', 1)
            share = float(share_text)
        hex_text, _, tol_text = body.partition('±')
        tol = int(tol_text) if tol_text else 24
        r, g, b = (int(hex_text[k:k + 2], 16) for k in (0, 2, 4))
        near = sum(1 for (pr, pg, pb) in sample if abs(pr - r) <= tol and abs(pg - g) <= tol and abs(pb - b) <= tol)
        ok = near >= share * len(sample)
        detail = f'{near / len(sample):.0%} of the pixels near #{hex_text} (want {share:.0%})'
    elif check.startswith('contrast='):
        want = float(check[len('contrast='):])
        def luminance(rgb):
            lin = [(v / 255) / 12.92 if v <= 10 else ((v / 255 + 0.055) / 1.055) ** 2.4 for v in rgb]
            return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
        levels = sorted(luminance(p) for p in sample)
        text, back = levels[int(0.99 * (len(levels) - 1))], levels[len(levels) // 2]
        ratio = (max(text, back) + 0.05) / (min(text, back) + 0.05)
        ok = ratio >= want
        detail = f'contrast {ratio:.2f}:1 (want {want}:1)'
    else:
        sys.exit(f'region "{name}": unknown check "{check}"')
    print(f'  {name}: {detail} {"ok" if ok else "FAILED"}')
    if not ok:
        failures.append(name)
if failures:
    sys.exit(f'{path}: regions without their content: {", ".join(failures)}')
print(f'{path}: {w}x{h} ok')
PY
