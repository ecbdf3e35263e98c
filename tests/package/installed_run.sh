#!/usr/bin/env bash
# The Debian package as a user gets it: unpacked into a scratch root (dpkg -x), its scrubwell
# answers --version and cleans a fresh demo machine offscreen by a script, with a valid report,
# and its manual pages are in place.
#   installed_run.sh PACKAGE-FOLDER SOURCEDIR BUILT-PROGRAM
# Skipped (status 77) when there is no package or it is older than the built program: run
# scripts/package (scripts/test does).
set -euo pipefail
folder=$1 source=$2 built=$3
deb=$(ls -t "$folder"/scrubwell_*.deb 2>/dev/null | head -1 || true)
if [ -z "$deb" ]; then
  echo "no package in $folder: scripts/package makes it"
  exit 77
fi
if [ "$built" -nt "$deb" ]; then
  echo "$deb is older than the build: scripts/package makes it again"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
bin=$scratch/root/usr/bin

version=$("$bin/scrubwell" --version)
[ "$version" = "scrubwell $(dpkg-deb -f "$deb" Version)" ] || { echo "version: $version"; exit 1; }
for page in scrubwell scrubwell-machine scrubwell-sigtool; do
  man_page=$scratch/root/usr/share/man/man1/$page.1.gz
  zcat "$man_page" | grep -q "^\.TH \"$page\" \"1\"" || { echo "no manual page $man_page"; exit 1; }
done

"$bin/scrubwell-machine" demo "$scratch/pc" >/dev/null
printf 'click SCAN\nanswer YES\n' >"$scratch/steps.txt"
SCRUBWELL_DISPLAY=offscreen "$bin/scrubwell" --machine "$scratch/pc" --script "$scratch/steps.txt" \
  --report "$scratch/report.json" </dev/null >"$scratch/out.txt" 2>"$scratch/err.txt" ||
  { echo "the installed scrubwell failed:"; cat "$scratch/err.txt"; exit 1; }
python3 "$source/tests/cli/validate_report.py" "$source/docs/report.schema.json" "$scratch/report.json"
python3 - "$scratch/report.json" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
assert report["scan"] == "completed", report["scan"]
assert report["restart"]["answer"] == "yes", report["restart"]
assert report["statistics"]["infected"] > 0 and report["statistics"]["removed"] > 0, report["statistics"]
PY
left=$("$bin/scrubwell-machine" leftovers "$scratch/pc")
echo "$left"
echo "$left" | grep -q "nothing" || { echo "the installed run left the infection"; exit 1; }
echo "the installed package ran: $version"
