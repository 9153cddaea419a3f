#!/bin/bash
# Every command and option that examctl's help lists is described in
# examctl(1) (manual) or offered by the bash completion (completion).
# Usage: examctl_options_documented.sh manual EXAMCTL MANUAL.scd
#        examctl_options_documented.sh completion EXAMCTL COMPLETION BASH_COMPLETION
set -u
mode=$1 examctl=$2
if [[ $mode == manual ]]; then manual=$3; else completion=$3 bash_completion=$4; fi
export LC_ALL=C LANGUAGE=
failed=0
fail() { echo "$*" >&2; failed=1; }

# The names under "Commands:" and the long options under "Options:" of a
# command's help.
commands_of() {
  "$examctl" "$@" --help | awk '/^Commands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  [a-z]/ { print $1 }'
}
options_of() {
  "$examctl" "$@" --help |
    awk '/^Options:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  -/ { f = $1; sub(/^-[a-z],/, "", f); print f }'
}

# What the completion offers for the words, the last one being completed.
offered() {
  bash -c 'source "$1"; source "$2"; shift 2
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _examctl examctl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' sh "$bash_completion" "$completion" examctl "$@"
}

check() {  # check COMMAND... : this command, its options and its subcommands
  local path="$*" option sub
  if [[ $mode == manual && -n $path ]] && ! grep -qE "\*(examctl )?$path[* ]" "$manual"; then
    fail "examctl(1) does not describe '$path'"
  fi
  local offered_options="" offered_commands=""
  if [[ $mode == completion ]]; then
    offered_options=$(offered "$@" --)
    offered_commands=$(offered "$@" "")
  fi
  for option in $(options_of "$@"); do
    if [[ $mode == manual ]]; then
      grep -qF -- "*$option*" "$manual" || fail "examctl(1) does not describe '$path $option'"
    elif ! grep -qxF -- "$option" <<<"$offered_options"; then
      fail "the completion of 'examctl $path --' lacks $option"
    fi
  done
  for sub in $(commands_of "$@"); do
    if [[ $mode == completion ]] && ! grep -qxF -- "$sub" <<<"$offered_commands"; then
      fail "the completion of 'examctl $path' lacks $sub"
    fi
    check "$@" "$sub"
  done
}

check
exit $failed
