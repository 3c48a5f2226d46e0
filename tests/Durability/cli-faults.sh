#!/usr/bin/env bash
# tuvelle-cli as a process of its own with the fault shim preloaded: each step of a change
# fails once in turn. Every time the command must fail with one error line, leave the file
# byte for byte and nothing beside it, and the next change must succeed.
#   cli-faults.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: cli-faults.sh BUILD_DIR}
cli=$build/PlumletCli/tuvelle-cli
shim=$build/tests/FaultShim/libtuvelle-faultshim.so
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PLUMLET_DATA_DIR=$work/data
fail() { echo "FAIL: $*"; exit 1; }

"$cli" add first >/dev/null
"$cli" add second >/dev/null
passed=0
# op, which call of it fails (the first read of the file is the one at start-up, one call
# for the whole file), errno
while read -r op nth error; do
  cp "$work/data/todos.json" "$work/before"
  names=$(ls -A "$work/data")
  rm -f "$work/log"
  if TUVELLE_FAULT_OP=$op TUVELLE_FAULT_NTH=$nth TUVELLE_FAULT_ERRNO=$error TUVELLE_FAULT_DIR=$work/data \
     TUVELLE_FAULT_LOG=$work/log LD_PRELOAD=$shim "$cli" add "during $op" >/dev/null 2>"$work/err"; then
    fail "$op: the change succeeded"
  fi
  [ -s "$work/log" ] || fail "$op: the step never ran"
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^tuvelle-cli: ' "$work/err" || fail "$op: no single error line"
  cmp -s "$work/before" "$work/data/todos.json" || fail "$op: the file changed"
  [ "$(ls -A "$work/data")" = "$names" ] || fail "$op: left $(ls -A "$work/data" | tr '\n' ' ')"
  "$cli" add "after $op" >/dev/null || fail "$op: the next change failed"
  passed=$((passed + 1))
done <<'STEPS'
mkdir 1 EIO
lockopen 1 EIO
flock 1 ENOLCK
openread 2 EIO
read 2 EIO
opentemp 1 ENOSPC
write 1 ENOSPC
filesync 1 EIO
rename 1 EIO
opendir 1 EIO
dirsync 1 EIO
STEPS
echo "PASS: $passed faults injected into tuvelle-cli, each refused cleanly"
