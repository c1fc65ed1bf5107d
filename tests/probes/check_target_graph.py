#!/usr/bin/env python3
"""Fails when the CMake target graph has a cycle.

  check_target_graph.py --configure SOURCE WORKDIR [--generator G] [--expect TARGET...]
      configures SOURCE afresh in WORKDIR with `cmake --graphviz` and checks the graph
  check_target_graph.py --dot FILE [--expect TARGET...]
      checks a graph already written

--expect names targets that must be in the graph, so that a graph missing our layers (a
configure that went wrong, a renamed target) cannot pass for an acyclic one.
"""

import argparse
import re
import shutil
import subprocess
import sys
from pathlib import Path

NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]*)"')
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')


def read_graph(dot_text):
    """Target name -> names of the targets it links, from the main graphviz file."""
    names = {}
    edges = []
    for line in dot_text.splitlines():
        if m := NODE.match(line):
            names[m.group(1)] = m.group(2)
        elif m := EDGE.match(line):
            edges.append((m.group(1), m.group(2)))
    graph = {name: set() for name in names.values()}
    for src, dst in edges:
        # A test target's own post-build step (test discovery runs the built binary) shows as an
        # edge to itself; CMake never builds a target before itself, so that edge is no cycle.
        if src != dst:
            graph[names[src]].add(names[dst])
    return graph


def find_cycle(graph):
    """One cycle as a list of names (first name repeated at the end), or None."""
    state = {}  # name -> "open" while on the current path, "done" once fully explored
    path = []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state and (cycle := visit(nxt)):
                return cycle
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state and (cycle := visit(node)):
            # Start the report at the smallest name so that the same cycle reads the same way.
            ring = cycle[:-1]
            start = ring.index(min(ring))
            ring = ring[start:] + ring[:start]
            return ring + [ring[0]]
    return None


def configure(source, work, generator):
    work = Path(work)
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    dot = work / "targets.dot"
    command = ["cmake", "-S", source, "-B", str(work / "tree"), f"--graphviz={dot}",
               "-DHONKAROO_TESTS=ON", "-DHONKAROO_BENCH=ON", "-DHONKAROO_FUZZ=ON"]
    if generator:
        command += ["-G", generator]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"configure failed:\n{result.stdout}{result.stderr}")
    return dot.read_text()


def main():
    parser = argparse.ArgumentParser()
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--configure", nargs=2, metavar=("SOURCE", "WORKDIR"))
    group.add_argument("--dot")
    parser.add_argument("--generator")
    parser.add_argument("--expect", nargs="*", default=[])
    args = parser.parse_args()

    text = configure(*args.configure, args.generator) if args.configure else Path(args.dot).read_text()
    graph = read_graph(text)
    missing = [t for t in args.expect if t not in graph]
    if missing:
        sys.exit("targets missing from the graph: " + ", ".join(missing))
    if cycle := find_cycle(graph):
        sys.exit("cycle: " + " -> ".join(cycle))
    print(f"{len(graph)} targets, {sum(len(v) for v in graph.values())} links, no cycle")


if __name__ == "__main__":
    main()
