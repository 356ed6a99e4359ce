# bash completion for woofsy-cli. Commands, subcommands and options are read
# from the program's own --help, so they follow the installed version.

_woofsy_cli_subcommands() { sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }'; }
_woofsy_cli_options() { sed -n 's/^ \{1,\}\(-[A-Za-z], \{0,1\}\)\{0,1\}\(--[a-z][a-z0-9-]*\).*/\2/p'; }

_woofsy_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} cli=${COMP_WORDS[0]} help word i
  local -a chosen=()
  help=$("$cli" --help 2>/dev/null) || return 0
  # Follow the command words typed so far (defaults set, model info, ...).
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    [[ $word == -* ]] && continue
    _woofsy_cli_subcommands <<<"$help" | grep -qxF -- "$word" || break
    chosen+=("$word")
    help=$("$cli" "${chosen[@]}" --help 2>/dev/null) || return 0
  done
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_woofsy_cli_options <<<"$help")" -- "$cur")
    return 0
  fi
  local subcommands
  subcommands=$(_woofsy_cli_subcommands <<<"$help")
  if [[ -n $subcommands ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$subcommands" -- "$cur")
  else
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}
complete -F _woofsy_cli woofsy-cli
