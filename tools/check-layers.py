#!/usr/bin/env python3
"""Fails when a file of a layer includes a header of a layer it does not use.

Usage: check-layers.py SOURCE-DIR

What a layer uses is read from its own CMakeLists.txt (the DEPS of lecterna_layer), taken transitively, so
the build and this check cannot disagree: a header of src/X may be included by X itself and by the layers
that use X, never by X's own dependencies (an include that goes up) nor by a layer beside it.
"""
import pathlib
import re
import sys

LAYER = re.compile(r"lecterna_layer\(\s*(\w+)((?:\s+DEPS)?[^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"', re.M)


def layer_deps(src: pathlib.Path) -> dict:
    direct = {}
    for cmake in sorted(src.glob("*/CMakeLists.txt")):
        match = LAYER.search(cmake.read_text())
        if not match:
            continue
        deps = re.findall(r"lecterna_(\w+)", match.group(2))
        direct[match.group(1)] = set(deps)
    closed = {}

    def close(name, seen=()):
        if name in closed:
            return closed[name]
        result = set()
        for dep in direct.get(name, ()):
            if dep in seen:
                continue
            result |= {dep} | close(dep, seen + (name,))
        closed[name] = result
        return result

    for name in direct:
        close(name)
    return closed


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    src = pathlib.Path(sys.argv[1]) / "src"
    uses = layer_deps(src)
    if not uses:
        print(f"layers: no layers found under {src}")
        return 1
    bad = []
    for layer, allowed in sorted(uses.items()):
        for path in sorted((src / layer).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            text = path.read_text(errors="replace")
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                if target != layer and target in uses and target not in allowed:
                    line = text.count("\n", 0, match.start()) + 1
                    bad.append(f"  {path.relative_to(src.parent)}:{line}: {layer}/ may not include {target}/")
    if bad:
        print("layers: these includes go up or sideways (a layer includes only the layers its DEPS name):")
        print("\n".join(bad))
        return 1
    print(f"layers: passed ({len(uses)} layers)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
