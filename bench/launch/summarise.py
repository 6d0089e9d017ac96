#!/usr/bin/env python3
"""Prints the launch benchmark's table from the results file launch_bench.sh writes."""
import csv
import statistics
import sys

PEERS = ("tuxpaint", "gcompris")
LABELS = {"pimbo": "Pimbo", "tuxpaint": "Tux Paint", "gcompris": "GCompris"}
MEMORY_TARGET_MIB = 60
SPEED_FACTOR = 5


def read(path):
    rows = {}
    with open(path, newline="") as file:
        for row in csv.DictReader(file, delimiter="\t"):
            rows.setdefault(row["program"], []).append(row)
    return rows


def values(rows, key, scale):
    return [float(row[key]) * scale for row in rows if float(row[key]) >= 0]


def describe(samples, unit, digits):
    if not samples:
        return "no data"
    median = statistics.median(samples)
    return f"{median:.{digits}f} {unit} ({min(samples):.{digits}f}-{max(samples):.{digits}f})"


def main():
    rows = read(sys.argv[1])
    table = []
    for name, program_rows in rows.items():
        label = LABELS.get(name, name)
        drawn = values(program_rows, "drawn_ms", 0.001)
        settled = values(program_rows, "settled_ms", 0.001)
        rss = values(program_rows, "rss_kib", 1 / 1024)
        if name == "pimbo":
            # The menu takes input from its first frame; the intro clip plays over it.
            table.append((label + " (menu drawn, ready)", drawn, rss))
            table.append((label + " (intro ended)", settled, rss))
        else:
            table.append((label + " (settled, ready)", settled, rss))
            table.append(("  first picture", drawn, None))

    width = max(len(label) for label, _, _ in table)
    print(f"{'program':<{width}}  {'ready time, median (min-max)':<28}  resident MiB, median (min-max)")
    for label, times, rss in table:
        memory = describe(rss, "MiB", 0) if rss is not None else ""
        print(f"{label:<{width}}  {describe(times, 's', 2):<28}  {memory}".rstrip())

    peer_ready = [statistics.median(values(rows[p], "settled_ms", 0.001)) for p in PEERS
                  if p in rows and values(rows[p], "settled_ms", 0.001)]
    ours = rows.get("pimbo")
    if not peer_ready or not ours:
        return
    target = min(peer_ready) / SPEED_FACTOR
    ready = statistics.median(values(ours, "drawn_ms", 0.001))
    intro = statistics.median(values(ours, "settled_ms", 0.001))
    memory = statistics.median(values(ours, "rss_kib", 1 / 1024))
    print()
    print(f"target: ready under {target:.2f} s (a fifth of the faster peer's {min(peer_ready):.2f} s): "
          f"menu drawn {ready:.2f} s {'met' if ready < target else 'MISSED'}, "
          f"intro ended {intro:.2f} s {'met' if intro < target else 'missed'}")
    print(f"target: under {MEMORY_TARGET_MIB} MiB resident at the menu: {memory:.0f} MiB "
          f"{'met' if memory < MEMORY_TARGET_MIB else 'MISSED'}")


if __name__ == "__main__":
    main()
