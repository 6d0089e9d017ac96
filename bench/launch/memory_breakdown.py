#!/usr/bin/env python3
"""Where a running pimbo's resident memory goes, from /proc/<pid>/smaps.

    python3 bench/launch/memory_breakdown.py PID

Groups the resident set into the heap and other anonymous memory, the program itself, the
shared libraries that only the video decoder (FFmpeg) pulls in, and the other libraries, and
lists the largest mappings.
"""
import collections
import os
import re
import subprocess
import sys

FFMPEG = re.compile(r"lib(av|sw)[a-z]+\.so")


def needed(binary):
    out = subprocess.run(["readelf", "-d", binary], capture_output=True, text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def resolved(binary):
    """Library name to real path, for everything the dynamic loader would load."""
    paths = {}
    out = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
    for line in out.splitlines():
        match = re.match(r"\s*(\S+) => (/\S+)", line)
        if match:
            paths[match.group(1)] = os.path.realpath(match.group(2))
    return paths


def closures(binary):
    """Real paths of the libraries the video decoder pulls in, and of those the rest needs."""
    paths = resolved(binary)
    ffmpeg, rest = set(), set()
    for name in needed(binary):
        if name not in paths:
            continue
        side = ffmpeg if FFMPEG.search(name) else rest
        side.add(paths[name])
        side.update(resolved(paths[name]).values())
    return ffmpeg - rest


def mappings(pid):
    rss = collections.Counter()
    current = "[anon]"
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                parts = line.split()
                current = parts[5] if len(parts) > 5 else "[anon]"
            elif line.startswith("Rss:"):
                rss[current] += int(line.split()[1])
    return rss


def main():
    pid = sys.argv[1]
    binary = os.path.realpath(f"/proc/{pid}/exe")
    ffmpeg_only = closures(binary)
    groups = collections.Counter()
    ffmpeg_mapped = set()
    for path, kib in mappings(pid).items():
        real = os.path.realpath(path) if path.startswith("/") else path
        if path in ("[anon]", "[heap]"):
            groups["heap and anonymous"] += kib
        elif real == binary:
            groups["the program"] += kib
        elif real in ffmpeg_only:
            groups["libraries only the video decoder needs"] += kib
            ffmpeg_mapped.add(real)
        elif ".so" in path:
            groups["other libraries"] += kib
        elif path.startswith("/SYSV"):
            groups["shared-memory images (the window's frame)"] += kib
        else:
            groups["other files and stacks"] += kib
    total = sum(groups.values())
    print(f"resident {total / 1024:.1f} MiB")
    for name, kib in groups.most_common():
        print(f"  {kib / 1024:6.1f} MiB  {name}")
    print(f"  ({len(ffmpeg_mapped)} libraries are loaded only for the video decoder)")
    print("largest mappings:")
    for path, kib in mappings(pid).most_common(12):
        print(f"  {kib / 1024:6.1f} MiB  {path}")


if __name__ == "__main__":
    main()
