# bash completion for tavrix-cli: its commands, each command's options, installers
# (*.exe, *-0.bin) as operands and folders where a folder is asked for.
# Needs nothing but bash itself; the bash-completion package loads it on demand.

# The options a command takes, besides --help and --ui-language.
_tavrix_cli_options() {
  case $1 in
    info) echo "--json --no-verify --embedded" ;;
    list) echo "--json --embedded --slashes" ;;
    components) echo "--json --language --slashes" ;;
    search) echo "--json" ;;
    registry | ini) echo "--dest" ;;
    code) echo "--code-page" ;;
    extract)
      echo "-o --output --app-only --files --component --language --dest-names --password-file --dump" \
           "--embedded --code-page --include --exclude --language-only --collisions --no-times --dry-run" \
           "-q --quiet -s --silent" ;;
    test) echo "--password-file -q --quiet -s --silent" ;;
  esac
}

# Folders, plus the files that look like installers.
_tavrix_cli_installers() {
  local name
  while IFS= read -r name; do
    if [[ -d $name || $name == *.[eE][xX][eE] || $name == *-0.[bB][iI][nN] ]]; then
      COMPREPLY+=("$name")
    fi
  done < <(compgen -f -- "$1")
}

_tavrix_cli() {
  COMPREPLY=()
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  # "--option=value" arrives as three words: the option, "=" and the value.
  if [[ $cur == "=" ]]; then
    cur=""
  elif [[ $prev == "=" && $COMP_CWORD -ge 2 ]]; then
    prev=${COMP_WORDS[COMP_CWORD-2]}
  fi

  # The command: the first word that is neither an option nor the messages' language.
  local command="" i word
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $word == --ui-language ]]; then
      ((i++))
      [[ ${COMP_WORDS[i]} == "=" ]] && ((i++))
    elif [[ $word != -* && $word != "=" ]]; then
      command=$word
      break
    fi
  done

  case $prev in
    -o | --output | --dest)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -d -- "$cur"))
      return ;;
    --password-file)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -- "$cur"))
      return ;;
    --dump)
      local chosen=""
      [[ $cur == *,* ]] && chosen=${cur%,*},
      COMPREPLY=($(compgen -W "registry ini code" -P "$chosen" -- "${cur##*,}"))
      return ;;
    --collisions)
      COMPREPLY=($(compgen -W "overwrite rename rename-all skip error" -- "$cur"))
      return ;;
    --ui-language | --files | --component | --language | --code-page | --include | --exclude)
      return ;;
  esac

  if [[ -z $command ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W "--help --version --ui-language" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "info list script registry ini code extract test components search" -- "$cur"))
    fi
    return
  fi
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_tavrix_cli_options "$command") --help --ui-language" -- "$cur"))
    return
  fi
  compopt -o filenames 2>/dev/null
  if [[ $command == search ]]; then
    COMPREPLY=($(compgen -d -- "$cur"))
  else
    _tavrix_cli_installers "$cur"
  fi
}

complete -F _tavrix_cli tavrix-cli
