#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Every documented combination of build options configures, or stops at configure with a
# message that names the problem.
#   configure_options.sh SOURCE_DIR [MINGW_TOOLCHAIN_FILE]
set -uo pipefail

src=$(readlink -f "$1")
toolchain=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passes=0
failures=0
expect() {  # name, "ok" or the text the configure error must contain, options...
    local name=$1 expected=$2
    shift 2
    local status=0 out
    out=$("${CMAKE:-cmake}" -S "$src" -B "$work/$name" -G Ninja "$@" 2>&1) || status=$?
    if [[ $expected == ok ]] && ((status == 0)); then
        echo "ok: $name configures"
        passes=$((passes + 1))
    elif [[ $expected != ok ]] && ((status != 0)) && grep -qF -- "$expected" <<<"$out"; then
        echo "ok: $name stops at configure: $expected"
        passes=$((passes + 1))
    else
        echo "FAIL: $name (status $status, expected: $expected)"
        tail -n 20 <<<"$out"
        failures=$((failures + 1))
    fi
    rm -rf "${work:?}/$name"
}

expect default ok
expect program-only ok -DCALC_BUILD_TESTS=OFF -DCALC_BUILD_TOOLS=OFF
expect no-ui ok -DCALC_BUILD_UI=OFF
expect system-tests ok -DCALC_SYSTEM_TESTS=ON
expect system-tests-without-ui ok -DCALC_SYSTEM_TESTS=ON -DCALC_BUILD_UI=OFF
expect no-tests ok -DCALC_BUILD_TESTS=OFF
expect no-tools ok -DCALC_BUILD_TOOLS=OFF
expect benchmarks ok -DCALC_BUILD_BENCHMARKS=ON
expect benchmarks-without-tools ok -DCALC_BUILD_BENCHMARKS=ON -DCALC_BUILD_TOOLS=OFF
expect benchmarks-without-ui ok -DCALC_BUILD_BENCHMARKS=ON -DCALC_BUILD_UI=OFF
expect release ok -DCMAKE_BUILD_TYPE=Release
expect sanitize ok -DCALC_SANITIZE=ON -DCALC_BUILD_UI=OFF -DCALC_BUILD_TOOLS=OFF
expect sanitize-everything ok -DCALC_SANITIZE=ON
expect fuzzers ok -DCMAKE_CXX_COMPILER=clang++ -DCALC_BUILD_FUZZERS=ON -DCALC_BUILD_UI=OFF \
    -DCALC_BUILD_TOOLS=OFF -DCALC_BUILD_TESTS=OFF
expect fuzzers-with-gcc "CALC_BUILD_FUZZERS needs clang" -DCMAKE_CXX_COMPILER=g++ \
    -DCALC_BUILD_FUZZERS=ON
expect docs-check ok -DCALC_DOCS_CHECK=ON
expect docs-check-without-tests "it needs CALC_BUILD_TESTS" -DCALC_DOCS_CHECK=ON \
    -DCALC_BUILD_TESTS=OFF
# The Windows cross build itself is the test command's build-windows tree.
if [[ -n $toolchain ]]; then
    expect windows-cross-without-prefix "needs CALC_WINDOWS_PREFIX" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain"
fi

echo "$passes passed, $failures failed"
((failures == 0))
