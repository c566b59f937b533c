#!/usr/bin/env python3
"""Runs the game on broken data and prints what it cost.

    bench/mutate_data.py BUILD_DIR [--scale F] [--jobs N] [--seed S]

Each run copies nothing: it links the built game folder (BUILD_DIR/game) into a
scratch folder, puts one broken file in place of one good one, and runs
`replay` there under a key script that goes through the title and the intro
into the town (or, for the scenario source, runs the scenario writer on it).
The classes are those a careless copy, a truncated download, a bad edit or a
hostile hand produce: picture sheets with bad headers, flipped bytes or cut
short, a 4096x4096 BMP and PNG, pixel offsets inside the header, an 8-bit BMP
that claims 0x7fffffff palette colours; sound clips and the music the same
way, with absurd sample rates and bare tags, and clips of nearly ten minutes;
a FIFO, a folder or /dev/zero in place of a data file; a damaged SCENARIO.111,
one cut to less than two records, /proc/self/mem in its place; damaged
scenario sources; a FIFO, a folder, a socket or a device (a link to /dev/full,
and a device node of its own when run as root) as the scenario writer's output;
damaged key scripts (and ones that ask for a picture that cannot be
written, and scripts of many lines: at the loader's size bound and past it).

The sound containers have classes of their own, mutated in their structure
with their own checksums kept right: WAV clips and WAV as the music (chunk
lengths, order, duplicate, foreign and huge chunks, format fields, loop points),
MP3 clips and music (ID3 tag sizes and places, frame headers, the encoder's
info frame, junk), Ogg Vorbis clips (setup header bits, granule positions,
segment tables, serial and page numbers, chained streams; every page's CRC
recomputed). The music classes mix into SDL's disk driver as fast as it goes,
so a run decodes the whole music, and loops it.

Prints per class: runs, clean exits (the program's own status, no signal, no
sanitizer report, within the time limit), how many broken files were refused
and named (Log.txt names the file, or the tool names it on stderr and leaves an
output that is not a file as it was, with nothing beside it), the worst
time and the worst peak memory (the child's maximum resident set), next to a
clean run. BUILD_DIR may be a sanitized build (SANITIZE=1): its reports count
as unclean exits. --scale multiplies the number of runs (1 takes a minute or
two on 8 cores).
"""
import argparse
import os
import random
import re
import shutil
import socket
import stat
import struct
import subprocess
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

TIME_LIMIT_S = 30
SANITIZER_MARKS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:")
KEY_SCRIPT = "".join(f"at {ms} tap RETURN\n" for ms in range(2000, 40000, 1000)) + "limit 45000\n"


class Result:
    def __init__(self, measured, out, err, refused):
        self.seconds, self.cpu_seconds, self.peak_kb, self.status = measured
        self.out, self.err, self.refused = out, err, refused

    def clean(self, allowed):
        return self.status in allowed and not any(m in self.err for m in SANITIZER_MARKS)


def run(command, cwd):
    """Runs command in cwd; answers (seconds, CPU seconds, peak kB, exit status,
    minus the signal that killed it, or None after the time limit). GNU time measures the peak: this process's own, counted
    for a forked child until it execs, would hide the program's."""
    measured = os.path.join(cwd, "time.txt")
    wrapped = ["/usr/bin/time", "-f", "%e %U %S %M %x", "-o", measured,
               "timeout", "-s", "KILL", str(TIME_LIMIT_S)] + command
    with open(os.path.join(cwd, "stdout.txt"), "wb") as out, open(os.path.join(cwd, "stderr.txt"), "wb") as err:
        subprocess.run(wrapped, cwd=cwd, stdout=out, stderr=err, stdin=subprocess.DEVNULL)
    text = read(measured).decode(errors="replace")
    seconds, user, system, peak_kb, status = text.split()[-5:]
    # A program killed by a signal has no exit status (%x says 0): GNU time names the signal on a line before.
    killed = re.search(r"terminated by signal (\d+)", text)
    code = -int(killed.group(1)) if killed else int(status)
    # When the time is up, timeout kills the program, and itself with it.
    timed_out = code in (124, 137) or (code == -9 and float(seconds) >= TIME_LIMIT_S)
    return float(seconds), float(user) + float(system), int(peak_kb), None if timed_out else code


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


def game_folder(build, scratch, replace=None):
    """Links every file of the built game folder into scratch, except `replace`."""
    game = os.path.join(build, "game")
    os.makedirs(os.path.join(scratch, "varnholt"))
    for name in ["SCENARIO.111"] + ["varnholt/" + f for f in os.listdir(os.path.join(game, "varnholt"))]:
        if name != replace:
            os.symlink(os.path.join(game, name), os.path.join(scratch, name))


def put(path, how):
    """how: bytes to write, or 'fifo', 'folder', 'zero', 'full' (a link to /dev/full), 'socket',
    'mem' (the reading process's own memory), 'device' (a node like /dev/full; root only)."""
    if how == "fifo":
        os.mkfifo(path)
    elif how == "folder":
        os.mkdir(path)
    elif how in ("zero", "full"):
        os.symlink("/dev/" + how, path)
    elif how == "socket":
        with socket.socket(socket.AF_UNIX) as s:
            s.bind(path)
    elif how == "mem":
        os.symlink("/proc/self/mem", path)
    elif how == "device":
        os.mknod(path, stat.S_IFCHR | 0o666, os.makedev(1, 7))  # as /dev/full
    else:
        with open(path, "wb") as f:
            f.write(how)


def game_run(build, target, how, allowed=(0, 1), env=()):
    scratch = tempfile.mkdtemp(prefix="mutate_")
    try:
        game_folder(build, scratch, target)
        if target:
            put(os.path.join(scratch, target), how)
        with open(os.path.join(scratch, "keys.txt"), "w") as f:
            f.write(KEY_SCRIPT)
        prefix = ["env", *env] if env else []
        measured = run(prefix + [os.path.join(build, "bin", "replay"), "keys.txt"], scratch)
        log = read(os.path.join(scratch, "Log.txt"))
        named = f'"{target}"'.encode()
        refused = any(line.startswith(b"cannot") and named in line for line in log.splitlines())
        return Result(measured, read(os.path.join(scratch, "stdout.txt")), read(os.path.join(scratch, "stderr.txt")),
                      refused)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def flip(data, rng, count, within=None):
    data = bytearray(data)
    top = min(len(data), within or len(data))
    for _ in range(count):
        data[rng.randrange(top)] = rng.randrange(256)
    return bytes(data)


def patch(data, at, value):
    data = bytearray(data)
    data[at:at + len(value)] = value
    return bytes(data)


def bmp(width, height, bits, pixels_at=None, colours=None):
    """A BMP of zeros with a plain 40-byte header; an 8-bit one has a grey palette."""
    palette = b"".join(bytes([i, i, i, 0]) for i in range(256)) if bits == 8 else b""
    row = (width * bits + 31) // 32 * 4
    start = 54 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", start + row * height, 0, 0, start if pixels_at is None else pixels_at)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, row * height, 2835, 2835,
                       0 if colours is None else colours, 0)
    return header + info + palette + bytes(row * height)


def png_of_zeros(width, height):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = zlib.compressobj(9)
    data = b"".join(rows.compress(bytes(1 + width * 3)) for _ in range(height)) + rows.flush()
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", data) + chunk(b"IEND", b""))


