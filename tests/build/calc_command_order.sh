#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Every `./calc` command works after any other in the same clone: in a copy of the source,
# the commands run one after another, up to configure (CALC_CONFIGURE_ONLY), in an order
# in which each command follows each command, itself included, once.
#   calc_command_order.sh SOURCE_DIR
set -uo pipefail

source_dir=$(readlink -f "$1")
source "$(dirname "$(readlink -f "$0")")/../shared/session.sh"
require_tools git tar python3

commands=(run test test-system package windows bench)
copy=$work/clone
copy_tracked "$source_dir" "$copy"
# The package's time, which a copy without its history cannot take from git.
export SOURCE_DATE_EPOCH=0 CALC_CONFIGURE_ONLY=1

# A de Bruijn sequence of order 2 over the commands: every ordered pair follows once.
mapfile -t order < <(python3 - "${#commands[@]}" <<'EOF'
import sys
k = int(sys.argv[1])
a, sequence = [0] * 3, []
def walk(t, p):
    if t > 2:
        if 2 % p == 0:
            sequence.extend(a[1:p + 1])
        return
    a[t] = a[t - p]
    walk(t + 1, p)
    for j in range(a[t - p] + 1, k):
        a[t] = j
        walk(t + 1, t)
walk(1, 1)
print(*sequence + sequence[:1], sep="\n")
EOF
)
# Each command, itself included, must follow each command, and no pair twice.
check "the order runs as many pairs as there are" "${#order[@]}" "$((${#commands[@]} ** 2 + 1))"
declare -A follows=()
for ((i = 1; i < ${#order[@]}; i++)); do follows["${order[i - 1]} ${order[i]}"]=1; done
missing=()
for ((first = 0; first < ${#commands[@]}; first++)); do
    for ((second = 0; second < ${#commands[@]}; second++)); do
        [[ -n ${follows["$first $second"]:-} ]] ||
            missing+=("${commands[second]} after ${commands[first]}")
    done
done
check "the order has every pair" "$(IFS=,; echo "${missing[*]}")" ""

previous="a fresh clone"
for index in "${order[@]}"; do
    command=${commands[index]}
    status=0
    (cd "$copy" && ./calc "$command" >"$work/out" 2>&1) || status=$?
    check "$command after $previous" "$status" 0
    ((status == 0)) || tail -n 15 "$work/out"
    previous=$command
done

finish
