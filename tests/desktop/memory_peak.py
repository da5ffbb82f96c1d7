"""Samples the memory of the program and its WebKit processes (every process carrying the run's
marker variable) until it is stopped, then prints the peak as one JSON line.
    memory_peak.py <marker value> <output file>"""
import json, os, signal, sys, time

marker = f"VARNOK_SMOKE_RUN={sys.argv[1]}".encode()
PROGRAMS = ("game-varnok", "WebKit")  # the program, its web, network and GPU processes


def field_kib(text, name):
    for line in text.splitlines():
        if line.startswith(name + ":"):
            return int(line.split()[1])
    return 0


def sample():
    """(PSS, RSS) in KiB summed over the program's processes, and their names."""
    pss = rss = 0
    names = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm") as f:
                name = f.read().strip()
            if not name.startswith(PROGRAMS):
                continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if marker not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{pid}/smaps_rollup") as f:
                rollup = f.read()
        except OSError:
            continue
        pss += field_kib(rollup, "Pss")
        rss += field_kib(rollup, "Rss")
        names.append(name)
    return pss, rss, names


peak = {"pssKiB": 0, "rssKiB": 0, "processes": []}
running = True


def stop(*_):
    global running
    running = False


signal.signal(signal.SIGTERM, stop)
while running:
    pss, rss, names = sample()
    if pss > peak["pssKiB"]:
        peak.update(pssKiB=pss, rssKiB=rss, processes=sorted(names))
    time.sleep(0.2)
with open(sys.argv[2], "w") as out:
    out.write(json.dumps(peak) + "\n")