def sheet_mutations(build, rng, count):
    folder = os.path.join(build, "game", "varnholt")
    sheets = sorted(f for f in os.listdir(folder) if f.endswith(".bmp"))
    # Pictures far larger than any sheet, and headers that a decoder would take as they are.
    yield "varnholt/title.bmp", bmp(4096, 4096, 24)
    yield "varnholt/title.bmp", png_of_zeros(4096, 4096)
    title = read(os.path.join(folder, "title.bmp"))
    for pixels_at in (0, 1, 53):
        yield "varnholt/title.bmp", patch(title, 10, struct.pack("<I", pixels_at))
    width, height = struct.unpack("<ii", title[18:26])
    yield "varnholt/title.bmp", bmp(width, height, 8, colours=0x7fffffff)
    for _ in range(count):
        name = rng.choice(sheets)
        good = read(os.path.join(folder, name))
        kind = rng.randrange(8)
        if kind == 0:
            bad = patch(good, 18, struct.pack("<ii", 30000, 30000))
        elif kind == 1:
            bad = patch(good, 24, b"\x7a")  # the height's third byte
        elif kind == 2:
            bad = patch(good, rng.choice([18, 22]), struct.pack("<i", rng.randrange(-2**31, 2**31)))
        elif kind == 3:
            bad = patch(good, rng.choice([10, 14, 28, 30, 34]), struct.pack("<I", rng.randrange(2**32)))
        elif kind == 4:
            bad = good[:rng.randrange(len(good))]
        elif kind == 5:
            bad = flip(good, rng, rng.randint(1, 6), within=54)
        elif kind == 6:
            bad = flip(good, rng, rng.randint(1, 64))
        else:
            bad = bytes(len(good))
        yield "varnholt/" + name, bad


def read_bmp24(data):
    """A 24-bit bottom-up BMP (every shipped sheet is one): width, height and the rows from the top, each as bytes
    of red, green, blue."""
    at, = struct.unpack("<I", data[10:14])
    width, height = struct.unpack("<ii", data[18:26])
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        stored = data[at + (height - 1 - y) * stride:][:width * 3]
        row = bytearray(width * 3)
        row[0::3], row[1::3], row[2::3] = stored[2::3], stored[1::3], stored[0::3]
        rows.append(bytes(row))
    return width, height, rows


def colours_of(rows):
    """The picture's colours (red, green, blue bytes) in order of first use, and each one's index."""
    index = {}
    for row in rows:
        for x in range(0, len(row), 3):
            index.setdefault(row[x:x + 3], len(index))
    return list(index), index


def pack_bits(indices, bits):
    per_byte = 8 // bits
    out = bytearray()
    for at in range(0, len(indices), per_byte):
        byte = 0
        for i, value in enumerate(indices[at:at + per_byte]):
            byte |= value << (8 - bits * (i + 1))
        out.append(byte)
    return bytes(out)


def zlib_bomb(size, fill=b"\0"):
    """`size` bytes of `fill`, deflated a megabyte at a time."""
    packer = zlib.compressobj(9)
    block = fill * (1 << 20)
    return b"".join(packer.compress(block[:min(1 << 20, size - at)]) for at in range(0, size, 1 << 20)) + packer.flush()


ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))
KEY = b"\0\0\xff"  # the game's colour key, pure blue


def png_file(chunks):
    """The signature and the (kind, body) chunks, each with its CRC right."""
    return b"\x89PNG\r\n\x1a\n" + b"".join(struct.pack(">I", len(body)) + kind + body +
                                          struct.pack(">I", zlib.crc32(kind + body)) for kind, body in chunks)


def with_png_crcs(data):
    """Every whole chunk's CRC made right again after its bytes were changed."""
    data, at = bytearray(data), 8
    while at + 12 <= len(data):
        length, = struct.unpack(">I", data[at:at + 4])
        if at + 12 + length > len(data):
            break
        data[at + 8 + length:at + 12 + length] = struct.pack(">I", zlib.crc32(data[at + 4:at + 8 + length]))
        at += 12 + length
    return bytes(data)


def png_rows(width, height, rows, colour_type, depth, interlaced, index):
    """The picture's scanlines as its IDAT inflates to them, each behind filter byte 0."""
    out = bytearray()
    for x0, y0, dx, dy in ADAM7 if interlaced else ((0, 0, 1, 1),):
        if x0 >= width or y0 >= height:
            continue
        for y in range(y0, height, dy):
            pixels = [rows[y][3 * x:3 * x + 3] for x in range(x0, width, dx)]
            if colour_type == 3:
                line = pack_bits([index[p] for p in pixels], depth)
            else:
                line = b"".join(p + b"\xff" if colour_type == 6 else p for p in pixels)
                if depth == 16:
                    line = bytes(b for sample in line for b in (sample, sample))
            out += b"\0" + line
    return bytes(out)


def split_idat(data, rng):
    """The image data in one to eight IDAT chunks, as encoders that write in pieces do."""
    cuts = sorted(rng.randrange(len(data) + 1) for _ in range(rng.randrange(8)))
    return [(b"IDAT", data[a:b]) for a, b in zip([0] + cuts, cuts + [len(data)])]


def sheet_png(picture, rng, colour_type, depth=8, interlaced=False, transparent=False):
    """A sheet as PNG chunks: IHDR, PLTE and tRNS as the form has them, IDAT, IEND. A palette picture takes the
    fewest bits its colours need."""
    width, height, rows = picture
    palette, index = colours_of(rows)
    if colour_type == 3:
        depth = next(d for d in (1, 2, 4, 8) if len(palette) <= 1 << d)
    chunks = [(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, int(interlaced)))]
    if colour_type == 3:
        chunks.append((b"PLTE", b"".join(palette)))
    if transparent and colour_type == 3 and KEY in index:
        chunks.append((b"tRNS", bytes(0 if colour == KEY else 255 for colour in palette[:index[KEY] + 1])))
    elif transparent and colour_type == 2:
        chunks.append((b"tRNS", struct.pack(">HHH", 0, 0, 65535 if depth == 16 else 255)))
    data = zlib.compress(png_rows(width, height, rows, colour_type, depth, interlaced, index), rng.choice([1, 6, 9]))
    return chunks + split_idat(data, rng) + [(b"IEND", b"")]


def ancillary_chunk(rng, bomb):
    """A chunk the picture does not need: text, a profile, a name of no meaning; `bomb` inflates to 7.9 MB."""
    return rng.choice([
        (b"tEXt", b"Title\0sheet"),
        (b"zTXt", b"Comment\0\0" + zlib.compress(b"a" * rng.randrange(1 << 20))),
        (b"zTXt", b"Comment\0\0" + bomb),
        (b"iCCP", b"icc\0\0" + bomb),
        (b"iTXt", b"Comment\0\1\0\0\0" + bomb),
        (b"gAMA", struct.pack(">I", rng.randrange(2**32))),
        (b"sPLT", b"p\0\x08" + bytes(rng.randrange(256) for _ in range(rng.randrange(60)))),
        (bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(4)),
         bytes(rng.randrange(256) for _ in range(rng.randrange(200)))),
    ])


