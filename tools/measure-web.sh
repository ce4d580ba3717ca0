#!/usr/bin/env bash
# The site's figures, each with its ratio to its goal: the bytes one load of
# the game takes over the wire, the time from loading the page to the title
# in headless chromium (median of 7 loads, nothing cached) with where it
# goes, the tab's CPU while the game waits for a key. Builds the site first.
#   tools/measure-web.sh [--runs=N] [--idle-seconds=S]
set -euo pipefail
cd "$(dirname "$0")/.."
site=$(./play --web --build-only | tail -n 1)
if [ ! -d tests/browser/node_modules/playwright-core ]; then
  (cd tests/browser && npm ci --no-audit --no-fund)
fi
exec node tests/browser/measure.mjs --site="$site" "$@"
