#!/bin/bash
# Keeps the shell completions of tavrix-cli in step with the program: for every command its
# help names, the bash completion offers exactly the options that help lists (plus --help
# and --ui-language, which every command takes), and so does each command's branch of the
# zsh completion. Operands complete to installers or folders, option values to folders.
# Usage: check_completion.sh SOURCE_DIR TAVRIX_CLI
source_dir=$1
cli=$2
bash_file=$source_dir/resources/completion/tavrix-cli.bash
zsh_file=$source_dir/resources/completion/_tavrix-cli
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# What the bash completion offers for the words given; the last one is being completed.
offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _tavrix_cli
  [ ${#COMPREPLY[@]} -gt 0 ] && printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}

# The long options a text names, sorted, on one line.
options_in() { grep -o -- '--[a-z][a-z-]*' | sort -u | paste -sd' '; }

source "$bash_file" || { echo "FAIL: $bash_file does not load"; exit 1; }

commands=$("$cli" --help | sed -n 's/^Commands: //p' | tr -d ' ' | tr ',' '\n' | sort | paste -sd' ')
[ -n "$commands" ] || { echo "FAIL: no commands in the help"; exit 1; }
[ "$(offered tavrix-cli '')" = "$commands" ] || fail "commands: offered '$(offered tavrix-cli '')', help names '$commands'"
[ "$(offered tavrix-cli --ui-language de '')" = "$commands" ] || fail "commands after --ui-language"

for command in $commands; do
  help=$("$cli" "$command" --help) || { fail "$command --help"; continue; }
  expected=$(printf '%s\n--help\n--ui-language\n' "$help" | options_in)
  got=$(offered tavrix-cli "$command" --)
  [ "$got" = "$expected" ] || fail "bash, $command: offered '$got', help lists '$expected'"
  # The zsh branch of the command: from its "name)" line up to its ";;".
  zsh_branch=$(sed -n "/^ *\([a-z |]* \)\{0,1\}$command\( |[a-z |]*\)\{0,1\})\$/,/;;/p" "$zsh_file")
  [ -n "$zsh_branch" ] || { fail "zsh: no branch for $command"; continue; }
  expected=$(printf '%s\n' "$help" | options_in)
  got=$(printf '%s\n' "$zsh_branch" | options_in)
  [ "$got" = "$expected" ] || fail "zsh, $command: offers '$got', help lists '$expected'"
done

# Operands and option values, in a folder with an installer of each kind, a plain file
# and a subfolder.
folder=$(mktemp -d) || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" && touch setup.exe SETUP2.EXE setup-0.bin notes.txt && mkdir sub
while IFS='|' read -r words expected; do
  read -r -a line <<<"$words"
  got=$(offered tavrix-cli "${line[@]}" '')
  [ "$got" = "$expected" ] || fail "'tavrix-cli $words ': offered '$got', expected '$expected'"
done <<'CASES'
info|SETUP2.EXE setup-0.bin setup.exe sub
extract --embedded|SETUP2.EXE setup-0.bin setup.exe sub
search|sub
extract -o|sub
extract --output|sub
extract --output =|sub
extract --dump|code ini registry
extract --language|
CASES
got=$(offered tavrix-cli extract --dump registry,i)
[ "$got" = "registry,ini" ] || fail "--dump list: offered '$got'"

if command -v zsh >/dev/null; then
  zsh -n "$zsh_file" || fail "zsh: $zsh_file does not parse"
fi
[ "$failures" -eq 0 ] && echo "completions match the program"
exit $((failures > 0))
