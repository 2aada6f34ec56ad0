#!/usr/bin/python3
"""Checks that every include between the toolkit's folders points down the layer order.

The layers, bottom-up, one top-level folder each: core, memory, attributes, dicosfile, modules,
modality, listing, userapi, retriever, network, python (the codecs of dicosfile/codecs belong to
dicosfile: the attribute layer reaches them only through the codec table of memory/PixelCodecs.h).
A source file of the library may include headers of its own layer and of the layers below it,
never of one above. The script lists the folder-to-folder include edges with their counts and
fails (exit 1) on any edge that points up, naming each offending file and line. Tests,
benchmarks, fuzz harnesses and examples are not checked (they may use every layer).

    /usr/bin/python3 scripts/check-layers.py [--quiet] [source root]
"""
import os
import re
import sys

# Bottom-up; the top-level folder of a path decides its layer.
LAYERS = ["core", "memory", "attributes", "dicosfile", "modules",
          "modality", "listing", "userapi", "retriever", "network", "python"]

# Upward includes allowed for now, as (including file, included header). Each entry is
# a known cycle that another change removes; delete the entry with it.
TEMPORARY_EXCEPTIONS = set()

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inc", ".cpp", ".cc", ".cxx", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')


def layer_of(path):
    """Index of the layer holding a path relative to the root, or None."""
    top = path.split("/", 1)[0]
    return LAYERS.index(top) if top in LAYERS else None


def resolve(root, including, target, quoted):
    """The included path relative to the root when it names a toolkit file, else None."""
    if quoted:
        local = os.path.normpath(os.path.join(os.path.dirname(including), target))
        if not local.startswith("..") and os.path.exists(os.path.join(root, local)):
            return local
    rooted = os.path.normpath(target)
    if "/" in rooted and layer_of(rooted) is not None:  # not <memory> and the like
        return rooted
    return None


def main(argv):
    quiet = "--quiet" in argv
    args = [a for a in argv if a != "--quiet"]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))

    edges = {}       # (from layer, to layer) -> count
    upward = []      # (file, line number, included path, from layer, to layer)
    used_exceptions = set()
    for folder in LAYERS:
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
            continue
        for directory, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                source = layer_of(path)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        included = resolve(root, path, match.group(2), match.group(1) == '"')
                        if included is None:
                            continue
                        target = layer_of(included)
                        if target == source:
                            continue
                        edges[(source, target)] = edges.get((source, target), 0) + 1
                        if target > source:
                            if (path, included) in TEMPORARY_EXCEPTIONS:
                                used_exceptions.add((path, included))
                            else:
                                upward.append((path, number, included, source, target))

    if not quiet:
        print("folder-to-folder includes (layer order: %s):" % " < ".join(LAYERS))
        for (source, target), count in sorted(edges.items()):
            mark = "  UP" if target > source else ""
            print("  %-18s -> %-18s %4d%s" % (LAYERS[source], LAYERS[target], count, mark))
    for path, included in sorted(used_exceptions):
        print("allowed for now (temporary exception): %s includes %s" % (path, included))
    for path, included in sorted(TEMPORARY_EXCEPTIONS - used_exceptions):
        print("note: temporary exception no longer needed, remove it: %s includes %s" % (path, included))
    if upward:
        for path, number, included, source, target in upward:
            print("%s:%d: includes %s: layer %s may not use %s, which is above it"
                  % (path, number, included, LAYERS[source], LAYERS[target]), file=sys.stderr)
        print("check-layers: %d upward include(s)" % len(upward), file=sys.stderr)
        return 1
    print("check-layers: every include points down the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
