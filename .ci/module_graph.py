#!/usr/bin/env python3
"""The include graph of the game's modules (a module is a .h/.cpp pair under
game/, named by its path without the extension).

  module_graph.py [ROOT]           fails, naming one circle, if modules include each other in a circle
  module_graph.py --layers [ROOT]  prints the modules layer by layer, each with what it includes
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(game/[^"]+)"', re.MULTILINE)


def module_of(path):
    return str(pathlib.PurePosixPath(path).with_suffix(""))


def read_graph(root):
    graph = {}
    for file in sorted((root / "game").rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        module = module_of(file.relative_to(root).as_posix())
        needs = graph.setdefault(module, set())
        for included in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            if module_of(included) != module:
                needs.add(module_of(included))
    for needs in list(graph.values()):
        for module in needs:
            graph.setdefault(module, set())
    return graph


def find_circle(graph):
    """One circle as a list of modules (first == last), or None."""
    state = {}  # 1 on the current path, 2 done
    path = []

    def visit(module):
        state[module] = 1
        path.append(module)
        for needed in sorted(graph[module]):
            if state.get(needed) == 1:
                return path[path.index(needed):] + [needed]
            if needed not in state:
                circle = visit(needed)
                if circle:
                    return circle
        path.pop()
        state[module] = 2
        return None

    for module in sorted(graph):
        if module not in state:
            circle = visit(module)
            if circle:
                return circle
    return None


def layers(graph):
    """Layer 0 includes no other module; layer n includes some module of n - 1."""
    layer = {}

    def depth(module):
        if module not in layer:
            layer[module] = 1 + max((depth(m) for m in graph[module]), default=-1)
        return layer[module]

    for module in graph:
        depth(module)
    return layer


def main(argv):
    show = "--layers" in argv
    args = [a for a in argv if a != "--layers"]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    graph = read_graph(root)
    circle = find_circle(graph)
    if circle:
        print("the game's modules include each other in a circle: " + " -> ".join(circle), file=sys.stderr)
        return 1
    if show:
        layer = layers(graph)
        for n in range(max(layer.values()) + 1):
            print(f"layer {n}")
            for module in sorted(m for m in graph if layer[m] == n):
                needs = ", ".join(m.removeprefix("game/") for m in sorted(graph[module]))
                print(f"  {module.removeprefix('game/'):28} {needs}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
