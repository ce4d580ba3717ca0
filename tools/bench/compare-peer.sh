#!/usr/bin/env bash
# Measures velta side by side with KGeography (Debian's kgeography, a
# desktop program of the same field), the floor (tools/bench/xfloor.c, a
# bare Xlib client that maps a window and fills it) and the floor of a
# picture (tools/bench/xpicture.c, a bare Xlib client that shows a whole
# window-sized picture of its own through shared memory, and answers each
# key with a new whole picture) in real windows on a private Xvfb,
# alternating run by run, and prints medians, ranges, the ratios
# velta / KGeography and every figure as a multiple of both floors:
#   - launch → first mapped window, and → first frame (the first moment the
#     window shows a colour its first screen is known to hold: the title
#     window's blue for velta, Russia's colour on the world map for
#     KGeography);
#   - resident memory 5 s after launch;
#   - wake-ups per second while waiting for input over the next 5 s
#     (voluntary and involuntary context switches of all its threads);
#   - the first input → changed pixel (velta: Enter on the title screen;
#     KGeography: a click on "Explore Map"; the picture floor: a key, a new
#     whole picture), and repeated inputs → changed pixel (velta: Down and
#     Up in the main menu; KGeography: clicks on two countries, each
#     opening its popup; the picture floor: keys, each a whole picture),
#     sent through XTEST and seen by a pixel poll every 0.2 ms
#     (tools/bench/xprobe.c).
# It also checks that velta, started without a session bus, starts no D-Bus
# daemon.
#   tools/bench/compare-peer.sh [RUNS]     (default 7 runs of each, after one
#                                           warm-up run of each)
# Installs kgeography, xvfb, xdotool and the X headers when missing (as
# root; otherwise it names the command) and builds the release preset.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-7}
packages=(kgeography xvfb xdotool libx11-dev libxext-dev libxtst-dev dbus cmake g++ make pkg-config libsdl2-dev libpng-dev)

if [ -z "${COMPARE_PEER_SESSION:-}" ]; then
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "compare-peer: these packages are missing; install them with:" >&2
      echo "sudo apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y "${missing[@]}" >/dev/null ||
      { apt-get update >/dev/null && apt-get install -y "${missing[@]}" >/dev/null; }
  fi
  cmake --preset release >/dev/null
  cmake --build --preset release -j"$(nproc)" --target velta >/dev/null
  mkdir -p build/release/tools/bench
  cc -O2 -std=c11 -o build/release/tools/bench/xprobe tools/bench/xprobe.c -lX11 -lXtst
  cc -O2 -std=c11 -o build/release/tools/bench/xfloor tools/bench/xfloor.c -lX11
  cc -O2 -std=c11 -o build/release/tools/bench/xpicture tools/bench/xpicture.c -lX11 -lXext

  # velta without a session bus: any D-Bus daemon it started would be its
  # descendant, or a new dbus-daemon or dbus-launch process.
  before=$(ps -e -o comm= | grep -c -E '^dbus-(daemon|launch)$' || true)
  scratch=$(mktemp -d)
  . tools/xdisplay.sh
  start_private_xvfb compare-peer
  xvfb=$xvfb_pid
  env -u DBUS_SESSION_BUS_ADDRESS HOME="$scratch" build/release/game/velta >/dev/null 2>&1 &
  velta=$!
  sleep 3
  during=$(ps -e -o comm= | grep -c -E '^dbus-(daemon|launch)$' || true)
  stop_process "$velta"
  stop_process "$xvfb"
  rm -rf "$scratch"
  export COMPARE_PEER_DBUS_STARTED=$((during - before))

  # Both programs then run inside one session bus, which KGeography needs.
  export COMPARE_PEER_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi

xprobe=build/release/tools/bench/xprobe
xfloor=build/release/tools/bench/xfloor
xpicture=build/release/tools/bench/xpicture
velta=build/release/game/velta

. tools/xdisplay.sh
start_measuring compare-peer

# KGeography opens the world map through its configuration file.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[general]\nlastMap=/usr/share/kgeography/world.kgm\n' >"$XDG_CONFIG_HOME/kgeographyrc"

