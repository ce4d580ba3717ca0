# Sourced by the measuring scripts that run programs in a real window: a
# private Xvfb on a free display, and the ends of the processes started.

# start_private_xvfb NAME: starts Xvfb (1920×1080, 24 bits, kept as it is
# when its last client leaves) on the first free display from :90, sets
# display (its number), xvfb_pid and DISPLAY; ends the script with a message
# naming NAME when no display is free or Xvfb does not start.
start_private_xvfb() {
  local name=$1 n
  display=
  for n in $(seq 90 199); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      display=$n
      break
    fi
  done
  [ -n "$display" ] || { echo "$name: no free X display" >&2; exit 1; }
  Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
  done
  [ -e "/tmp/.X11-unix/X$display" ] || { echo "$name: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$display"
}

# start_measuring NAME: a scratch folder (work), a private Xvfb (as
# start_private_xvfb NAME) and, when the script ends, the program it started
# last (program_pid) and Xvfb ended and the folder removed.
start_measuring() {
  work=$(mktemp -d)
  xvfb_pid=
  program_pid=
  trap 'stop_process "$program_pid"; stop_process "$xvfb_pid"; rm -rf "$work"' EXIT
  start_private_xvfb "$1"
}

# stop_process PID: ends a process the script started; nothing for "".
stop_process() {
  if [ -n "${1:-}" ]; then
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
}

# cpu_ticks PID: the process's user + system time in clock ticks (fields
# 14 and 15 of /proc/PID/stat, counted after the parenthesised name);
# fails when the process has ended.
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  set -- $stat
  echo $(( ${12} + ${13} ))
}

# context_switches PID: voluntary and involuntary context switches of all
# the process's threads so far (each wake-up is at least one).
context_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s + 0}'
}
