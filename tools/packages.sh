# Sourced by ./play and ./check: installs the Debian packages a build needs.
# The sourcing script sets `who` to its own name for its messages.

# Installs the missing ones of "$@" as root; otherwise names the command
# and exits 1. A first argument --no-install-recommends goes to apt-get.
# On a system without dpkg, builds with what is installed.
ensure_packages() {
  local flags=()
  if [ "${1:-}" = --no-install-recommends ]; then flags=("$1"); shift; fi
  if ! command -v dpkg-query >/dev/null; then
    echo "$who: not a Debian system; building with what is installed" >&2
    return 0
  fi
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "$who: these packages are missing; install them with:" >&2
    echo "sudo apt-get install -y ${flags[*]+${flags[*]} }${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y "${flags[@]}" "${missing[@]}" ||
    { apt-get update && apt-get install -y "${flags[@]}" "${missing[@]}"; }
}
