#!/usr/bin/env bash
# cpp_lint_test.sh BUILD_DIR SOURCE_DIR FOLDER...: clang-tidy, with the
# project's .clang-tidy, over every C++ file of FOLDER... (under SOURCE_DIR)
# that BUILD_DIR compiles, with that build's own flags (its
# compile_commands.json); emscripten's own target and headers where em++
# compiles them. Any finding fails; the project's checks are first shown a
# read of an uninitialised value, which they must reject.
set -euo pipefail
build=$1 source=$2
shift 2
[ -f "$build/compile_commands.json" ] || { echo "FAIL: no $build/compile_commands.json" >&2; exit 1; }
folders=$(printf '%s|' "$@")
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
    grep -E "^$source/(${folders%|})/" | sort -u); wait $!
[ ${#files[@]} -gt 0 ] || { echo "FAIL: $build compiles nothing of $*" >&2; exit 1; }

# em++ adds its target and sysroot itself, which clang-tidy's own driver
# must be given (its -mllvm options are the code generator's alone).
extra=()
compiler=$(sed -n 's/^ *"command": "\([^ ]*\) .*/\1/p' "$build/compile_commands.json" | head -n 1)
if [[ $compiler == *em++ ]]; then
    read -ra flags <<<"$("$compiler" --cflags 2>/dev/null)"
    for ((i = 0; i < ${#flags[@]}; i++)); do
        [ "${flags[i]}" = -mllvm ] && { i=$((i + 1)); continue; }
        extra+=("--extra-arg=${flags[i]}")
    done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/log
printf 'int main()\n{\n    int unset;\n    return unset;\n}\n' >"$work/unset.cpp"
if said=$(clang-tidy --config-file="$source/.clang-tidy" --quiet "$work/unset.cpp" -- -std=c++17 2>&1); then
    echo "FAIL: the checks pass a read of an uninitialised value: $said"; exit 1
fi
grep -q 'unset.cpp:4:.*error: .*\[clang-analyzer-' <<<"$said" || { echo "FAIL: the checks' verdict on a read of an uninitialised value: $said"; exit 1; }
status=0
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build" --quiet "${extra[@]}" >"$log" 2>&1 ||
    status=$?
grep -v '^[0-9]* warnings\{0,1\} generated\.$' "$log" || true
[ "$status" -eq 0 ] || { echo "FAIL: clang-tidy's findings above"; exit 1; }
echo "clang-tidy: ${#files[@]} files of $*, nothing to report"
