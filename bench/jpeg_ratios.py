#!/usr/bin/env python3
"""Our JPEG encoding against tjbench (Debian's package "libjpeg-turbo-progs") on the same
picture, back to back, at qualities 75 and 90 with 4:2:0 chroma as both encode by default:
warm encodes, and the first ten encodes of a fresh process against the warm ones of that
process: prepared for the size beforehand, as the program's frame encoder is once the capture's
size is known, and unprepared. A report only: nothing is asserted.

Usage: bench/jpeg_ratios.py [build dir]

Goals: warm encodes at least 0.95 times tjbench's rate; the first ten encodes of a process
within 10 % of its warm ones. Each figure is the best of REPEATS runs. The rates compare like
with like: ours are taken from the wall-clock time of the encodes, as tjbench measures its own,
both on one thread, so a loaded machine slows both alike; the load is printed with the figures.
The first-against-warm figures compare our own encodes in the thread's CPU time.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

REPEATS = int(os.environ.get("REPEATS", "3"))
SIZES = [(640, 480), (1920, 1080)]
QUALITIES = [75, 90]


# The picture of bench_jpeg's Picture(): blue x, green y, red x * y / 16, each modulo 256.
def write_ppm(path, w, h):
    rows = bytearray()
    for y in range(h):
        for x in range(w):
            rows += bytes((((x * y) >> 4) & 255, y & 255, x & 255))
    with open(path, "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (w, h) + rows)


def tjbench_mpixels(ppm, quality):
    out = subprocess.run(["tjbench", ppm, str(quality), "-subsamp", "420", "-componly", "-nowrite",
                          "-quiet", "-benchtime", "2", "-warmup", "1"],
                         check=True, capture_output=True, text=True).stdout
    # The table's row: format, (row order), subsampling, quality, width, height, rate, ...
    row = [line for line in out.splitlines() if re.match(r"^\S+\s+\(\S+\)\s+4:2:0", line)][-1]
    return float(row.split()[6])


def run_ours(program, pattern, repetitions):
    out = subprocess.run([program, f"--benchmark_filter=^{pattern}$", "--benchmark_format=json",
                          "--benchmark_min_time=1", f"--benchmark_repetitions={repetitions}"],
                         check=True, capture_output=True, text=True).stdout
    return [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]


# Wall-clock megapixels per second, as tjbench reports them.
def our_warm_mpixels(program, w, h, quality):
    runs = run_ours(program, f"BM_EncodeJpeg/{w}/{h}/{quality}", REPEATS)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return max(w * h / (b["real_time"] * scale[b["time_unit"]]) for b in runs) / 1e6


# The first ten encodes of a fresh process and its warm ones, each the best of REPEATS
# processes.
def our_first_encodes(program, w, h, quality, prepared):
    pattern = f"BM_FirstEncodesOfAProcess/{w}/{h}/{quality}/{int(prepared)}/iterations:1"
    runs = [run_ours(program, pattern, 1)[0] for _ in range(REPEATS)]
    return min(r["first_ms"] for r in runs), min(r["warm_ms"] for r in runs)


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("BUILD_DIR", "build")
    if not shutil.which("tjbench"):
        sys.exit("tjbench is not installed (Debian package libjpeg-turbo-progs)")
    program = os.path.join(build, "bench", "bench_jpeg")
    print(f"load before: {load()}")
    print(f"{'size':>10} {'q':>3} {'ours MP/s':>10} {'tjbench MP/s':>13} {'ratio':>6}   "
          f"{'first 10 ms':>11} {'warm ms':>8} {'first/warm':>10}   {'unprepared':>10}")
    with tempfile.TemporaryDirectory() as folder:
        for w, h in SIZES:
            ppm = os.path.join(folder, f"{w}x{h}.ppm")
            write_ppm(ppm, w, h)
            for quality in QUALITIES:
                theirs = max(tjbench_mpixels(ppm, quality) for _ in range(REPEATS))
                ours = our_warm_mpixels(program, w, h, quality)
                first, warm = our_first_encodes(program, w, h, quality, True)
                cold_first, cold_warm = our_first_encodes(program, w, h, quality, False)
                print(f"{w:>5}x{h:<4} {quality:>3} {ours:10.1f} {theirs:13.1f} {ours / theirs:5.2f}x   "
                      f"{first:11.2f} {warm:8.2f} {first / warm:10.2f}   "
                      f"{cold_first / cold_warm:10.2f}")
    print(f"load after: {load()}")
    print("goals: ratio >= 0.95; first/warm (prepared, as the program runs) <= 1.10")


if __name__ == "__main__":
    main()
