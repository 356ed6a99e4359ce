#!/usr/bin/env bash
# Writes, for help2man's --include, a COMMANDS section holding the --help of
# every woofsy-cli command and subcommand, verbatim, so the manual page shows
# exactly what the program prints and cannot drift from it.
# Usage: command-help.sh WOOFSY_CLI OUTPUT
set -euo pipefail
cli=$1
out=$2

# The names listed under "Subcommands:" in a help text.
subcommands() { sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }'; }

# Preformatted roff: backslashes escaped, lines that roff would read as
# requests protected.
roff() { sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"; }

describe() {
  local help
  help=$("$cli" "$@" --help)
  printf '.SS "woofsy-cli %s"\n.nf\n' "$*"
  printf '%s\n' "$help" | roff
  printf '.fi\n'
  local sub
  for sub in $(printf '%s\n' "$help" | subcommands); do describe "$@" "$sub"; done
}

{
  echo "[COMMANDS]"
  for command in $("$cli" --help | subcommands); do describe "$command"; done
} > "$out.tmp"
mv "$out.tmp" "$out"
