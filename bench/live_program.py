#!/usr/bin/env python3
"""Measures the real program live, in test mode on an offscreen display:

- CPU it uses over 60 seconds with nothing happening (the simulated ship
  moves, a fix every 10 seconds, no bearings, no clicks);
- latency from a bearing message written to the bearing device to its "D"
  record on disk in the track file, median and worst of 50.

Usage: bench/live_program.py BUILD_DIR [IDLE_SECONDS] [BEARINGS]
"""
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    idle_seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 60.0
    bearings = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    work = tempfile.mkdtemp(prefix="bronvelt-bench-")
    os.chdir(work)
    socat = subprocess.Popen(["socat", "pty,raw,echo=0,link=COM1", "pty,raw,echo=0,link=dev1"],
                             stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists("COM1") and os.path.exists("dev1"):
            break
        time.sleep(0.05)
    with open("BRONVELT2.INP", "w") as f:
        f.write("1\n2\n10\n5\n10\n30\n300\nGGA\n'(7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)'\n0\nT, 10.0\nF\n")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    program = subprocess.Popen([os.path.join(build, "bronvelt")], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    try:
        for _ in range(200):
            if glob.glob("VELT*"):
                break
            time.sleep(0.05)
        track = glob.glob("VELT*")[0]
        time.sleep(2)

        # Idle CPU: user + system time of the process over the interval.
        tick = os.sysconf("SC_CLK_TCK")

        def cpu_seconds():
            with open(f"/proc/{program.pid}/stat") as s:
                fields = s.read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / tick

        c0, t0 = cpu_seconds(), time.monotonic()
        time.sleep(idle_seconds)
        c1, t1 = cpu_seconds(), time.monotonic()
        print(f"idle: {100 * (c1 - c0) / (t1 - t0):.2f}% of one core over {t1 - t0:.0f} s "
              f"({c1 - c0:.2f} s of CPU)")

        # Bearing latency: write the message, watch the track file grow by a D record.
        def d_records():
            with open(track) as t:
                return sum(1 for line in t if len(line) > 3 and line[3] == "D")

        latencies = []
        dev = os.open("dev1", os.O_WRONLY | os.O_NOCTTY)
        for i in range(bearings):
            before = d_records()
            message = f"${10 + i % 150}.5#".encode()
            start = time.monotonic()
            os.write(dev, message)
            while d_records() == before:
                if time.monotonic() - start > 10:
                    raise SystemExit("no D record within 10 s")
                time.sleep(0.0005)
            latencies.append(1000 * (time.monotonic() - start))
            time.sleep(0.3)
        os.close(dev)
        print(f"bearing to D record on disk: median {statistics.median(latencies):.1f} ms, "
              f"worst {max(latencies):.1f} ms, best {min(latencies):.1f} ms over {len(latencies)}")
    finally:
        program.terminate()
        program.wait(timeout=10)
        socat.terminate()
        subprocess.run(["rm", "-rf", work])


main()