def png_mutations(build, rng, count):
    """The sheets as PNG (true colour at 8 and 16 bits, with alpha, through a palette; interlaced or not, with a
    transparent key or not) in place of the BMP, each changed one way with its CRCs right: chunk lengths and
    order, ancillary chunks (among them text and profile chunks that inflate to 7.9 MB each), IHDR fields,
    palette and transparency sizes, image data changed and deflated again (far beyond the picture among them),
    the interlace flag, bytes anywhere, the end."""
    folder = os.path.join(build, "game", "varnholt")
    sheets = sorted(f for f in os.listdir(folder) if f.endswith(".bmp"))
    pictures = {name: read_bmp24(read(os.path.join(folder, name))) for name in sheets}
    bomb = zlib_bomb(int(7.9 * (1 << 20)), b"a")
    title = sheet_png(pictures["title.bmp"], rng, 2)
    # Before the image data, where a decoder reads (and inflates) every chunk it knows.
    for kind, body, copies in ((b"zTXt", b"Comment\0\0", 100), (b"zTXt", b"Comment\0\0", 1000),
                               (b"iCCP", b"icc\0\0", 900), (b"iTXt", b"Comment\0\1\0\0\0", 900)):
        yield "varnholt/title.bmp", png_file(title[:1] + [(kind, body + bomb)] * copies + title[1:])
    width, height, rows = pictures["title.bmp"]
    raw = png_rows(width, height, rows, 2, 8, False, None)
    yield "varnholt/title.bmp", png_file(title[:1] + split_idat(zlib_bomb(len(raw) + (1 << 30)), rng) + title[-1:])
    yield "varnholt/title.bmp", png_file(title[:1] + [(b"PLTE", bytes(3 << 20))] + title[1:])
    forms = [(2, 8), (2, 16), (6, 8), (6, 16), (3, 8)]
    for _ in range(count):
        name = rng.choice(sheets)
        colour_type, depth = rng.choice(forms)
        interlaced, transparent = rng.random() < 0.5, rng.random() < 0.5
        chunks = sheet_png(pictures[name], rng, colour_type, depth, interlaced, transparent)
        bad = None
        kind = rng.randrange(10)
        if kind == 0:  # a chunk's length: its body cut or grown (CRC right), or the length field alone
            i = rng.randrange(len(chunks))
            kind_of_chunk, body = chunks[i]
            length = rng.choice([0, 1, len(body) - 1, len(body) + 1, rng.randrange(2 * len(body) + 2)])
            if rng.random() < 0.8:
                chunks[i] = (kind_of_chunk, (body + bytes(rng.randrange(256) for _ in range(length)))[:max(0, length)])
            else:
                at = len(png_file(chunks[:i]))
                bad = patch(png_file(chunks), at, struct.pack(">I", rng.choice([length, 2**31 - 1, rng.randrange(2**32)])))
        elif kind == 1:  # the order: shuffled, two swapped, one repeated, one left out
            how = rng.randrange(4)
            i, j = rng.randrange(len(chunks)), rng.randrange(len(chunks))
            if how == 0:
                rng.shuffle(chunks)
            elif how == 1:
                chunks[i], chunks[j] = chunks[j], chunks[i]
            elif how == 2:
                chunks.insert(j, chunks[i])
            else:
                del chunks[i]
        elif kind == 2:  # chunks the picture does not need, anywhere after IHDR
            for _ in range(rng.randint(1, 40)):
                chunks.insert(rng.randrange(1, len(chunks)), ancillary_chunk(rng, bomb))
        elif kind == 3:  # one IHDR field
            fields = list(struct.unpack(">IIBBBBB", chunks[0][1]))
            field = rng.randrange(7)
            if field < 2:
                fields[field] = rng.choice([0, 1, fields[field] - 1, fields[field] + 1, 2 * fields[field], 1025,
                                            2**31, rng.randrange(2**32)])
            else:
                fields[field] = rng.choice([0, 1, 2, 3, 4, 6, 8, 16, 255, rng.randrange(256)])
            chunks[0] = (b"IHDR", struct.pack(">IIBBBBB", *fields))
        elif kind == 4:  # the palette's and the transparency's sizes, or a palette where none belongs
            entries = rng.choice([0, 1, 2, 15, 16, 17, 255, 256, 257, 300, rng.randrange(400)])
            body = bytes(rng.randrange(256) for _ in range(3 * entries + rng.choice([0, 0, 1, 2])))
            which = rng.choice([b"PLTE", b"tRNS"])
            at = next((i for i, (k, _) in enumerate(chunks) if k == which), 1)
            if at < len(chunks) and chunks[at][0] == which:
                chunks[at] = (which, body)
            else:
                chunks.insert(at, (which, body))
        elif kind == 5:  # the image data changed, deflated again
            raw = bytearray(zlib.decompress(b"".join(body for k, body in chunks if k == b"IDAT")))
            how = rng.randrange(5)
            if how == 0:  # samples, indices and filter bytes
                for _ in range(rng.randint(1, 50)):
                    raw[rng.randrange(len(raw))] = rng.randrange(256)
            elif how == 1:
                raw = raw[:rng.randrange(len(raw))]
            elif how == 2:
                raw += bytes(rng.randrange(256) for _ in range(rng.randint(1, 1000)))
            elif how == 3:  # indices past the palette (or anything, in true colour)
                raw = bytearray(b if i % 7 else 0xff for i, b in enumerate(raw))
            if how < 4:
                data = zlib.compress(bytes(raw), rng.choice([0, 1, 9]))
            else:  # far more rows than the picture has
                data = zlib_bomb(len(raw) + rng.choice([1, 1 << 20, 256 << 20]))
            at = next(i for i, (k, _) in enumerate(chunks) if k == b"IDAT")
            chunks = chunks[:at] + split_idat(data, rng) + [c for c in chunks[at:] if c[0] != b"IDAT"]
        elif kind == 6:  # the interlace flag turned over, the rows left as they are
            fields = list(struct.unpack(">IIBBBBB", chunks[0][1]))
            fields[6] = 1 - fields[6]
            chunks[0] = (b"IHDR", struct.pack(">IIBBBBB", *fields))
        elif kind == 7:  # bytes anywhere after the signature, names among them
            bad = with_png_crcs(png_file([]) + flip(png_file(chunks)[8:], rng, rng.randint(1, 8)))
        elif kind == 8:  # the zlib stream's own bytes
            data = bytearray(b"".join(body for k, body in chunks if k == b"IDAT"))
            for _ in range(rng.randint(1, 4)):
                data[rng.randrange(len(data))] = rng.randrange(256)
            at = next(i for i, (k, _) in enumerate(chunks) if k == b"IDAT")
            chunks = chunks[:at] + split_idat(bytes(data), rng) + [c for c in chunks[at:] if c[0] != b"IDAT"]
        else:  # the end: bytes after IEND, IEND with a body or left out, the file cut short
            how = rng.randrange(4)
            whole = png_file(chunks)
            bad = (whole + bytes(rng.randrange(256) for _ in range(rng.randint(1, 64))) if how == 0 else
                   png_file(chunks[:-1] + [(b"IEND", b"x")]) if how == 1 else
                   png_file(chunks[:-1]) if how == 2 else whole[:rng.randrange(8, len(whole))])
        yield "varnholt/" + name, bad if bad is not None else png_file(chunks)


def bmp_file(width, height, bits, pixels, palette=(), compression=0, header_size=40, masks=None, top_down=False):
    """A BMP of `pixels` as stored, after the header (12: OS/2's, 40 to 124: Windows' up to v5), bit masks
    (after a 40-byte header, inside later ones) and palette (of red, green, blue colours)."""
    core = header_size == 12
    masks_after = struct.pack("<III", *masks) if masks and header_size == 40 else b""
    table = b"".join(colour[::-1] + (b"" if core else b"\0") for colour in palette)
    start = 14 + header_size + len(masks_after) + len(table)
    if core:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header_size, width, -height if top_down else height, 1, bits, compression,
                           len(pixels), 2835, 2835, len(palette), 0)
        if header_size >= 52:
            info += struct.pack("<III", *(masks or (0, 0, 0)))
        info = info.ljust(header_size, b"\0")
    return struct.pack("<2sIHHI", b"BM", start + len(pixels), 0, 0, start) + info + masks_after + table + pixels


