#!/usr/bin/env python3
"""Prints each skipped test of a CTest JUnit report with the reason its output gives, or nothing."""
import sys
import xml.etree.ElementTree as ET


def reason(output: str) -> str:
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    # A GoogleTest skip prints "file:line: Skipped" and then the message.
    for i, line in enumerate(lines):
        if line.endswith("Skipped") and i + 1 < len(lines) and not lines[i + 1].startswith("["):
            return lines[i + 1]
    # A script that exits 77 says why in its last line.
    return lines[-1] if lines else "no reason given"


def main() -> int:
    try:
        root = ET.parse(sys.argv[1]).getroot()
    except (OSError, ET.ParseError, IndexError):
        return 0
    skipped = []
    for case in root.iter("testcase"):
        if case.get("status") == "skipped" or case.find("skipped") is not None:
            out = case.find("system-out")
            skipped.append((case.get("name", "?"), reason(out.text or "" if out is not None else "")))
    if skipped:
        print(f"\n{len(skipped)} test(s) skipped:")
        for name, why in skipped:
            print(f"  {name}: {why}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
