#!/usr/bin/env bash
# Turns the Russian user guide (CommonMark, its title the one "# " line, then
# an introduction and "## " sections) into the site's page or into a manual
# page of one program. Needs cmark.
#   guide.sh html GUIDE OUT
#       a whole HTML page with the site's stylesheet (page.css beside it)
#   guide.sh man GUIDE SECTION PROGRAM SUMMARY DATE VERSION OUT
#       the manual page PROGRAM(6): the name line "PROGRAM - SUMMARY", the
#       introduction, and the section whose heading is "## SECTION", its
#       headings one level up; pictures are left out
set -euo pipefail
mode=$1 guide=$2

case "$mode" in
  html)
    out=$3
    title=$(sed -n 's/^# //p' "$guide" | head -n 1)
    title=$(sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' <<<"$title")
    {
      cat <<HEAD
<!doctype html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>$title</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="page.css">
</head>
<body class="guide">
<nav><a href="index.html">← К игре</a></nav>
<main>
HEAD
      cmark --smart "$guide"
      printf '</main>\n</body>\n</html>\n'
    } > "$out.tmp"
    mv "$out.tmp" "$out"
    ;;
  man)
    section=$3 program=$4 summary=$5 date=$6 version=$7 out=$8
    body=$(awk -v want="## $section" '
      /^# /  { next }
      /^## / { part = ($0 == want) ? 2 : 1; found = found || part == 2
               if (part == 2) print substr($0, 2)
               next }
      part == 1 { next }
      /^!\[[^]]*\]\([^)]*\)[ \t]*$/ { next }
      /^###/ { print substr($0, 2); next }
      { print }
      END { if (!found) exit 1 }' "$guide") ||
      { echo "guide.sh: no section \"## $section\" in $guide" >&2; exit 1; }
    upper=$(tr '[:lower:]' '[:upper:]' <<<"$program")
    {
      printf '.TH %s 6 "%s" "VELTA %s" "Игры"\n' "$upper" "$date" "$version"
      printf '.SH НАЗВАНИЕ\n%s \\- %s\n.SH ОПИСАНИЕ\n' "$program" "$summary"
      # The introduction comes first: cmark must not start it with a heading.
      cmark --smart -t man <<<"$body" | sed '1{/^\.PP$/d}'
      printf '.SH СМ. ТАКЖЕ\n'
      printf 'Ключи командной строки, клавиши, файлы и коды завершения описаны по-английски:\n'
      printf '\\fB%s \\-\\-help\\fR и \\fBman \\-L C 6 %s\\fR.\n' "$program" "$program"
    } > "$out.tmp"
    mv "$out.tmp" "$out"
    ;;
  *)
    echo "guide.sh: html or man, not $mode" >&2
    exit 2
    ;;
esac
