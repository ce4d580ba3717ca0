#!/usr/bin/env bash
# Formats a manual page as man shows it and fails on any warning of groff
# or man, or a page without its sections.
#   check_manpage.sh PAGE
set -euo pipefail
page=$1
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$page: $warnings" >&2
  exit 1
fi
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -q "^$section" <<<"$text" || { echo "$page: no section $section" >&2; exit 1; }
done
# Every status a run can end with: the program's own, the failed output's,
# a signal's and a run-time error's.
statuses=$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<<"$text")
for status in 0 1 2 3 4 128+N N; do
  grep -q "^ \+$status\( \|$\)" <<<"$statuses" || { echo "$page: exit status $status not described" >&2; exit 1; }
done
