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
    """Runs command in cwd; answers (seconds, peak kB, exit status or None after
    the time limit). GNU time measures the peak: this process's own, counted
    for a forked child until it execs, would hide the program's."""
    measured = os.path.join(cwd, "time.txt")
    wrapped = ["/usr/bin/time", "-q", "-f", "%e %U %S %M %x", "-o", measured,
               "timeout", "-s", "KILL", str(TIME_LIMIT_S)] + command
    with open(os.path.join(cwd, "stdout.txt"), "wb") as out, open(os.path.join(cwd, "stderr.txt"), "wb") as err:
        subprocess.run(wrapped, cwd=cwd, stdout=out, stderr=err, stdin=subprocess.DEVNULL)
    seconds, user, system, peak_kb, status = read(measured).split()[-5:]
    code = int(status)
    return float(seconds), float(user) + float(system), int(peak_kb), None if code in (124, 137) else code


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


def game_run(build, target, how, allowed=(0, 1)):
    scratch = tempfile.mkdtemp(prefix="mutate_")
    try:
        game_folder(build, scratch, target)
        if target:
            put(os.path.join(scratch, target), how)
        with open(os.path.join(scratch, "keys.txt"), "w") as f:
            f.write(KEY_SCRIPT)
        measured = run([os.path.join(build, "bin", "replay"), "keys.txt"], scratch)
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
        ("sound files", [lambda t=t, b=b: game_run(build, t, b) for t, b in sound_mutations(build, rng, n(200))]),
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