def rle_rows(rows, four):
    """RLE8 runs of one index (RLE4: of two alternating ones) and literal runs between them, an end of row after
    each row, then the end of the picture."""
    def run_at(row, i):
        length = 1
        while i + length < len(row) and length < 255 and row[i + length] == row[i + (length % 2 if four else 0)]:
            length += 1
        return length
    long_run = 4 if four else 2
    out = bytearray()
    for row in rows:
        i = 0
        while i < len(row):
            run = run_at(row, i)
            if run >= long_run:
                out += bytes([run, (row[i] << 4 | row[i + 1]) if four else row[i]])
                i += run
                continue
            end = i
            while end < len(row) and end - i < 255 and run_at(row, end) < long_run:
                end += 1
            n = end - i
            if n >= 3:
                literal = pack_bits(row[i:end], 4) if four else bytes(row[i:end])
                out += bytes([0, n]) + literal + b"\0" * (len(literal) % 2)
            elif four:
                out += bytes([n, row[i] << 4 | (row[i + 1] if n > 1 else 0)])
            else:
                out += b"".join(bytes([1, value]) for value in row[i:end])
            i = end
        out += b"\0\0"
    return bytes(out + b"\0\1")


def sheet_bmp(picture, form):
    """A sheet in another BMP form: 'palette' (the fewest bits its colours need), 'rle8', 'rle4', '555', '565'
    (bit fields), 'top-down', '32', '32-fields' (v5 header), 'os2' (8 bits, 3-byte colours), 'v4'."""
    width, height, rows = picture
    palette, index = colours_of(rows)
    indices = [[index[row[x:x + 3]] for x in range(0, len(row), 3)] for row in rows][::-1]  # from the bottom
    pad = lambda row: row + b"\0" * (-len(row) % 4)
    if form in ("palette", "os2"):
        bits = 8 if form == "os2" else next(b for b in (1, 2, 4, 8) if len(palette) <= 1 << b)
        pixels = b"".join(pad(pack_bits(row, bits)) for row in indices)
        table = palette + [b"\0\0\0"] * ((1 << bits) - len(palette)) if form == "os2" else palette
        return bmp_file(width, height, bits, pixels, table, header_size=12 if form == "os2" else 40)
    if form in ("rle8", "rle4"):
        return bmp_file(width, height, 8 if form == "rle8" else 4, rle_rows(indices, form == "rle4"), palette,
                        compression=1 if form == "rle8" else 2)
    bottom_up = rows[::-1]
    if form in ("555", "565"):
        masks = (0x7c00, 0x03e0, 0x001f) if form == "555" else (0xf800, 0x07e0, 0x001f)
        shifts = (10, 5, 0) if form == "555" else (11, 5, 0)
        sizes = (5, 5, 5) if form == "555" else (5, 6, 5)
        pixels = b"".join(pad(b"".join(struct.pack("<H", sum((row[x + c] >> (8 - sizes[c])) << shifts[c] for c in range(3)))
                                       for x in range(0, len(row), 3))) for row in bottom_up)
        return bmp_file(width, height, 16, pixels, compression=0 if form == "555" else 3,
                        masks=None if form == "555" else masks)
    if form in ("32", "32-fields"):
        pixels = b"".join(bytes(b for x in range(0, len(row), 3) for b in (row[x + 2], row[x + 1], row[x], 0))
                          for row in bottom_up)
        return bmp_file(width, height, 32, pixels, compression=3 if form == "32-fields" else 0,
                        header_size=124 if form == "32-fields" else 40,
                        masks=(0xff0000, 0xff00, 0xff) if form == "32-fields" else None)
    stored = rows if form == "top-down" else bottom_up
    pixels = b"".join(pad(bytes(b for x in range(0, len(row), 3) for b in (row[x + 2], row[x + 1], row[x])))
                      for row in stored)
    return bmp_file(width, height, 24, pixels, header_size=108 if form == "v4" else 40, top_down=form == "top-down")


def bmp_mutations(build, rng, count):
    """The sheets re-encoded (through a palette of the fewest bits, RLE8 and RLE4, 16 bits plain and with bit
    fields, 32 bits, top-down, OS/2 and v4 and v5 headers), each changed one way: the header size, the bits per
    pixel, the compression, the row order, the number of palette colours, the bit masks, the RLE stream, the
    pixel offset or the length."""
    folder = os.path.join(build, "game", "varnholt")
    sheets = sorted(f for f in os.listdir(folder) if f.endswith(".bmp"))
    pictures = {name: read_bmp24(read(os.path.join(folder, name))) for name in sheets}
    for _ in range(count):
        name = rng.choice(sheets)
        colours = len(colours_of(pictures[name][2])[0])
        forms = ["palette", "rle8", "555", "565", "top-down", "32", "32-fields", "os2", "v4"] + \
            (["rle4"] * 3 if colours <= 16 else []) + ["rle8"] * 2
        form = rng.choice(forms)
        good = sheet_bmp(pictures[name], form)
        header_size, = struct.unpack("<I", good[14:18])
        pixels_at, = struct.unpack("<I", good[10:14])
        kind = rng.randrange(8)
        if kind == 0:
            bad = patch(good, 14, struct.pack("<I", rng.choice([0, 12, 16, 39, 40, 41, 52, 56, 64, 108, 124, 200,
                                                                rng.randrange(2**32)])))
        elif kind == 1:
            bits = struct.pack("<H", rng.choice([0, 1, 2, 3, 4, 8, 12, 15, 16, 24, 32, 48, 64, rng.randrange(2**16)]))
            bad = patch(good, 24 if header_size == 12 else 28, bits)
        elif kind == 2 and header_size > 12:
            bad = patch(good, 30, struct.pack("<I", rng.choice([0, 1, 2, 3, 4, 5, 6, 11, rng.randrange(2**32)])))
        elif kind == 3 and header_size > 12:  # rows from the top, RLE or not
            height, = struct.unpack("<i", good[22:26])
            bad = patch(good, 22, struct.pack("<i", -height))
        elif kind == 4 and header_size > 12:
            bad = patch(good, 46, struct.pack("<I", rng.choice([0, 1, 2, colours - 1, colours, colours + 1, 16, 256,
                                                                257, rng.randrange(2**32)])))
        elif kind == 5 and header_size > 12:  # masks that are no channel, on the form's depth
            masks = [rng.choice([0, 0xff, 0xff00, 0xff0000, 0x7c00, 0x03e0, 0xf800, 0x07e0, 0x001f, 0x15,
                                 0xffffffff, rng.randrange(2**32)]) for _ in range(3)]
            with_fields = patch(good, 30, struct.pack("<I", 3))
            bad = patch(with_fields, 54, struct.pack("<III", *masks)) if header_size >= 52 else with_fields
        elif kind == 6 and form.startswith("rle"):
            stream = bytearray(good[pixels_at:])
            how = rng.randrange(5)
            if how == 0:
                stream = stream[:rng.randrange(len(stream))]
            elif how == 1:
                for _ in range(rng.randint(1, 20)):
                    stream[rng.randrange(len(stream))] = rng.randrange(256)
            elif how == 2:  # the end of the picture, early
                at = rng.randrange(0, len(stream), 2)
                stream[at:at] = b"\0\1"
            elif how == 3:  # a move ahead, skipping pixels
                at = rng.randrange(0, len(stream), 2)
                stream[at:at] = bytes([0, 2, rng.randrange(256), rng.randrange(4)])
            else:  # indices past the palette
                for _ in range(rng.randint(1, 8)):
                    at = rng.randrange(1, len(stream), 2)
                    stream[at] = 0xff
            bad = good[:pixels_at] + bytes(stream)
        elif kind == 7:
            bad = rng.choice([patch(good, 10, struct.pack("<I", rng.choice([0, pixels_at - 1, pixels_at + 1,
                                                                             rng.randrange(len(good) + 64)]))),
                              good[:rng.randrange(len(good))]])
        else:
            bad = flip(good, rng, rng.randint(1, 6), within=pixels_at)
        yield "varnholt/" + name, bad


