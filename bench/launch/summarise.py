#!/usr/bin/env python3
"""Prints the launch benchmark's table from the results file launch_bench.sh writes.

Every program is judged on the same screen rule: "settled" is the moment its screen settled
on its menu (for Pimbo the title screen with its play button, after the intro clip), never
its first picture.
"""
import csv
import statistics
import sys

PROGRAMS = ("pimbo", "tuxpaint", "gcompris")
PEERS = ("tuxpaint", "gcompris")
LABELS = {"pimbo": "Pimbo", "tuxpaint": "Tux Paint", "gcompris": "GCompris"}
LAUNCHES = {
    "first": "first launch",
    "returning": "returning user",
    "returning-tap": "returning, clip tapped",
}
MEMORY_TARGET_MIB = 60
SPEED_FACTOR = 5


def read(path):
    rows = {}
    with open(path, newline="") as file:
        for row in csv.DictReader(file, delimiter="\t"):
            rows.setdefault((row["program"], row["launch"]), []).append(row)
    return rows


def values(rows, key, scale=1.0):
    return [float(row[key]) * scale for row in rows if float(row[key]) >= 0]


def describe(samples, digits):
    if not samples:
        return "no data"
    median = statistics.median(samples)
    return f"{median:.{digits}f} ({min(samples):.{digits}f}-{max(samples):.{digits}f})"


def median(rows, key, scale=1.0):
    samples = values(rows, key, scale)
    return statistics.median(samples) if samples else None


def main():
    rows = read(sys.argv[1])
    columns = ("program", "launch", "first picture s", "settled s", "RSS MiB", "PSS MiB", "CPU % settled")
    table = []
    for program in PROGRAMS:
        for launch, launch_label in LAUNCHES.items():
            found = rows.get((program, launch))
            if not found:
                continue
            table.append((LABELS[program], launch_label, describe(values(found, "drawn_ms", 0.001), 2),
                          describe(values(found, "settled_ms", 0.001), 2),
                          describe(values(found, "rss_kib", 1 / 1024), 0),
                          describe(values(found, "pss_kib", 1 / 1024), 0), describe(values(found, "cpu_pct"), 1)))
    widths = [max(len(str(line[i])) for line in table + [columns]) for i in range(len(columns))]
    for line in [columns] + table:
        print("  ".join(f"{cell:<{width}}" for cell, width in zip(line, widths)).rstrip())
    print(f"median (min-max) of {max(len(found) for found in rows.values())} launches each")

    peer_returning = [(median(rows[(p, "returning")], "settled_ms", 0.001), p) for p in PEERS
                      if (p, "returning") in rows and median(rows[(p, "returning")], "settled_ms", 0.001)]
    print()
    for launch in ("first", "returning"):
        ours = rows.get(("pimbo", launch))
        peers = [(median(rows[(p, launch)], "settled_ms", 0.001), p) for p in PEERS if (p, launch) in rows]
        peers = [(time, p) for time, p in peers if time]
        if ours and peers and median(ours, "settled_ms", 0.001):
            fastest, peer = min(peers)
            settled = median(ours, "settled_ms", 0.001)
            print(f"{LAUNCHES[launch]}: Pimbo settles in {settled:.2f} s, {settled / fastest:.2f} x "
                  f"{LABELS[peer]}'s {fastest:.2f} s")
    tapped = rows.get(("pimbo", "returning-tap"))
    if tapped and peer_returning and median(tapped, "settled_ms", 0.001):
        fastest, peer = min(peer_returning)
        target = fastest / SPEED_FACTOR
        settled = median(tapped, "settled_ms", 0.001)
        print(f"target: clip tapped at the first picture, settled under {target:.2f} s (a fifth of "
              f"{LABELS[peer]}'s returning {fastest:.2f} s): {settled:.2f} s "
              f"{'met' if settled < target else 'MISSED'}")
    ours = [row for launch in LAUNCHES for row in rows.get(("pimbo", launch), [])]
    if ours:
        memory = statistics.median(values(ours, "rss_kib", 1 / 1024))
        print(f"target: under {MEMORY_TARGET_MIB} MiB resident at the menu: {memory:.0f} MiB "
              f"{'met' if memory < MEMORY_TARGET_MIB else 'MISSED'}")


if __name__ == "__main__":
    main()
