#!/usr/bin/env python3
"""Prints the end of each failed test's output from a CTest run's log, so that the failures of a long run
can be read together at its end.  Usage: failed_tails.py BUILD_DIR [LINES]"""
import pathlib
import sys

temporary = pathlib.Path(sys.argv[1], "Testing", "Temporary")
lines = int(sys.argv[2]) if len(sys.argv) > 2 else 40
failed = temporary / "LastTestsFailed.log"
if not failed.exists():
    sys.exit(0)
numbers = {line.split(":", 1)[0] for line in failed.read_text(errors="replace").splitlines() if ":" in line}
# A test's record: "N/M Testing: name", ..., "Output:", a dashed line, its output, "<end of output>".
end_of_record = "\n" + "-" * 58 + "\n\n"
for record in (temporary / "LastTest.log").read_text(errors="replace").split(end_of_record):
    head = record.lstrip("-\n").split("\n", 1)[0]
    if " Testing: " not in head or head.split("/", 1)[0].strip() not in numbers:
        continue
    output = record.split("Output:\n", 1)[-1].split("\n", 1)[-1].split("<end of output>", 1)[0]
    print("==== " + head.split(" Testing: ", 1)[1])
    print("\n".join(output.rstrip("\n").split("\n")[-lines:]))
