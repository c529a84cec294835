#!/usr/bin/env python3
"""How many kept-alive connections the server component's threads hold: a report, not part of CI.

bench/http_component_server (its whole cap raised past the largest step) is loaded with HOLD
kept-alive connections at each step, spread over loopback addresses 127.0.1.x, each asking
"HEAD /vz.jpg" again every 2 to 6 seconds (inside the server's 10 s request time-out, so no
connection is cut for idling). Meanwhile a fresh client on 127.0.0.1 opens a new connection
and asks "GET /vz.jpg" 20 times a second. Per step it prints the fresh client's latency (median,
99th percentile, worst), the held connections the server closed or failed to answer, and the
server's CPU time per second. The server holds a step when every held connection stays served
and the fresh client's 99th percentile stays within a few times that of the smallest step.

Usage: bench/http_capacity.py [build dir]   (STEPS="512 1024 2048 4096", SECONDS=10)
"""

import asyncio
import os
import random
import re
import resource
import socket
import statistics
import subprocess
import sys
import tempfile
import time

STEPS = [int(n) for n in os.environ.get("STEPS", "512 1024 2048 4096").split()]
SECONDS = float(os.environ.get("SECONDS", "10"))
PER_ADDRESS = 1000


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


async def read_head(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    if not head.startswith(b"HTTP/1.1 200"):
        raise ConnectionError(head[:40])
    return head


class Held:
    """The kept-alive connections and what happened to them."""

    def __init__(self):
        self.lost = 0
        self.answers = 0
        self.stop = False

    async def keep(self, port, address):
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port,
                                                           local_addr=(address, 0))
        except OSError:
            self.lost += 1
            return
        try:
            while not self.stop:
                writer.write(b"HEAD /vz.jpg HTTP/1.1\r\nHost: x\r\n\r\n")
                await asyncio.wait_for(read_head(reader), 10)
                self.answers += 1
                await asyncio.sleep(random.uniform(2, 6))
        except (OSError, asyncio.TimeoutError, asyncio.IncompleteReadError, ConnectionError):
            if not self.stop:
                self.lost += 1
        finally:
            writer.close()


async def fresh_requests(port, seconds):
    """Latencies in ms of a new connection asking for the picture, 20 times a second."""
    latencies, failures = [], 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        start = time.monotonic()
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port)
            writer.write(b"GET /vz.jpg HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            head = await asyncio.wait_for(read_head(reader), 10)
            length = int(re.search(rb"(?i)content-length: *(\d+)", head).group(1))
            await asyncio.wait_for(reader.readexactly(length), 10)
            writer.close()
            latencies.append((time.monotonic() - start) * 1000)
        except (OSError, asyncio.TimeoutError, asyncio.IncompleteReadError, ConnectionError):
            failures += 1
        await asyncio.sleep(max(0, 0.05 - (time.monotonic() - start)))
    return latencies, failures


async def step(port, pid, hold):
    held = Held()
    tasks = []
    for i in range(hold):
        address = f"127.0.1.{1 + i // PER_ADDRESS}"
        tasks.append(asyncio.create_task(held.keep(port, address)))
        if i % 64 == 63:
            await asyncio.sleep(0.01)
    await asyncio.sleep(7)  # every connection has asked once and waits for its next turn
    cpu_before, clock_before = cpu_seconds(pid), time.monotonic()
    latencies, failures = await fresh_requests(port, SECONDS)
    cpu = (cpu_seconds(pid) - cpu_before) / (time.monotonic() - clock_before)
    held.stop = True
    for task in tasks:
        task.cancel()
    await asyncio.gather(*tasks, return_exceptions=True)
    latencies.sort()
    p99 = latencies[int(len(latencies) * 0.99) - 1] if latencies else float("nan")
    print(f"{hold:6d} held: fresh client median {statistics.median(latencies):7.2f} ms  "
          f"p99 {p99:7.2f} ms  worst {latencies[-1]:7.2f} ms  failed {failures:3d}  "
          f"held lost {held.lost:4d}  held answers {held.answers:6d}  "
          f"server CPU {cpu:5.2f} s/s", flush=True)
    await asyncio.sleep(2)  # the server sees the held connections go


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("BUILD_DIR", "build")
    need = max(STEPS) + 1024
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard < need:
        sys.exit(f"the descriptor limit {hard} is below {need}")
    resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, need), hard))
    port = free_port()
    with tempfile.TemporaryDirectory() as folder:
        server = subprocess.Popen([os.path.join(build, "bench", "http_component_server"),
                                   str(port), os.path.join(folder, "vz.jpg"),
                                   str(max(STEPS) + 256)], stdout=subprocess.PIPE, text=True)
        try:
            server.stdout.readline()
            print(f"load before: {' '.join(open('/proc/loadavg').read().split()[:3])}, "
                  f"{os.cpu_count()} cores")
            for hold in STEPS:
                asyncio.run(step(port, server.pid, hold))
            print(f"load after: {' '.join(open('/proc/loadavg').read().split()[:3])}")
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
