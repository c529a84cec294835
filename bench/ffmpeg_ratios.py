#!/usr/bin/env python3
"""Runs FFmpeg filter graphs that do work comparable to our effect chain and to single
effects, on one thread and on the same frame sizes, back to back with our benchmarks, and
prints frames per second and the ratios. A report only: nothing is asserted.

Usage: bench/ffmpeg_ratios.py [build dir]   (FFmpeg from Debian's package "ffmpeg")

Both sides are measured in CPU time of one thread, which a loaded machine disturbs less than
wall-clock time, and each figure is the best of REPEATS runs. FFmpeg's frames come from an
in-memory loop of two test frames; its figure is the graph's time less the time of the same
frames passed through a graph that only converts them as the measured filter needs, so making
and discarding the frames is not counted against it.
"""

import json
import os
import re
import shutil
import subprocess
import sys

FRAMES = int(os.environ.get("FRAMES", "300"))
REPEATS = int(os.environ.get("REPEATS", "3"))
BLEND_W, BLEND_H = 160, 120
# Lightness 60 and contrast 80 as byte curves, the blend at 75/256, rotation by 10 degrees.
LIGHTNESS = "lutrgb=r='val+(255-val)*60/256':g='val+(255-val)*60/256':b='val+(255-val)*60/256'"
CONTRAST = ("lutrgb=r='clip(val+(val-128)*80/256,0,255)':g='clip(val+(val-128)*80/256,0,255)'"
            ":b='clip(val+(val-128)*80/256,0,255)'")
ROTATE = "rotate=10*PI/180:bilinear=0"
BLEND = "[1:v]scale={w}:{h}:flags=neighbor[b];[a][b]blend=all_mode=normal:all_opacity=0.293"
TYPICAL = "[0:v]" + LIGHTNESS + "," + CONTRAST + "[a];" + BLEND + "," + ROTATE
TYPICAL_BLUR = ("[0:v]" + LIGHTNESS + "," + CONTRAST + "[a];" + BLEND + ",gblur=sigma=2," + ROTATE)
READ_ONLY = "[0:v]null;[1:v]nullsink"

# name: (graph, baseline graph, our benchmark, sizes)
CHAIN = [
    ("typical set", TYPICAL, READ_ONLY, "BM_ImagerFrame/w:{w}/h:{h}/effects:1/threads:1/real_time"),
    ("typical set, blur 2", TYPICAL_BLUR, READ_ONLY, "BM_ImagerFrame/w:{w}/h:{h}/effects:2/threads:1/real_time"),
]
EFFECTS = [
    ("rotate 10", "[0:v]" + ROTATE, "[0:v]null", "BM_RotateLive/{w}/{h}/1"),
    ("gaussian blur 2 / gblur", "[0:v]format=gbrp,gblur=sigma=2", "[0:v]format=gbrp",
     "BM_GaussianBlurLive/{w}/{h}/1"),
    # Sharpen at the option's default 1, at the live picture's 100 and at the heaviest 500,
    # against unsharp's nearest matrix (13 x 13 is the largest it takes for all three planes).
    ("sharpen 1 / unsharp=3:3", "[0:v]format=yuv444p,unsharp=3:3:1:3:3:1", "[0:v]format=yuv444p",
     "BM_Sharpen1/{w}/{h}/1"),
    ("sharpen 100 / unsharp=13:13", "[0:v]format=yuv444p,unsharp=13:13:1:13:13:1",
     "[0:v]format=yuv444p", "BM_SharpenLive/{w}/{h}/1"),
    ("sharpen 500 / unsharp=13:13", "[0:v]format=yuv444p,unsharp=13:13:1:13:13:1",
     "[0:v]format=yuv444p", "BM_SharpenHeaviest/{w}/{h}/1"),
    ("blend / scale+blend", "[0:v]null[a];" + BLEND, READ_ONLY, "BM_AlphaBlendLive/{w}/{h}/1"),
]


def source(w, h):
    return f"testsrc2=size={w}x{h}:rate=30:duration=0.07,format=bgr24,loop=loop=-1:size=2"


def ffmpeg_cpu_seconds(graph, w, h):
    args = ["ffmpeg", "-nostats", "-v", "info", "-benchmark", "-threads", "1", "-filter_threads", "1",
            "-filter_complex_threads", "1", "-f", "lavfi", "-i", source(w, h), "-f", "lavfi", "-i",
            source(BLEND_W, BLEND_H), "-filter_complex", graph.format(w=w, h=h), "-frames:v", str(FRAMES),
            "-f", "null", "-"]
    best = None
    for _ in range(REPEATS):
        out = subprocess.run(args, check=True, capture_output=True, text=True)
        m = re.search(r"utime=([\d.]+)s stime=([\d.]+)s", out.stdout + out.stderr)
        spent = float(m.group(1)) + float(m.group(2))
        best = spent if best is None else min(best, spent)
    return best


# None when the machine's noise swallowed the filter's own time.
def ffmpeg_ms(graph, baseline, w, h):
    spent = ffmpeg_cpu_seconds(graph, w, h) - ffmpeg_cpu_seconds(baseline, w, h)
    return spent * 1000 / FRAMES if spent > 0 else None


def our_ms(program, names):
    pattern = "^(" + "|".join(re.escape(n) for n in names) + ")$"
    out = subprocess.run([program, f"--benchmark_filter={pattern}", "--benchmark_format=json",
                          "--benchmark_min_time=0.5", f"--benchmark_repetitions={REPEATS}"],
                         check=True, capture_output=True, text=True)
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    best = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        ms = b["cpu_time"] * scale[b["time_unit"]]
        best[b["run_name"]] = min(ms, best.get(b["run_name"], ms))
    return best


def report(title, rows, sizes, program):
    names = [ours.format(w=w, h=h) for _, _, _, ours in rows for w, h in sizes]
    mine = our_ms(program, names)
    print(f"\n{title}")
    print(f"{'':28} {'size':>10} {'ours fps':>10} {'FFmpeg fps':>11} {'ratio':>7}")
    for name, graph, baseline, ours in rows:
        for w, h in sizes:
            theirs = ffmpeg_ms(graph, baseline, w, h)
            own = mine[ours.format(w=w, h=h)]
            if theirs is None:
                print(f"{name:28} {w:>5}x{h:<4} {1000 / own:10.1f} {'(noise)':>11} {'-':>7}")
            else:
                print(f"{name:28} {w:>5}x{h:<4} {1000 / own:10.1f} {1000 / theirs:11.1f} {theirs / own:6.2f}x")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("BUILD_DIR", "build")
    if not shutil.which("ffmpeg"):
        sys.exit("ffmpeg is not installed (Debian package ffmpeg)")
    report("Effect chain of the live picture (one thread; ours includes the show step)", CHAIN,
           [(640, 480), (1280, 720)], os.path.join(build, "bench", "bench_imager_frame"))
    report("Single effects (one thread)", EFFECTS, [(1280, 720), (1920, 1080)],
           os.path.join(build, "bench", "bench_effects"))


if __name__ == "__main__":
    main()
