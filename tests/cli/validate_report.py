#!/usr/bin/env python3
"""Validates run reports against docs/report.schema.json: validate_report.py SCHEMA REPORT...
Exit status 0 when every report is valid; otherwise each fault is printed."""
import json
import sys

import jsonschema


def main():
    if len(sys.argv) < 3:
        print("usage: validate_report.py SCHEMA REPORT...", file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft202012Validator(schema)
    jsonschema.Draft202012Validator.check_schema(schema)
    faults = 0
    for name in sys.argv[2:]:
        with open(name, encoding="utf-8") as f:
            report = json.load(f)
        for error in validator.iter_errors(report):
            faults += 1
            where = "/".join(str(p) for p in error.absolute_path)
            print(f"{name}: {where}: {error.message}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
