#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed programs
# headless from another folder with a scratch HOME: they start on their
# installed data; what they write lands in the user's data folder while the
# shipped folder stays byte for byte as installed; a file in the user's
# folder hides the shipped one of its name (the file list shows each name
# once) and removing it brings the shipped one back.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
shipped=$prefix/share/velta
[ -f "$shipped/ASIEN.FAK" ] || fail "no shipped data in $shipped"
for f in bin/velta share/applications/velta.desktop share/man/man6/velta.6.gz share/man/ru/man6/velta.6.gz \
         share/icons/hicolor/48x48/apps/velta.png share/icons/hicolor/scalable/apps/velta.svg \
         share/doc/velta/copyright share/doc/velta/DATA.md; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
ls "$prefix"/share/metainfo/*.metainfo.xml >/dev/null || fail "no metainfo installed"

export HOME=$scratch/home
unset XDG_DATA_HOME
user=$HOME/.local/share/velta
mkdir -p "$HOME" "$scratch/elsewhere"
cd "$scratch/elsewhere"

# A fingerprint of the shipped folder: every file's name and bytes.
fingerprint() { (cd "$shipped" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

# run PROGRAM NAME [ARGS…] < SCRIPT: the trace goes to NAME.jsonl; the
# status must be 0.
run() {
  local program=$1 name=$2
  shift 2
  cat > "$scratch/$name.txt"
  local status=0
  "$prefix/bin/$program" --headless --no-mouse --script="$scratch/$name.txt" \
    --trace="$scratch/$name.jsonl" "$@" > "$scratch/$name.out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$name: $program ended with $status: $(cat "$scratch/$name.out")"
}
# How many texts written on the screen in run NAME hold TEXT.
texts() { grep -c "\"ev\":\"text\".*\"s\":\"[^\"]*$2" "$scratch/$1.jsonl" || true; }

# The data game's file list, then the first facts file with one player and
# one fact bought, then out of the game and the program.
to_list=$'key Enter\nwait 300\nkey Down\nkey Enter\nwait 300\n'
play_first=$'key Enter\nwait 100\nkey Enter\nwait 100\nkey Enter\nwait 100\nkey Esc\nwait 100\nkey j\nwait 100\nkey Enter\nwait 100\n'
leave=$'key Esc\nwait 100\nkey Esc\nwait 100\nkey j\n'
# A leftover screen image file as a crashed run would leave it, shipped
# (which the program must not erase) beside the files installed.
printf 'old' > "$shipped/\$VYR4.Tmp"
before=$(fingerprint)

# 1. Installed data, nothing written: no user folder yet.
run velta shipped <<<"${to_list}${play_first}${leave}"
[ "$(texts shipped 'Страны Азии')" -ge 2 ] || fail "the installed facts files were not listed and played"
[ "$(texts shipped 'Регион')" -ge 1 ] || fail "the shipped ASIEN.FAK was not played"
[ ! -e "$user" ] || fail "the user's folder was made without a need"

# 2. The user's own ASIEN.FAK (another title, a renamed fact) hides the
# shipped one: listed once and played; a leftover in the user's folder is
# erased there.
mkdir -p "$user"
iconv -f CP866 -t UTF-8 "$shipped/ASIEN.FAK" |
  sed -e '1s/Страны Азии/Страны Азии (свои)/' -e 's/^Регион\r$/Область\r/' |
  iconv -f UTF-8 -t CP866 > "$user/asien.fak"
printf 'old' > "$user/\$VYR3.Tmp"
run velta own <<<"${to_list}${play_first}${leave}"
[ "$(texts own 'Страны Азии (свои)')" -ge 2 ] || fail "the user's ASIEN.FAK was not listed and played"
[ "$(texts own 'Страны Азии   ')" -eq 0 ] || fail "the shipped ASIEN.FAK was listed beside the user's"
[ "$(texts own 'Область')" -ge 1 ] && [ "$(texts own 'Регион')" -eq 0 ] || fail "the user's facts were not played"
[ ! -e "$user/\$VYR3.Tmp" ] || fail "the leftover in the user's folder was not erased"

# 2b. A trace aimed at the user's folder or the shipped one, by its own name
# or through a link, is refused (status 2) before anything is written.
kept=$(sha256sum < "$user/asien.fak")
ln -s "$user" "$scratch/to-user"
ln -s "$user/asien.fak" "$scratch/to-facts"
for trace in "$user/asien.fak" "$scratch/to-user/asien.fak" "$scratch/to-facts" "$user/new.jsonl" \
             "$shipped/new.jsonl"; do
  status=0
  "$prefix/bin/velta" --headless --no-mouse --script="$scratch/own.txt" --trace="$trace" \
    > "$scratch/refused.out" 2>&1 || status=$?
  [ "$status" -eq 2 ] && grep -q "^velta: the trace $trace is " "$scratch/refused.out" ||
    fail "--trace=$trace: status $status: $(cat "$scratch/refused.out")"
done
[ "$(sha256sum < "$user/asien.fak")" = "$kept" ] || fail "a refused trace changed the user's facts file"
[ ! -e "$user/new.jsonl" ] && [ ! -e "$shipped/new.jsonl" ] || fail "a refused trace was made"
rm "$scratch/to-user" "$scratch/to-facts"

# 3. Screen images swapped to files while memory is short are written in
# the user's folder: a run on a small heap makes the folder again.
# Which heap makes a run swap depends on what the run holds in memory, so a
# few sizes are tried; a heap too small for the game ends it early.
rm -rf "$user"
swapped=no
printf '%s' "${to_list}"$'key Enter\nkey Enter\nkey PgDn\nkey Enter\nkey Esc\nkey Esc\nkey j\nkey Enter\n'"${leave}" > "$scratch/swap.txt"
for heap in 240 220 260 280 200 300 350; do
  status=0
  "$prefix/bin/velta" --headless --no-mouse "--heap=$heap" --script="$scratch/swap.txt" >/dev/null 2>&1 || status=$?
  if [ -d "$user" ] && [ "$status" -eq 0 ]; then swapped=yes; break; fi
  rm -rf "$user"
done
[ "$swapped" = yes ] || fail "no run swapped a screen image to a file and ended normally"
[ -z "$(ls -A "$user")" ] || fail "swap files were left in the user's folder: $(ls -A "$user")"

# 4. The editor saves a changed file into the user's folder (the first facts
# file, its first fact column hidden), and the game then plays it.
if [ -x "$prefix/bin/veltaed" ]; then
  for f in share/applications/veltaed.desktop share/man/man6/veltaed.6.gz share/man/ru/man6/veltaed.6.gz; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
  done
  run veltaed edit <<<$'wait 300\nkey Enter\nwait 300\nkey Down\nkey Down\nkey Down\nkey Enter\nwait 100\nkey Enter\nwait 100\nkey Esc\nwait 100\nkey Esc\nwait 100\nkey j\nwait 300\nkey Esc\nwait 100\nkey j\n'
  [ -f "$user/ASIEN.FAK" ] || fail "the editor's save did not land in the user's folder: $(ls -A "$user")"
  [ ! -e "$user/ASIEN.BAK" ] || fail "the editor left ASIEN.BAK"
  run velta edited <<<"${to_list}${play_first}${leave}"
  [ "$(texts edited 'Страны Азии')" -ge 2 ] || fail "the edited file was not listed and played"
  [ "$(texts edited 'Регион')" -eq 0 ] || fail "the fact hidden in the editor was still sold"
  rm "$user/ASIEN.FAK"
fi

# 5. Without the user's file the shipped one is back.
rm -f "$user/asien.fak"
run velta back <<<"${to_list}${play_first}${leave}"
[ "$(texts back 'Страны Азии (свои)')" -eq 0 ] && [ "$(texts back 'Регион')" -ge 1 ] ||
  fail "the shipped ASIEN.FAK did not come back"

[ "$(fingerprint)" = "$before" ] || fail "the shipped folder was changed"
echo "install test: passed"
