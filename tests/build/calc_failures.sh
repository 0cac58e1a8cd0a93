#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# A failing step stops `./calc test` at once: its own message is the last thing said, the
# status is not 0, no later step runs, and what the command started in the background
# (the Windows libraries, the Debian 13 root) is stopped. A background job that fails
# stops the step that runs at that moment. The steps are stand-ins that log their calls:
# cmake, ctest and cpack on PATH, and the scripts of the Windows libraries and of the
# Debian 13 root and stage in a copy of the source. A job that has ended is never
# signalled: the command may end long after it, when its process group number may belong
# to another program. The Windows libraries' script itself names the source package that
# it could not fetch.
#   calc_failures.sh SOURCE_DIR
set -uo pipefail

source_dir=$(readlink -f "$1")
source "$(dirname "$(readlink -f "$0")")/../shared/session.sh"
require_tools git tar setsid

copy=$work/clone
copy_tracked "$source_dir" "$copy"
fakes=$work/fakes
mkdir -p "$fakes"
export SOURCE_DATE_EPOCH=0 CALC_STEP_LOG=$work/steps CALC_ROOT_PID=$work/root.pid \
    CALC_SLOW_PID=$work/slow.pid CALC_HOLDER_PID=$work/holder.pid CALC_JOB_PID=$work/job.pid

# Each stand-in logs its call, then fails with its own message when the call matches
# CALC_FAIL_STEP, or takes long when it matches CALC_SLOW_STEP; cpack leaves the file that
# the real one makes.
fake() {  # name, what it does on success
    cat >"$fakes/$1" <<EOF
#!/usr/bin/env bash
call="$1 \$*"
# cpack names its tree, which its arguments do not always.
[[ $1 != cpack ]] || call+=" in \${PWD##*/}"
echo "\$call" >>"\$CALC_STEP_LOG"
if [[ -n \${CALC_FAIL_STEP:-} && \$call == \$CALC_FAIL_STEP ]]; then
    # The Debian 13 root's job has started by now, so that its stop can be seen, and the
    # Windows libraries' job has ended, so that a signal to its group can be seen.
    [[ $1 == root.sh ]] || for _ in {1..50}; do [[ -s \$CALC_ROOT_PID ]] && break; sleep 0.1; done
    [[ $1 == dependencies.sh ]] || for _ in {1..100}; do
        [[ -s \$CALC_JOB_PID ]] && state=\$(cut -d' ' -f3 "/proc/\$(cat "\$CALC_JOB_PID")/stat" 2>/dev/null)
        [[ -s \$CALC_JOB_PID && \${state:-Z} == Z ]] && break
        sleep 0.1
    done
    echo "\$call: failed here" >&2
    exit 3
fi
if [[ -n \${CALC_SLOW_STEP:-} && \$call == \$CALC_SLOW_STEP ]]; then
    # Stopped, it says so, as ninja does.
    trap 'echo "\$call: interrupted" >&2; exit 143' TERM
    echo \$\$ >"\$CALC_SLOW_PID"
    sleep 30 &
    wait
fi
$2
EOF
    chmod +x "$fakes/$1"
}
fake cmake ''
fake ctest ''
fake cpack 'case $PWD in
    *build-package) touch quorvane-calculator_0_amd64.deb ;;
    *build-windows) touch quorvane-calculator-windows.zip quorvane-calculator-setup.exe ;;
esac'
# The Windows libraries' stand-in ends at once, leaving a process in its job's process
# group: it stands for another program that holds the group's number when the command
# ends, and it must not be signalled. Its parent is the job's own shell, which writes the
# job's status and ends right after it.
fake dependencies.sh 'sleep 60 </dev/null >/dev/null 2>&1 &
echo $! >"$CALC_HOLDER_PID"
echo $PPID >"$CALC_JOB_PID"
echo /nonexistent/windows-prefix'
fake root.sh 'echo $$ >"$CALC_ROOT_PID"; sleep 30; echo /nonexistent/debian13-root'
fake stage.sh ''
cp "$fakes/dependencies.sh" "$copy/packaging/windows/dependencies.sh"
cp "$fakes/root.sh" "$fakes/stage.sh" "$copy/tests/debian13/"

# Runs the test command with one step failing (or none); the rest of the row's checks read
# the log and the output.
run_calc() {  # step that fails or "", step that takes long or ""
    rm -f "$CALC_STEP_LOG" "$CALC_ROOT_PID" "$CALC_SLOW_PID" "$CALC_HOLDER_PID" "$CALC_JOB_PID"
    touch "$CALC_STEP_LOG"
    status=0
    local started=$SECONDS
    (cd "$copy" && CALC_FAIL_STEP=$1 CALC_SLOW_STEP=${2:-} PATH=$fakes:$PATH timeout 120 \
        ./calc test >"$work/out" 2>"$work/err") || status=$?
    seconds=$((SECONDS - started))
}