# Context switches of all threads of a process.
switches() {
  local total=0 f n
  for f in /proc/"$1"/task/*/status; do
    n=$(awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s + 0}' "$f" 2>/dev/null || echo 0)
    total=$((total + n))
  done
  echo "$total"
}

median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) exit; if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One run: program name, colour, first action, repeated actions, command.
# The first action "-" measures only the launch.
run_one() {
  local name=$1 colour=$2 first=$3 repeated=$4
  shift 4
  "$xprobe" move 5 5
  local line
  line=$("$xprobe" launch "$colour" "$@")
  program_pid=$(sed 's/.*pid=\([0-9]*\).*/\1/' <<<"$line")
  local window window_ms frame_ms
  window=$(sed 's/.*window=\([^ ]*\).*/\1/' <<<"$line")
  window_ms=$(sed 's/.*window_ms=\([^ ]*\).*/\1/' <<<"$line")
  frame_ms=$(sed 's/.*frame_ms=\([^ ]*\).*/\1/' <<<"$line")
  if [ "$first" = - ]; then
    stop_process "$program_pid"
    program_pid=
    echo "$name $window_ms $frame_ms - - - - 0" >>"$work/results"
    return
  fi
  sleep 5
  local rss c1 c2
  rss=$(awk '/^VmRSS/ {print $2 / 1024}' "/proc/$program_pid/status")
  c1=$(switches "$program_pid")
  sleep 5
  c2=$(switches "$program_pid")
  local out first_ms repeat_ms
  # shellcheck disable=SC2086  # the actions are words
  out=$("$xprobe" input "$window" "$first" $repeated)
  first_ms=$(head -1 <<<"$out")
  repeat_ms=$(tail -n +2 <<<"$out" | { grep -v timeout || true; } | median)
  stop_process "$program_pid"
  program_pid=
  echo "$name $window_ms $frame_ms $rss $(((c2 - c1) / 5)) $first_ms ${repeat_ms:-timeout} $(tail -n +2 <<<"$out" | grep -c timeout || true)" >>"$work/results"
}

velta_repeated=""
kgeo_repeated=""
for _ in 1 2 3 4 5; do
  velta_repeated+=" key:Down@640,480 key:Up@640,480"
  kgeo_repeated+=" click@1299,534 click@534,455"
done

run_velta() { run_one velta 0000AA@640,480 key:Return@640,480 "$velta_repeated" "$velta"; }
run_kgeography() { run_one kgeography AFEEEE@1150,150 click@99,112 "$kgeo_repeated" kgeography; }
run_floor() { run_one floor 0000AA@640,480 - "" "$xfloor"; }
run_picture() { run_one picture 0000AA@640,480 key:Return@640,480 "$velta_repeated" "$xpicture"; }

echo "compare-peer: warm-up runs" >&2
run_velta
run_kgeography
run_floor
run_picture
: >"$work/results"
for i in $(seq "$runs"); do
  echo "compare-peer: run $i of $runs" >&2
  case $((i % 4)) in
    1) run_velta; run_kgeography; run_floor; run_picture ;;
    2) run_kgeography; run_floor; run_picture; run_velta ;;
    3) run_floor; run_picture; run_velta; run_kgeography ;;
    0) run_picture; run_velta; run_kgeography; run_floor ;;
  esac
done

cat "$work/results" >&2
echo
printf '%-38s %22s %22s %20s %20s %8s %8s %8s %8s\n' "$runs runs each, median [range]" "velta" "KGeography" \
  "floor" "picture floor" "ratio" "velta/fl" "KGeo/fl" "velta/pf"
column_stats() {  # program, field → "median min max"
  awk -v p="$1" -v f="$2" '$1 == p && $f != "timeout" && $f != "-" {print $f}' "$work/results" | sort -g |
    awk '{v[NR] = $1} END {if (NR == 0) {print "- - -"; exit} m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR]}'
}
row() {  # label, field, unit
  local a b f p
  read -r am amin amax <<<"$(column_stats velta "$2")"
  read -r bm bmin bmax <<<"$(column_stats kgeography "$2")"
  read -r fm fmin fmax <<<"$(column_stats floor "$2")"
  read -r pm pmin pmax <<<"$(column_stats picture "$2")"
  cell() { if [ "$1" = - ]; then echo -; else printf '%.2f [%.2f–%.2f]' "$1" "$2" "$3"; fi; }
  a=$(cell "$am" "$amin" "$amax")
  b=$(cell "$bm" "$bmin" "$bmax")
  f=$(cell "$fm" "$fmin" "$fmax")
  p=$(cell "$pm" "$pmin" "$pmax")
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a != "-" && b != "-" && b > 0) printf "%.2f", a / b; else print "-"}'; }
  printf '%-38s %22s %22s %20s %20s %8s %8s %8s %8s\n' "$1 ($3)" "$a" "$b" "$f" "$p" "$(ratio "$am" "$bm")" \
    "$(ratio "$am" "$fm")" "$(ratio "$bm" "$fm")" "$(ratio "$am" "$pm")"
}
row "launch → window" 2 ms
row "launch → first frame" 3 ms
row "resident memory after 5 s" 4 MiB
row "wake-ups while waiting" 5 "1/s"
row "first input → changed pixel" 6 ms
row "repeated input → changed pixel" 7 ms
timeouts=$(awk '{s += $8} END {print s + 0}' "$work/results")
echo "inputs without a visible change within 2 s: $timeouts"
echo "D-Bus daemons started by velta without a session bus: ${COMPARE_PEER_DBUS_STARTED:-?}"
