# bash completion for woofsy. Options are read from the program's own --help
# (offscreen, so no window opens), so they follow the installed version.

_woofsy() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  if [[ $cur == -* ]]; then
    local options
    options=$(QT_QPA_PLATFORM=offscreen "${COMP_WORDS[0]}" --help 2>/dev/null |
      sed -n 's/^ \{1,\}\(-[A-Za-z], \{0,1\}\)\{0,1\}\(--[a-z][a-z0-9-]*\).*/\2/p')
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  else
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}
complete -F _woofsy woofsy
