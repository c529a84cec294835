#!/usr/bin/env python3
"""Runs FFmpeg filter graphs that do work comparable to our effect chain and to single
effects, on one thread and on the same frame sizes, back to back with our benchmarks, and
prints frames per second and the ratios. A report only: nothing is asserted.

Usage: bench/ffmpeg_ratios.py [build dir]   (FFmpeg from Debian's package "ffmpeg")

Both sides are measured in CPU time of one thread, which a loaded machine disturbs less than
wall-clock time. FFmpeg's figure is the graph's time less the time of the same inputs passed
through a graph that only converts them as the measured filter needs (see BASELINES), so the
reading and discarding of frames is not counted against it.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

FRAMES = int(os.environ.get("FRAMES", "150"))
BLEND_W, BLEND_H = 160, 120
# Lightness 60 and contrast 80 as byte curves, the blend at 75/256, rotation by 10 degrees.
LIGHTNESS = "lutrgb=r='val+(255-val)*60/256':g='val+(255-val)*60/256':b='val+(255-val)*60/256'"
CONTRAST = ("lutrgb=r='clip(val+(val-128)*80/256,0,255)':g='clip(val+(val-128)*80/256,0,255)'"
            ":b='clip(val+(val-128)*80/256,0,255)'")
ROTATE = "rotate=10*PI/180:bilinear=0"
BLEND = "[1:v]scale={w}:{h}:flags=neighbor[b];[a][b]blend=all_mode=normal:all_opacity=0.293"
TYPICAL = "[0:v]" + LIGHTNESS + "," + CONTRAST + "[a];" + BLEND + "," + ROTATE
TYPICAL_BLUR = ("[0:v]" + LIGHTNESS + "," + CONTRAST + "[a];" + BLEND + ",gblur=sigma=2," + ROTATE)
READ_ONLY = "[0:v]null[a];[1:v]nullsink"

# name: (graph, baseline graph, our benchmark, sizes)
CHAIN = [
    ("typical set", TYPICAL, READ_ONLY, "BM_ImagerFrame/w:{w}/h:{h}/effects:1/threads:1"),
    ("typical set, blur 2", TYPICAL_BLUR, READ_ONLY, "BM_ImagerFrame/w:{w}/h:{h}/effects:2/threads:1"),
]
EFFECTS = [
    ("rotate 10", "[0:v]" + ROTATE, "[0:v]null", "BM_RotateLive/{w}/{h}"),
    ("gaussian blur 2 / gblur", "[0:v]format=gbrp,gblur=sigma=2", "[0:v]format=gbrp",
     "BM_GaussianBlurLive/{w}/{h}"),
    ("sharpen / unsharp=3:3", "[0:v]format=yuv444p,unsharp=3:3:1:3:3:1", "[0:v]format=yuv444p",
     "BM_SharpenLive/{w}/{h}"),
    ("blend / scale+blend", "[0:v]null[a];" + BLEND, READ_ONLY, "BM_AlphaBlendLive/{w}/{h}"),
]


def make_input(folder, w, h):
    path = os.path.join(folder, f"frame{w}x{h}.raw")
    if not os.path.exists(path):
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", f"testsrc2=size={w}x{h}:rate=30",
                        "-frames:v", "2", "-pix_fmt", "bgr24", "-f", "rawvideo", path], check=True)
    return path


def ffmpeg_cpu_seconds(graph, frame, blend, w, h):
    args = ["ffmpeg", "-v", "error", "-benchmark", "-threads", "1", "-filter_threads", "1",
            "-filter_complex_threads", "1",
            "-stream_loop", "-1", "-f", "rawvideo", "-pix_fmt", "bgr24", "-s", f"{w}x{h}", "-i", frame,
            "-stream_loop", "-1", "-f", "rawvideo", "-pix_fmt", "bgr24", "-s", f"{BLEND_W}x{BLEND_H}", "-i", blend,
            "-filter_complex", graph.format(w=w, h=h), "-frames:v", str(FRAMES), "-f", "null", "-"]
    out = subprocess.run(args, check=True, capture_output=True, text=True)
    m = re.search(r"utime=([\d.]+)s stime=([\d.]+)s", out.stdout + out.stderr)
    return float(m.group(1)) + float(m.group(2))


def ffmpeg_ms(graph, baseline, frame, blend, w, h):
    spent = ffmpeg_cpu_seconds(graph, frame, blend, w, h) - ffmpeg_cpu_seconds(baseline, frame, blend, w, h)
    return max(spent, 1e-9) * 1000 / FRAMES


def our_ms(program, names):
    pattern = "^(" + "|".join(re.escape(n) for n in names) + ")$"
    out = subprocess.run([program, f"--benchmark_filter={pattern}", "--benchmark_format=json",
                          "--benchmark_min_time=0.5"], check=True, capture_output=True, text=True)
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return {b["name"]: b["cpu_time"] * scale[b["time_unit"]] for b in json.loads(out.stdout)["benchmarks"]}


def report(title, rows, sizes, program, frame_for, blend):
    names = [ours.format(w=w, h=h) for _, _, _, ours in rows for w, h in sizes]
    mine = our_ms(program, names)
    print(f"\n{title}")
    print(f"{'':28} {'size':>10} {'ours fps':>10} {'FFmpeg fps':>11} {'ratio':>7}")
    for name, graph, baseline, ours in rows:
        for w, h in sizes:
            theirs = ffmpeg_ms(graph, baseline, frame_for(w, h), blend, w, h)
            own = mine[ours.format(w=w, h=h)]
            print(f"{name:28} {w:>5}x{h:<4} {1000 / own:10.1f} {1000 / theirs:11.1f} {theirs / own:6.2f}x")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("BUILD_DIR", "build")
    if not shutil.which("ffmpeg"):
        sys.exit("ffmpeg is not installed (Debian package ffmpeg)")
    with tempfile.TemporaryDirectory() as folder:
        blend = make_input(folder, BLEND_W, BLEND_H)
        frame_for = lambda w, h: make_input(folder, w, h)
        report("Effect chain of the live picture (one thread; ours includes the show step)", CHAIN,
               [(640, 480), (1280, 720)], os.path.join(build, "bench", "bench_imager_frame"), frame_for, blend)
        report("Single effects (one thread)", EFFECTS, [(1280, 720), (1920, 1080)],
               os.path.join(build, "bench", "bench_effects"), frame_for, blend)


if __name__ == "__main__":
    main()
