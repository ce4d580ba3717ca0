#!/usr/bin/env bash
# Formats a manual page as man shows it and fails on any warning of groff
# or man, or a page without its sections. --ru checks a Russian page, made
# from the user guide: its name line, its description and the section of
# the guide it carries.
#   check_manpage.sh [--ru SECTION] PAGE
set -euo pipefail
ru_section=
if [ "$1" = --ru ]; then ru_section=$2; shift 2; fi
page=$1
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$page: $warnings" >&2
  exit 1
fi
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
if [ -n "$ru_section" ]; then
  for section in НАЗВАНИЕ ОПИСАНИЕ "$ru_section" "СМ. ТАКЖЕ"; do
    grep -q "^$section\$" <<<"$text" || { echo "$page: no section $section" >&2; exit 1; }
  done
  name=$(lexgrog "$page" 2>&1) || { echo "$page: no name line: $name" >&2; exit 1; }
  exit 0
fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -q "^$section" <<<"$text" || { echo "$page: no section $section" >&2; exit 1; }
done
# Every status a run can end with: the program's own, the failed output's,
# a signal's and a run-time error's.
statuses=$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<<"$text")
for status in 0 1 2 3 4 128+N N; do
  grep -q "^ \+$status\( \|$\)" <<<"$statuses" || { echo "$page: exit status $status not described" >&2; exit 1; }
done