def wav(rate, seconds):
    """A 16-bit mono WAV of silence."""
    data = bytes(2 * rate * seconds)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, 2 * rate, 2, 16) + b"data" + struct.pack("<I", len(data)) + data)


def mp3(seconds):
    """Silent MPEG 1 layer III frames at 32 kbit/s, 44100 Hz: 104 bytes, 1152 samples each."""
    return (b"\xff\xfb\x10\xc0" + bytes(100)) * (seconds * 44100 // 1152)


def sound_mutations(build, rng, count):
    folder = os.path.join(build, "game", "varnholt")
    sounds = ["Door03Close@11.wav", "bin091223223946001.mp3", "timidi95.mp3"]
    # Clips that would last nearly ten minutes, decoded whole.
    yield "varnholt/Door03Close@11.wav", wav(22050, 599)
    yield "varnholt/bin091223223946001.mp3", mp3(599)
    for _ in range(count):
        name = rng.choice(sounds)
        good = read(os.path.join(folder, name))
        kind = rng.randrange(8)
        if kind == 0 and name.endswith(".wav"):
            bad = patch(good, 24, struct.pack("<I", rng.choice([1, 7999, 192001, rng.randrange(2**32)])))
        elif kind == 1 and name.endswith(".wav"):
            bad = patch(good, rng.choice([4, 16, 22, 28, 32, 34, 40]), struct.pack("<I", rng.randrange(2**32)))
        elif kind == 2:
            bad = good[:rng.choice([0, 4, 10, 128, rng.randrange(len(good))])]
        elif kind == 3:
            bad = b"ID3\x04\x00\x00\x00\x00\x00\x00"
        elif kind == 4:
            bad = b"TAG" + bytes(125)
        elif kind == 5:
            bad = flip(good, rng, rng.randint(1, 8), within=256)
        elif kind == 6:
            bad = flip(good, rng, rng.randint(1, 200))
        else:
            bad = patch(good, 0, b"ID3\x04\x00" + bytes([rng.randrange(256)]) + bytes(rng.randrange(128) for _ in range(4)))
        yield "varnholt/" + name, bad


# ---- Sound containers, mutated as a hostile hand would: their structure, with their own checksums kept right ----
# Each class is a list of (target, make): make() writes the file's bytes only when its run starts, since the
# music's mutations are megabytes each.

CLIP = "varnholt/Door03Close@11.wav"  # the kit goes by a sound file's content, not its name
MP3_CLIP = "varnholt/bin091223223946001.mp3"
MUSIC = "varnholt/timidi95.mp3"
# The music plays into SDL's disk driver as fast as it mixes, so the run decodes it through, loops and all.
FAST_MIXER = ("SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null", "SDL_DISKAUDIODELAY=0")


def sound_run(build, target, make, env=()):
    return game_run(build, target, make(), env=env)


def lazily(rng, count, mutate, good):
    """count makers of mutate(good, rng), each with a generator of its own."""
    return [lambda seed=rng.randrange(2**32): mutate(good, random.Random(seed)) for _ in range(count)]


def riff_chunks(data):
    """A RIFF file's chunks after the form type, as [name, body] while their lengths hold."""
    chunks, at = [], 12
    while at + 8 <= len(data):
        size = struct.unpack_from("<I", data, at + 4)[0]
        chunks.append([data[at:at + 4], data[at + 8:at + 8 + size]])
        at += 8 + size + (size & 1)
    return chunks


def riff(chunks, lengths=None, form=b"WAVE"):
    """chunks as a RIFF file; lengths: chunk index -> the length its header claims instead of its own."""
    lengths = lengths or {}
    body = b"".join(name + struct.pack("<I", lengths.get(i, len(data)) & 0xffffffff) + data + b"\0" * (len(data) & 1)
                    for i, (name, data) in enumerate(chunks))
    return b"RIFF" + struct.pack("<I", 4 + len(body)) + form + body


def fmt_body(rng):
    """A format chunk's body with fields as a careless or hostile writer gives them."""
    tag = rng.choice([1, 1, 1, 2, 3, 6, 7, 0x11, 0x55, 0xfffe, rng.randrange(65536)])
    channels = rng.choice([0, 1, 2, 6, 8, 9, 255, 65535])
    rate = rng.choice([1, 7999, 8000, 22050, 44100, 192000, 192001, rng.randrange(2**32)])
    bits = rng.choice([0, 1, 4, 8, 12, 16, 24, 32, 64, 65535])
    block = rng.choice([max(1, channels * bits // 8) & 0xffff, 0, 1, 256, rng.randrange(65536)])
    body = struct.pack("<HHIIHH", tag, channels, rate, (rate * block) & 0xffffffff, block, bits)
    if tag == 0xfffe or rng.random() < 0.2:  # an extension, perhaps WAVE_FORMAT_EXTENSIBLE's
        sub = rng.choice([1, 2, 3, 0x11, rng.randrange(65536)])
        body += struct.pack("<HHIH", 22, bits, 3, sub) + bytes.fromhex("000000001000800000aa00389b71")
    return body[:rng.choice([len(body)] * 4 + [14, 16, 18])]


def loop_points(claimed):
    """A sample chunk that claims `claimed` loop points and holds one."""
    return struct.pack("<9I", 0, 0, 22676, 60, 0, 0, 0, claimed, 0) + struct.pack("<6I", 0, 0, 0, 1000, 0, 0)


def mutate_wav(good, rng):
    """A WAV's chunk lengths, order and fields; duplicate, foreign and huge chunks; cut short; bytes flipped."""
    cs = [list(c) for c in riff_chunks(good)]
    lengths = {}
    kind = rng.randrange(10)
    if kind == 0:  # a second format, before or after the first
        cs.insert(rng.randrange(len(cs) + 1), [b"fmt ", fmt_body(rng)])
    elif kind == 1:
        cs[0][1] = fmt_body(rng)
    elif kind == 2:
        rng.shuffle(cs)
    elif kind == 3:  # duplicate chunks
        for _ in range(rng.randint(1, 3)):
            c = rng.choice(cs)
            cs.insert(rng.randrange(len(cs) + 1), [c[0], c[1][:rng.randrange(len(c[1]) + 1)]])
    elif kind == 4:  # foreign chunks, among them tags and loop points, anywhere
        for _ in range(rng.randint(1, 4)):
            extra = rng.choice([[b"LIST", b"INFO" + bytes(rng.choice([3, 100, 1 << 20, 4 << 20]))],
                                [b"smpl", loop_points(rng.choice([1, 2, 1000, 0x7fffffff, 0xffffffff]))],
                                [b"fact", struct.pack("<I", rng.randrange(2**32))],
                                [b"cue ", struct.pack("<I", rng.randrange(2**32))],
                                [bytes(rng.randrange(32, 127) for _ in range(4)), bytes(rng.randrange(64))]])
            cs.insert(rng.randrange(len(cs) + 1), extra)
    elif kind == 5:  # a chunk's length that lies
        i = rng.randrange(len(cs))
        lengths[i] = rng.choice([0, 1, len(cs[i][1]) - 1, len(cs[i][1]) + 1, 2**31, 2**32 - 1, rng.randrange(2**32)])
    elif kind == 6:  # the data claims more than the file holds
        i = next(i for i, c in enumerate(cs) if c[0] == b"data")
        cs[i][1] = cs[i][1][:rng.randrange(len(cs[i][1]))]
        lengths[i] = rng.choice([len(good), 2**32 - 1, rng.randrange(2**32)])
    bad = riff(cs, lengths, form=rng.choice([b"WAVE"] * 9 + [b"AVI "]))
    if kind == 7:
        bad = bad[:rng.randrange(len(bad))]
    elif kind == 8:
        bad = patch(bad, 4, struct.pack("<I", rng.choice([0, 4, 2**32 - 1])))
    elif kind == 9:
        bad = flip(bad, rng, rng.randint(1, 8), within=rng.choice([64, len(bad)]))
    return bad


def wav_clip_mutations(build, rng, count):
    good = read(os.path.join(build, "game", CLIP))
    # Two formats: the first says 917 s of 8-bit mono, the second 1.2 s; and IMA ADPCM first.
    data = [b"data", bytes(7_340_000)]
    second = [b"fmt ", struct.pack("<HHIIHH", 1, 2, 192000, 768000, 4, 16)]
    fixed = [lambda: riff([[b"fmt ", struct.pack("<HHIIHH", 1, 1, 8000, 8000, 1, 8)], second, data]),
             lambda: riff([[b"fmt ", struct.pack("<HHIIHHHH", 0x11, 1, 8000, 4055, 256, 4, 2, 505)], second, data])]
    return [(CLIP, make) for make in fixed + lazily(rng, count, mutate_wav, good)]


def wav_music_mutations(build, rng, count):
    """The door's WAV as the music, mutated."""
    good = read(os.path.join(build, "game", CLIP))
    fmt, data = riff_chunks(good)[:2]
    fixed = [lambda: riff([fmt, [b"smpl", loop_points(0x7fffffff)], data]),  # crashed the mixer's music player
             lambda: riff([fmt, data, [b"LIST", b"INFO" + bytes(128 << 20)]])]  # was read whole
    return [(MUSIC, make) for make in fixed + lazily(rng, count, mutate_wav, good)]


def id3v2(size, footer=False, body=None):
    """An ID3v2.4 tag that claims `size` bytes; body: what it holds instead (longer or shorter)."""
    sync = bytes((size >> shift) & 0x7f for shift in (21, 14, 7, 0))
    return b"ID3\x04\x00" + bytes([0x10 if footer else 0]) + sync + (bytes(size) if body is None else body)


def mp3_frames(data):
    """The frames, walking from the first header by the lengths the headers give (layer III)."""
    frames, at = [], 0
    while at + 4 <= len(data) and data[at] == 0xff and data[at + 1] & 0xe0 == 0xe0:
        b1, b2 = data[at + 1], data[at + 2]
        mpeg1 = b1 & 0x18 == 0x18
        bitrate = ([0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0] if mpeg1 else
                   [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0])[b2 >> 4] * 1000
        rate = {0: 44100, 1: 48000, 2: 32000}.get((b2 >> 2) & 3, 0) >> (0 if mpeg1 else 1)
        if not bitrate or not rate:
            break
        size = (144 if mpeg1 else 72) * bitrate // rate + ((b2 >> 1) & 1)
        frames.append(data[at:at + size])
        at += size
    return frames


def mutate_mp3(good, rng, tag_limit):
    """ID3 tag sizes and places, frame headers, the encoder's info frame, junk, frames dropped, repeated or cut."""
    fs = mp3_frames(good)
    kind = rng.randrange(10)
    if kind == 2:  # frame headers: version, layer, bit rate, sample rate, padding, mode
        for _ in range(rng.randint(1, 6)):
            i = rng.randrange(len(fs))
            fs[i] = patch(fs[i], rng.randint(1, 3), bytes([rng.randrange(256)]))
    elif kind == 3:  # the encoder's info frame (delay, padding, frame count, seek table)
        fs[0] = flip(fs[0], rng, rng.randint(1, 12), within=200)
    elif kind == 4:
        for _ in range(rng.randint(1, 20)):
            i = rng.randrange(len(fs))
            if rng.random() < 0.5:
                fs.insert(i, fs[i])
            else:
                del fs[i]
    elif kind == 5:  # free-format, layer I and II headers among the frames
        for _ in range(rng.randint(1, 10)):
            header = bytes([0xff, rng.choice([0xfb, 0xfd, 0xff, 0xf3, 0xe3, 0xe2]), rng.choice([0x00, 0x04, 0x90]), 0])
            fs.insert(rng.randrange(len(fs)), header + bytes(rng.randrange(1500)))
    elif kind == 6:  # a tag between frames
        fs.insert(rng.randrange(len(fs)), id3v2(rng.choice([0, 100, tag_limit // 2])))
    stream = b"".join(fs)
    if kind == 0:  # a tag in front, whose size says more or less than it holds
        size = rng.choice([0, 10, 1000, tag_limit, rng.randrange(1 << 28)])
        stream = id3v2(size, rng.random() < 0.3, bytes(rng.choice([0, size // 2, min(size, tag_limit)]))) + stream
    elif kind == 1:  # junk in front, some of it like frame headers
        stream = bytes(rng.choice([0xff, 0xfb, 0xe0, 0, rng.randrange(256)]) for _ in range(rng.randrange(4096))) + stream
    elif kind == 7:
        stream = stream[:rng.randrange(len(stream))]
    elif kind == 8:  # tags at the end: ID3v1, an APE tag's footer, or one cut short
        stream += rng.choice([b"TAG" + bytes(125), b"APETAGEX" + bytes(24), b"TAG"])
    elif kind == 9:
        stream = flip(stream, rng, rng.randint(1, 60))
    return stream


def mp3_clip_mutations(build, rng, count):
    good = read(os.path.join(build, "game", MP3_CLIP))
    return [(MP3_CLIP, make) for make in lazily(rng, count, lambda g, r: mutate_mp3(g, r, 4 << 20), good)]


def id3v2_text(size):
    """An ID3v2.4 tag of `size` bytes: one title of Latin-1 letters that are two bytes each in UTF-8."""
    text = b"\x00" + b"\xe9" * (size - 21)
    frame = b"TIT2" + bytes((len(text) >> shift) & 0x7f for shift in (21, 14, 7, 0)) + b"\0\0" + text
    return id3v2(len(frame), body=frame)


def mp3_tag_between_frames(good, frame, tag):
    frames = mp3_frames(good)
    return b"".join(frames[:frame]) + tag + b"".join(frames[frame:])


MUSIC_MP3_MOST = 16 << 20  # the most stream an MP3 music may have after the tag in front


def mp3_music_mutations(build, rng, count):
    good = read(os.path.join(build, "game", MUSIC))
    fixed = [lambda: id3v2(160 << 20) + good,  # its tag was read whole
             # the costliest stream the kit takes: a tag inside it, which the decoder holds whole, to the most
             lambda: mp3_tag_between_frames(good, 50, id3v2_text(MUSIC_MP3_MOST - len(good)))]
    return [(MUSIC, make) for make in fixed + lazily(rng, count, lambda g, r: mutate_mp3(g, r, MUSIC_MP3_MOST), good)]


BIT_REVERSED = bytes(int(f"{i:08b}"[::-1], 2) for i in range(256))


def ogg_page(page):
    """The page with its checksum made right. Ogg's CRC is zlib's with the bits of each byte and of the result
    reversed, from 0 and not inverted at the end."""
    page = bytearray(page)
    page[22:26] = bytes(4)
    crc = zlib.crc32(bytes(page).translate(BIT_REVERSED), 0xffffffff) ^ 0xffffffff
    page[22:26] = struct.pack("<I", int(f"{crc:032b}"[::-1], 2))
    return bytes(page)


def ogg_pages(data):
    pages, at = [], 0
    while at + 27 <= len(data) and data[at:at + 4] == b"OggS":
        size = 27 + data[at + 26] + sum(data[at + 27:at + 27 + data[at + 26]])
        pages.append(bytearray(data[at:at + size]))
        at += size
    return pages


def ogg_packet_pages(serial, sequence, packet):
    """Pages that carry `packet` whole, the first at page number `sequence`."""
    lacing = [255] * (len(packet) // 255) + [len(packet) % 255]
    pages, at = [], 0
    for first in range(0, len(lacing), 255):
        segments = lacing[first:first + 255]
        body = packet[at:at + sum(segments)]
        at += len(body)
        header = struct.pack("<4sBBqIIIB", b"OggS", 0, 1 if first else 0, 0, serial, sequence, 0, len(segments))
        pages.append(ogg_page(header + bytes(segments) + body))
        sequence += 1
    return b"".join(pages)


def mutate_ogg(good, rng):
    """Ogg Vorbis with the setup header's bits flipped, granule positions, segment tables, serial numbers and page
    numbers changed, pages repeated, dropped or cut, the identification header's fields; every checksum right."""
    ps = ogg_pages(good)
    kind = rng.randrange(9)
    if kind == 0:  # one bit of the setup header (after the comments, the first packet of the second page)
        at = rng.randrange(27 + ps[1][26] + ps[1][27], len(ps[1]))
        ps[1][at] ^= 1 << rng.randrange(8)
    elif kind == 1:
        i = rng.randrange(len(ps))
        ps[i] = bytearray(flip(ps[i], rng, rng.randint(1, 8)))
    elif kind == 2:
        ps[rng.randrange(len(ps))][6:14] = struct.pack("<q", rng.choice([-1, 0, 2**62, rng.randrange(-2**63, 2**63)]))
    elif kind == 3:  # a lacing value of a segment table
        p = ps[rng.randrange(len(ps))]
        p[27 + rng.randrange(max(1, p[26]))] = rng.randrange(256)
    elif kind == 4:
        ps[rng.randrange(len(ps))][14:18] = struct.pack("<I", rng.randrange(2**32))
    elif kind == 5:
        ps[rng.randrange(len(ps))][18:22] = struct.pack("<I", rng.randrange(2**32))
    elif kind == 6:
        i = rng.randrange(len(ps))
        if rng.random() < 0.5:
            ps.insert(i, bytearray(ps[i]))
        else:
            del ps[i]
    elif kind == 7:  # the identification header: channels, rate, block sizes
        at, size = rng.choice([(39, 1), (40, 4), (56, 1)])
        ps[0][at:at + size] = bytes(rng.randrange(256) for _ in range(size))
    else:
        i = rng.randrange(len(ps))
        ps[i] = ps[i][:rng.randrange(len(ps[i]))]
    return b"".join(ogg_page(p) if len(p) >= 27 else bytes(p) for p in ps)


def ogg_clip_mutations(build, rng, count):
    """The door's sound as Ogg Vorbis (made by sox), mutated; no runs when sox cannot make it."""
    scratch = tempfile.mkdtemp(prefix="mutate_")
    try:
        made = os.path.join(scratch, "door.ogg")
        if subprocess.run(["sox", os.path.join(build, "game", CLIP), made], capture_output=True).returncode != 0:
            return []
        good = read(made)
    except OSError:
        return []
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    pages = ogg_pages(good)
    serial = struct.unpack_from("<I", pages[0], 14)[0]
    fixed = [lambda: good,
             # a 120 MB comment packet, and 10,000 chained streams
             lambda: bytes(pages[0]) + ogg_packet_pages(serial, 1, b"\x03vorbis" + bytes(120 << 20)) +
             b"".join(bytes(p) for p in pages[2:]),
             lambda: b"".join(ogg_page(p[:14] + struct.pack("<I", n) + p[18:]) for n in range(10000) for p in pages)]
    return [(CLIP, make) for make in fixed + lazily(rng, count, mutate_ogg, good)]


def non_regular_mutations():
    for target in ["varnholt/title.bmp", "varnholt/Door03Close@11.wav", "varnholt/bin091223223946001.mp3",
                   "varnholt/timidi95.mp3", "SCENARIO.111"]:
        for how in ["fifo", "folder", "zero"]:
            yield target, how


def scenario_file_mutations(build, rng, count):
    good = read(os.path.join(build, "game", "SCENARIO.111"))
    # Shorter than the first two records, and a file that cannot be read at all.
    for length in sorted({0, 1, 50, 248, 250, 251} | {rng.randrange(252) for _ in range(count // 6)}):
        yield "SCENARIO.111", good[:length]
    yield "SCENARIO.111", "mem"
    for _ in range(count):
        kind = rng.randrange(3)
        if kind == 0:
            bad = good[:rng.randrange(len(good))]
        elif kind == 1:
            bad = flip(good, rng, rng.randint(1, 500))
        else:
            bad = bytes(rng.randrange(256) for _ in range(rng.randrange(4096)))
        yield "SCENARIO.111", bad


def writer_in_scratch(build, source, output_how=None):
    """Runs the scenario writer on `source` in a scratch folder, with `output_how` (see put) in place of its
    output OUT.111 when given. Answers (measured, stderr, output's kind before, after, what it left beside)."""
    scratch = tempfile.mkdtemp(prefix="mutate_")
    try:
        put(os.path.join(scratch, "scenario.txt"), source)
        target = os.path.join(scratch, "OUT.111")
        if output_how is not None:
            put(target, output_how)
        before, entries = kind_of(target), set(os.listdir(scratch))
        measured = run([os.path.join(build, "tools", "scenario", "scenario_writer"), "scenario.txt", "OUT.111"],
                       scratch)
        left = set(os.listdir(scratch)) - entries - {"stdout.txt", "stderr.txt", "time.txt", "OUT.111"}
        return measured, read(os.path.join(scratch, "stderr.txt")), before, kind_of(target), left
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def writer_run(build, source):
    measured, err, _, after, _ = writer_in_scratch(build, source)
    refused = measured[3] == 1 and err.startswith(b"scenario.txt") and after == "missing"
    return Result(measured, b"", err, refused)


def kind_of(path):
    """What a path is, not following a link (a link's kind says where it points)."""
    try:
        mode = os.lstat(path).st_mode
    except OSError:
        return "missing"
    return "link to " + os.readlink(path) if stat.S_ISLNK(mode) else stat.S_IFMT(mode)


def output_run(build, source, how):
    """The scenario writer on a good source, with `how` in place of its output; refused when it says so, names
    the output, and leaves it as it was with nothing beside it."""
    measured, err, before, after, left = writer_in_scratch(build, source, how)
    refused = measured[3] == 1 and err.startswith(b"OUT.111") and after == before and not left
    return Result(measured, b"", err, refused)


def output_mutations():
    yield from ["fifo", "folder", "socket", "full"]
    if os.geteuid() == 0:
        yield "device"  # a device node of its own in the scratch folder, never the machine's


def source_mutations(good, rng, count):
    lines = good.split(b"\n")
    text_lines = [i for i, line in enumerate(lines) if line and not line.startswith((b"#", b"@"))]
    yield "folder"
    for _ in range(count):
        kind = rng.randrange(5)
        if kind == 0:
            yield good[:rng.randrange(len(good))]
        elif kind == 1:
            changed = list(lines)
            at = rng.choice(text_lines)
            cut = rng.randrange(len(changed[at]) + 1)
            changed[at] = changed[at][:cut] + rng.choice([b"\0", b"\t", b"\x1b", b"\x7f", b"\x0c", b"\r"]) + \
                changed[at][cut:]
            yield b"\n".join(changed)
        elif kind == 2:
            yield good.replace(b"\n", b"\r")
        elif kind == 3:
            yield flip(good, rng, rng.randint(1, 4))
        else:
            changed = list(lines)
            del changed[rng.randrange(len(changed))]
            yield b"\n".join(changed)


def script_run(build, script):
    scratch = tempfile.mkdtemp(prefix="mutate_")
    try:
        game_folder(build, scratch)
        put(os.path.join(scratch, "keys.txt"), script)
        measured = run([os.path.join(build, "bin", "replay"), "keys.txt"], scratch)
        err = read(os.path.join(scratch, "stderr.txt"))
        # A bad line exits 2 naming the script; a picture that cannot be written, 3 naming the picture.
        refused = (measured[3] == 2 and err.startswith(b"keys.txt")) or (measured[3] == 3 and b"cannot write" in err)
        return Result(measured, read(os.path.join(scratch, "stdout.txt")), err, refused)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


SCRIPT_BYTES_MAX = 4 << 20  # the largest key script the loader takes


def lines_up_to(line, size):
    """As many copies of line as fit in size bytes."""
    return line * (size // len(line))


def script_mutations(rng, count):
    good = KEY_SCRIPT.encode()
    yield "folder"
    yield good.replace(b"\n", b"\r")
    yield b"at 1000 tap " + b"X" * (2 << 20) + b"\n"
    # Lines far past the loader's bound, a command and a comment: refused at once, never held whole.
    yield b"at 1000 tap " + b"X" * (64 << 20) + b"\n"
    yield b"# " + b"x" * (64 << 20) + b"\n" + good
    yield b"\xef\xbb\xbf" + good  # a byte-order mark: skipped, the script runs
    yield b"at 1000 press 256\n" + good  # key codes stop at 255; the buttons go by name
    yield b"at 1000 press 257\n" + good
    yield b"limit 2000000000\n" + good  # too large a number
    yield b"at 99999999999 tap RETURN\n" + good
    yield good + b"frame 5 png /dev/full\n"  # pictures that cannot be written
    yield good + b"frame 5 png keys.txt/f5.png\n"
    # Many lines: a million and two million short ones (past the size bound: refused), and scripts filled to
    # the bound with the lines that cost the most to hold (taps, long paths), to sort (times running backwards
    # through the run) or to read (blank lines); one byte more is refused.
    yield b"at 1000 tap UP\n" * 1_000_000 + good
    yield good + b"at 1000 tap UP\n" * 2_000_000
    room = SCRIPT_BYTES_MAX - len(good)
    yield good + lines_up_to(b"at 0 tap A\n", room)
    yield good + lines_up_to(b"frame 1 tap A\n", room)
    yield good + lines_up_to(b"frame 99999 png " + b"x" * 4000 + b"\n", room)
    backwards = b"".join(b"at %d tap UP\n" % ms for ms in range(44999, 0, -1))
    yield good + lines_up_to(backwards, room)
    yield good + b"\n" * room
    yield good + b"\n" * (room + 1)
    for _ in range(count):
        kind = rng.randrange(3)
        if kind == 0:
            yield good[:rng.randrange(len(good))]
        elif kind == 1:
            yield flip(good, rng, rng.randint(1, 6))
        else:
            yield bytes(rng.randrange(256) for _ in range(rng.randrange(512)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--seed", type=int, default=12)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    for program in ["bin/replay", "tools/scenario/scenario_writer", "game/SCENARIO.111", "game/varnholt/title.bmp"]:
        if not os.path.exists(os.path.join(build, program)):
            raise SystemExit(f"not built: {build}/{program}")
    rng = random.Random(args.seed)
    n = lambda base: max(1, int(base * args.scale))
    source = read(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenario.txt"))

    clean = [game_run(build, None, None) for _ in range(3)]
    base_s = max(r.seconds for r in clean)
    base_cpu = max(r.cpu_seconds for r in clean)
    base_kb = max(r.peak_kb for r in clean)
    classes = [
        ("picture sheets", [lambda t=t, b=b: game_run(build, t, b) for t, b in sheet_mutations(build, rng, n(300))]),
        ("PNG sheets", [lambda t=t, b=b: game_run(build, t, b) for t, b in png_mutations(build, rng, n(300))]),
        ("BMP sheets", [lambda t=t, b=b: game_run(build, t, b) for t, b in bmp_mutations(build, rng, n(300))]),
        ("sound files", [lambda t=t, b=b: game_run(build, t, b) for t, b in sound_mutations(build, rng, n(200))]),
        ("WAV clips", [lambda t=t, m=m: sound_run(build, t, m) for t, m in wav_clip_mutations(build, rng, n(300))]),
        ("WAV music", [lambda t=t, m=m: sound_run(build, t, m, FAST_MIXER)
                       for t, m in wav_music_mutations(build, rng, n(300))]),
        ("MP3 clips", [lambda t=t, m=m: sound_run(build, t, m) for t, m in mp3_clip_mutations(build, rng, n(300))]),
        ("MP3 music", [lambda t=t, m=m: sound_run(build, t, m, FAST_MIXER)
                       for t, m in mp3_music_mutations(build, rng, n(300))]),
        ("Ogg clips", [lambda t=t, m=m: sound_run(build, t, m) for t, m in ogg_clip_mutations(build, rng, n(300))]),
        ("non-regular files", [lambda t=t, h=h: game_run(build, t, h) for t, h in non_regular_mutations()]),
        ("scenario files", [lambda t=t, b=b: game_run(build, t, b)
                            for t, b in scenario_file_mutations(build, rng, n(60))]),
        ("scenario sources", [lambda s=s: writer_run(build, s) for s in source_mutations(source, rng, n(200))]),
        ("scenario outputs", [lambda h=h: output_run(build, source, h) for h in output_mutations()]),
        ("key scripts", [lambda s=s: script_run(build, s) for s in script_mutations(rng, n(60))]),
    ]
    allowed = {"scenario sources": (0, 1), "scenario outputs": (0, 1), "key scripts": (0, 1, 2, 3)}
    print(f"build: {build}")
    print(f"{args.jobs} runs at a time, seed {args.seed}")
    print(f"clean run (3 runs): worst {base_s:.2f} s ({base_cpu:.2f} s CPU), peak {base_kb / 1024:.1f} MB; "
          f"goal per run: at most {base_s + 2:.2f} s and {base_kb / 1024 + 100:.1f} MB")
    print(f"{'class':<20}{'runs':>6}{'clean':>7}{'refused':>9}{'timeouts':>10}{'worst s':>9}{'worst CPU s':>13}"
          f"{'worst MB':>10}")
    with ThreadPoolExecutor(args.jobs) as pool:
        for name, jobs in classes:
            results = list(pool.map(lambda job: job(), jobs))
            ok = sum(r.clean(allowed.get(name, (0, 1))) for r in results)
            refused = sum(r.refused for r in results)
            timeouts = sum(r.status is None for r in results)
            worst_s = max(r.seconds for r in results)
            worst_cpu = max(r.cpu_seconds for r in results)
            worst_mb = max(r.peak_kb for r in results) / 1024
            print(f"{name:<20}{len(results):>6}{ok:>7}{refused:>9}{timeouts:>10}{worst_s:>9.2f}{worst_cpu:>13.2f}"
                  f"{worst_mb:>10.1f}")
            if os.environ.get("MUTATE_SLOWEST"):
                for i in sorted(range(len(results)), key=lambda i: -results[i].seconds)[:3]:
                    print(f"    {results[i].seconds:.2f} s: run {i}: {results[i].out.strip()[:80]}")
            for r in results:
                if not r.clean(allowed.get(name, (0, 1))):
                    first = (r.err.strip().splitlines() or [b""])[0][:120].decode(errors="replace")
                    print(f"    unclean: status {r.status}: {first}")


if __name__ == "__main__":
    main()
