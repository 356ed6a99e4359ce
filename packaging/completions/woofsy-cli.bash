# bash completion for woofsy-cli. Commands, subcommands, options and the
# values an option takes (shown in its help as --format text|jsonl|csv|html)
# are read from the program's own --help; setting keys and breeds from the
# program itself. So all of it follows the installed version.

_woofsy_cli_subcommands() { sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }'; }
_woofsy_cli_options() { sed -n 's/^ \{1,\}\(-[A-Za-z], \{0,1\}\)\{0,1\}\(--[a-z][a-z0-9-]*\).*/\2/p'; }
# The options that take a value, each with what its help calls the value
# ("--jobs N", "--format text|jsonl|csv|html", "-o,--output FILE").
_woofsy_cli_valued() { sed -nE 's/^ +(-([A-Za-z]),)?(--[a-z][a-z0-9-]*) ([^ ]+).*/\3 \4\n-\2 \4/p' | grep -v '^- '; }

# What option $1 takes, from _woofsy_cli_valued's list; nothing for a flag.
_woofsy_cli_kind() { awk -v option="$1" '$1 == option { print $2; exit }'; }

_woofsy_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} cli=${COMP_WORDS[0]} help valued word kind i
  local -a chosen=() positionals=()
  help=$("$cli" --help 2>/dev/null) || return 0
  valued=$(_woofsy_cli_valued <<<"$help")
  # Follow the words typed so far: the command words (defaults set, model
  # info, ...), then the others, leaving out options and their values.
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $word == -* ]]; then
      [[ -n $(_woofsy_cli_kind "$word" <<<"$valued") ]] && ((i++))
    elif ((${#positionals[@]} == 0)) && _woofsy_cli_subcommands <<<"$help" | grep -qxF -- "$word"; then
      chosen+=("$word")
      help=$("$cli" "${chosen[@]}" --help 2>/dev/null) || return 0
      valued=$(_woofsy_cli_valued <<<"$help")
    else
      positionals+=("$word")
    fi
  done
  # The value of the option before the cursor.
  if ((COMP_CWORD > 1)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == -* ]]; then
    kind=$(_woofsy_cli_kind "${COMP_WORDS[COMP_CWORD - 1]}" <<<"$valued")
    case $kind in
      "") ;;
      *"|"*) mapfile -t COMPREPLY < <(compgen -W "${kind//|/ }" -- "$cur"); return 0 ;;
      FILE) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return 0 ;;
      DIR) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return 0 ;;
      *) return 0 ;;  # a number or text: nothing to offer
    esac
  fi
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_woofsy_cli_options <<<"$help")" -- "$cur")
    return 0
  fi
  local subcommands
  subcommands=$(_woofsy_cli_subcommands <<<"$help")
  if [[ -n $subcommands ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$subcommands" -- "$cur")
    return 0
  fi
  local words=
  case "${chosen[*]}:${#positionals[@]}" in
    breed:0 | profile:0 | compare:[01])
      words=$("$cli" breeds 2>/dev/null | awk '{ print $1 }') ;;
    "defaults get:0" | "defaults set:0" | "defaults delete:0")
      words=$("$cli" defaults list 2>/dev/null | awk '{ print $1 }') ;;
    "defaults set:1")
      # A flag the app reads offers its two values.
      case $("$cli" defaults get "${positionals[0]}" 2>/dev/null) in
        true | false) words="true false" ;;
      esac ;;
    identify:* | scan:0 | "model info:0" | "model bench:0")
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return 0 ;;
  esac
  mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
}
complete -F _woofsy_cli woofsy-cli
