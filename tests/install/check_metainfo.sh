#!/usr/bin/env bash
# Validates the metainfo files of DIR with appstreamcli, pedantic, and fails
# on any of its remarks but the notes that the placeholder ids bring: a
# reserved domain no registry knows (cid-maybe-not-rdns) and the programs'
# capitalised last part (cid-contains-uppercase-letter).
#   check_metainfo.sh DIR
set -euo pipefail
shopt -s nullglob
files=("$1"/*.metainfo.xml)
[ ${#files[@]} -gt 0 ] || { echo "no metainfo in $1" >&2; exit 1; }
status=0
out=$(appstreamcli validate --pedantic --no-net "${files[@]}" 2>&1) || status=$?
echo "$out"
[ "$status" -eq 0 ] || exit 1
others=$(grep -E '^ +[EWIP]: ' <<<"$out" | grep -vE ' (cid-maybe-not-rdns|cid-contains-uppercase-letter) ' || true)
[ -z "$others" ] || { echo "unexpected remarks:" >&2; echo "$others" >&2; exit 1; }
