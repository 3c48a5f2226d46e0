#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop and a shell find there:
# the validated launcher and metainfo, the icon at every size, manual pages, completion, and
# programs that answer --version and --help without a display.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

appId=io.github.tuvelle.Tuvelle
expected=(
  bin/tuvelle
  bin/tuvelle-cli
  share/applications/$appId.desktop
  share/metainfo/$appId.metainfo.xml
  share/icons/hicolor/scalable/apps/$appId.svg
  share/man/man1/tuvelle.1.gz
  share/man/man1/tuvelle-cli.1.gz
  share/bash-completion/completions/tuvelle
  share/bash-completion/completions/tuvelle-cli
  share/zsh/vendor-completions/_tuvelle-cli
  share/fish/vendor_completions.d/tuvelle-cli.fish
  share/doc/tuvelle/copyright
  share/doc/tuvelle/changelog.gz
)
for size in 16 24 32 48 64 128 256 512; do
  png=share/icons/hicolor/${size}x${size}/apps/$appId.png
  expected+=("$png")
  [ -f "$prefix/$png" ] || fail "missing $png"
  identify -format '%wx%h %m\n' "$prefix/$png" | grep -qx "${size}x${size} PNG" || fail "$png is not a ${size}px PNG"
done
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "missing $file"
done
# Nothing else: no static libraries, headers or test programs.
extra=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$extra" ] || fail "unexpected files installed: $extra"
[ -x "$prefix/bin/tuvelle" ] && [ -x "$prefix/bin/tuvelle-cli" ] || fail "programs not executable"

desktop-file-validate "$prefix/share/applications/$appId.desktop" || fail "desktop entry"
grep -qx 'StartupWMClass=tuvelle' "$prefix/share/applications/$appId.desktop" || fail "no StartupWMClass=tuvelle"
grep -qx 'Exec=tuvelle' "$prefix/share/applications/$appId.desktop" || fail "Exec is not tuvelle"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$appId.metainfo.xml" || fail "metainfo"
for lang in zh-Hans ko ja pt fr; do
  for element in summary p caption; do
    grep -q "<$element xml:lang=\"$lang\">" "$prefix/share/metainfo/$appId.metainfo.xml" \
      || fail "metainfo has no $element in $lang"
  done
done

# Manual pages format without a complaint.
for page in tuvelle tuvelle-cli; do
  out=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "man page $page: $out"
  MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1.gz" 2>/dev/null | grep -q '^NAME' || fail "man page $page"
done

# bash completes commands, a command's options and --lang's values.
complete_words() {
  bash -c 'source /usr/share/bash-completion/bash_completion
           source "$1"; shift
           COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
           "$(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")"
           echo "${COMPREPLY[*]}"' _ "$@"
}
completions=$prefix/share/bash-completion/completions
[ "$(complete_words "$completions/tuvelle-cli" tuvelle-cli --lang fr ed)" = "edit" ] || fail "bash: commands"
[ "$(complete_words "$completions/tuvelle-cli" tuvelle-cli move 3F2A --af)" = "--after" ] || fail "bash: options"
[ "$(complete_words "$completions/tuvelle-cli" tuvelle-cli --lang z)" = "zh-Hans" ] || fail "bash: languages"
[ "$(complete_words "$completions/tuvelle" tuvelle --v)" = "--version" ] || fail "bash: tuvelle"

# --version and --help need no display and open no window.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/tuvelle" --version)
[[ $version =~ ^tuvelle\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "tuvelle --version said '$version'"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/tuvelle" --help | grep -q '^usage: tuvelle' \
  || fail "tuvelle --help"
[ "$("$prefix/bin/tuvelle-cli" --version)" = "${version/tuvelle/tuvelle-cli}" ] || fail "tuvelle-cli --version"
echo "installed tree is complete"