# Whether the process whose number a file holds still runs; a process that has ended but
# whose parent has not collected it yet (state Z) does not.
runs() {  # file
    local state
    [[ -s $1 ]] && state=$(cut -d' ' -f3 "/proc/$(cat "$1")/stat" 2>/dev/null) &&
        [[ $state != Z ]] && echo yes || echo no
}

# The process left in the group of the Windows libraries' job, which ended before the
# command did, still runs after the command; it is stopped then.
check_holder() {  # row name
    check "$1: the ended Windows libraries' job is not signalled" "$(runs "$CALC_HOLDER_PID")" yes
    kill "$(cat "$CALC_HOLDER_PID")" 2>/dev/null
}

# The Debian 13 root is made on Debian 12 only; elsewhere its rows are left out.
stage_applies=no
(. /etc/os-release && [[ $ID == debian && $VERSION_ID == 12 ]]) && stage_applies=yes

# The rows: a name, a step that fails, a step that must not run after it, and a step that
# takes long while the failure happens, or none.
rows=(
    "sanitizer tests|ctest --test-dir build-sanitize *|cmake -S . -B build-fuzz *|"
    "package configure|cmake -S . -B build-package *|cpack * in build-package|"
    "package|cpack * in build-package|cmake -S . -B build-windows *|"
    "Windows libraries|dependencies.sh*|cmake -S . -B build-windows *|cmake --build build-sanitize *"
    "Windows configure|cmake -S . -B build-windows *|cpack * in build-windows|"
    "Windows zip and installer|cpack * in build-windows|ctest --test-dir build-windows *|"
)
[[ $stage_applies == no ]] ||
    rows+=("Debian 13 root|root.sh*|stage.sh*|cmake --build build-sanitize *"
           "Debian 13 stage|stage.sh*|cmake -S . -B build-windows *|")

for row in "${rows[@]}"; do
    IFS='|' read -r name failing later slow <<<"$row"
    # The copy keeps what an earlier run left, as a clone would: old packages.
    mkdir -p "$copy/build-package" "$copy/build-windows"
    touch "$copy/build-package/quorvane-calculator_0_amd64.deb" "$copy/build-windows/old.zip" \
        "$copy/build-windows/old-setup.exe"
    run_calc "$failing" "$slow"
    check "$name fails: the command fails" "$((status != 0))" 1
    # The last line is the failing step's own message; an empty one is not.
    last=$(tail -n 1 "$work/err")
    # shellcheck disable=SC2053  # the row's step is a pattern
    [[ $last == $failing': failed here' ]] && last="the step's message"
    check "$name fails: its message comes last" "$last" "the step's message"
    ran_later=no
    while read -r call; do
        # shellcheck disable=SC2053  # the row's step is a pattern
        [[ $call == $later ]] && ran_later=yes
    done <"$CALC_STEP_LOG"
    check "$name fails: nothing runs after it" "$ran_later" no
    check "$name fails: the Debian 13 root's making is stopped" "$(runs "$CALC_ROOT_PID")" no
    if [[ -n $slow ]]; then
        check "$name fails: the step that runs then is stopped" "$(runs "$CALC_SLOW_PID")" no
        check "$name fails: the command ends at once" "$((seconds < 15))" 1
    fi
    [[ $failing == dependencies.sh* ]] || check_holder "$name fails"
done

# The whole command with no failure, which shows that the stand-ins reach every step: the
# root is waited for and the main tree's tests come last.
sed -i 's/sleep 30/sleep 1/' "$copy/tests/debian13/root.sh"
run_calc ""
check "no failure: status" "$status" 0
check_holder "no failure"
check "no failure: the main tree's tests come last" "$(tail -n 1 "$CALC_STEP_LOG")" \
    "$(grep -m1 "^ctest --test-dir build " "$CALC_STEP_LOG")"
if [[ $stage_applies == yes ]]; then
    check "no failure: the Debian 13 stage runs" "$(grep -c '^stage.sh ' "$CALC_STEP_LOG")" 1
fi

# The Windows libraries' script names the source package that the archive does not give.
cat >"$fakes/apt-get" <<'EOF'
#!/usr/bin/env bash
if [[ $* == *mpfr4=* ]]; then
    echo "E: Failed to fetch mpfr4.debian.tar.xz  404  Not Found" >&2
    exit 100
fi
EOF
chmod +x "$fakes/apt-get"
status=0
CALC_WINDOWS_CACHE=$work/windows-cache PATH=$fakes:$PATH \
    bash "$source_dir/packaging/windows/dependencies.sh" >"$work/out" 2>"$work/err" || status=$?
check "a missing source package: the script fails" "$((status != 0))" 1
check "a missing source package: its name is the last line" "$(tail -n 1 "$work/err")" \
    "windows-deps: could not fetch the source package mpfr4 $(dpkg-query -W -f='${Version}' \
        libmpfr-dev) from Debian's archive"

finish
