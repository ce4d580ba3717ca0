#!/usr/bin/env bash
# Makes the screenshots of the README and the metainfo: scripted headless
# runs of the programs on the shipped data, each picture stretched to the
# 4:3 of the window (netpbm) and written to docs/screenshots as NAME.png
# with its caption in NAME.txt.
#   tools/screenshots.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot PROGRAM NAME CAPTION ARGS… < SCRIPT: runs PROGRAM with the script
# on stdin, whose "snap shot" command makes the picture.
shot() {
  local program=$1 name=$2 caption=$3
  shift 3
  cat > "$work/script.txt"
  rm -f "$work/shot.png"
  "$program" --headless --no-mouse --data-dir="$PWD/data" --script="$work/script.txt" \
    --snapshots="$work" "$@" >/dev/null 2>&1 || true
  if [ ! -s "$work/shot.png" ]; then
    echo "screenshots: $name was not made" >&2
    return 1
  fi
  pngtopam "$work/shot.png" | pamscale -width 960 -height 720 | pnmtopng -compression 9 > "$out/$name.png"
  printf '%s\n' "$caption" > "$out/$name.txt"
  echo "$out/$name.png"
}

velta=$build/game/velta
to_files=$'key Enter\nwait 300\nkey Down\nkey Enter\nwait 300\n'
shot "$velta" velta-1-title "The title screen" <<<$'wait 500\nsnap shot'
shot "$velta" velta-2-menu "The main menu: the image game and the data game" <<<$'key Enter\nwait 300\nsnap shot'
shot "$velta" velta-3-files "The data game: choosing a facts file" <<<"${to_files}snap shot"
shot "$velta" velta-4-turn "The data game: facts bought about a hidden country of Asia" \
  <<<"${to_files}key Enter"$'\nwait 300\nkey Enter\nwait 300\nkey Enter\n'"$(printf 'key Down\n%.0s' {1..10})"$'\nkey Enter\nkey Down\nkey Enter\nwait 300\nsnap shot'
shot "$velta" velta-5-cga "The data game on the two-colour CGA screen" CGA \
  <<<"${to_files}key Enter"$'\nwait 300\nkey Enter\nwait 300\nkey Enter\n'"$(printf 'key Down\n%.0s' {1..10})"$'\nkey Enter\nkey Down\nkey Enter\nwait 300\nsnap shot'

# The image game: the map sets and tasks, an easy question over the map of
# Asia, its verdict, and the same on the two-colour screen.
to_map=$'key Enter\nwait 300\nkey Enter\nwait 300\nkey Enter\nwait 300\nkey Enter\nwait 800\n'
shot "$velta" velta-6-mapsets "The image game: choosing a map set and a task" \
  <<<$'key Enter\nwait 300\nkey Enter\nwait 300\nkey Enter\nwait 300\nsnap shot'
shot "$velta" velta-7-question "The image game: name the country marked on the map of Asia" \
  <<<"${to_map}key Enter"$'\nwait 1500\nsnap shot'
shot "$velta" velta-8-verdict "The image game: a wrong answer and the right one" \
  <<<"${to_map}key Enter"$'\nwait 1500\nkey Enter\nwait 1500\nsnap shot'
shot "$velta" velta-9-cga "The image game on the two-colour CGA screen" CGA \
  <<<"${to_map}key Enter"$'\nwait 1500\nsnap shot'

# The editor: its file list, then the menu of changes and a country on the
# editing screen.
veltaed=$build/editor/veltaed
if [ -x "$veltaed" ]; then
  shot "$veltaed" veltaed-1-menu "The facts editor: the menu of changes over a facts file" \
    <<<$'wait 300\nkey Enter\nwait 300\nsnap shot'
  shot "$veltaed" veltaed-2-country "The facts editor: editing the facts of a country" \
    <<<$'wait 300\nkey Enter\nwait 300\nkey Enter\nwait 300\nkey Enter\nwait 300\nsnap shot'
else
  echo "screenshots: no $veltaed; the editor's pictures are left as they are" >&2
fi
