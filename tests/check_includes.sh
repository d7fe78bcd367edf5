#!/bin/sh
# Fails when a source file includes across a forbidden direction of the floors described
# in ARCHITECTURE.md: a lower folder including a higher one, logic including a window or
# a Qt header, or anything outside app/ and cli/ including app/.
# Usage: check_includes.sh <source folder>
set -eu
root=${1:-.}
cd "$root"

folders="core platform settings unpacker script contents extract viewer search properties app cli thumbnailer"
existing=""
for f in $folders; do [ -d "$f" ] && existing="$existing $f"; done

# shellcheck disable=SC2086
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' --include='*.h' --include='*.cpp' $existing |
awk '
function allowed(from, to) {
  # What each floor may include besides itself; see ARCHITECTURE.md.
  if (from == "core") return to == "core"
  if (from == "platform") return to == "core"
  if (from == "settings") return to ~ /^(core|platform)$/
  if (from == "unpacker") return to ~ /^(core|platform|settings)$/
  if (from == "script") return to ~ /^(core|platform|settings|unpacker)$/
  if (from == "contents") return to ~ /^(core|platform|settings|unpacker|script)$/
  if (from ~ /^(extract|viewer|search|properties)$/)
    return to ~ /^(core|platform|settings|unpacker|script|contents|extract|viewer|search|properties)$/
  if (from == "app") return to != "app"  # every floor below
  if (from == "cli") return 1  # the terminal front end: every floor, never a window
  if (from == "thumbnailer") return to != "app"  # a front end on the logic, no window
  return 0
}
{
  split($0, part, ":")
  file = part[1]; line = part[2]
  text = substr($0, length(file) + length(line) + 3)
  n = split(file, dirs, "/")
  from = dirs[1]
  window = (file ~ /\/ui\//)
  if (match(text, /<Q[A-Za-z]*>|<Qsci\//)) {
    # The thumbnailer draws with the Qt image classes; its target links no widgets.
    if (!window && from != "thumbnailer") { printf "%s:%s: logic includes a Qt header: %s\n", file, line, text; bad = 1 }
    next
  }
  if (!match(text, /"[a-z_]+\/[^"]*"/)) next
  target = substr(text, RSTART + 1, RLENGTH - 2)
  split(target, tdirs, "/")
  to = tdirs[1]
  if (to == from && !window && target ~ /\/ui\//) {
    printf "%s:%s: logic includes a window: %s\n", file, line, target; bad = 1; next
  }
  if (to == from) next
  if (window) {
    # Windows may use every floor and other windows, but only the program shell uses app/.
    if (to == "app" && from != "app") { printf "%s:%s: only app/ includes app/: %s\n", file, line, target; bad = 1 }
    next
  }
  if (target ~ /\/ui\//) { printf "%s:%s: logic includes a window: %s\n", file, line, target; bad = 1; next }
  if (!allowed(from, to)) { printf "%s:%s: %s/ may not include %s/: %s\n", file, line, from, to, target; bad = 1 }
}
END { exit bad }
'
