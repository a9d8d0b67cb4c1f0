# shellcheck shell=bash disable=SC2034  # the list is for the steps that source this file
# Sourced by every step and the shell tests. A step's header is its usage
# (-h, --help). Helpers return a status; set -e ends the step at the first
# that fails, in a substitution too, so none that can fail is called in a
# condition (tests/install/fails_end_steps_test.sh).
shopt -s inherit_errexit

# fail MESSAGE: says why the step stops; returns 1 for set -e to end it.
fail() {
    echo "FAIL: $*" >&2
    return 1
}

# show_usage: prints the step's header.
show_usage() {
    sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"
}

# wrong_usage MESSAGE: says why a call is wrong, then the usage; returns 2.
wrong_usage() {
    echo "$(basename "$0"): $*" >&2
    show_usage >&2
    return 2
}

# one_of WORD CHOICE...: whether WORD is one of them.
one_of() {
    local choice
    for choice in "${@:2}"; do [ "$choice" != "$1" ] || return 0; done
    return 1
}

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# can_be_root COMMAND: whether this shell is root or has sudo; if not, it
# says to run COMMAND as root.
can_be_root() {
    [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1 && return 0
    echo "As root, run: $1" >&2
    return 1
}

# as_root COMMAND...: the command as root, through sudo unless this shell is root.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# need_root WHAT: stops unless this shell is root, saying what needs it.
need_root() {
    [ "$(id -u)" -eq 0 ] || fail "$(basename "$0") $1: run it as root"
}

# mark_proven STAMP COMMIT: files proven at COMMIT, to be reused there;
# proven_at STAMP COMMIT: whether they were.
mark_proven() {
    echo "$2" >"$1"
}
proven_at() {
    [ "$(cat "$1" 2>/dev/null)" = "$2" ]
}

# last_line: shows a step's output and keeps its last, where it put its
# files: folder=$(scripts/STEP | last_line).
last_line() {
    tee -a /dev/stderr | tail -n 1
}

# What the install lays out (the man page before Debian compresses it).
app_id=io.github.quillmere.Quillmere
installed_files=(bin/quillmere share/man/man6/quillmere.6 "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml" "share/icons/hicolor/scalable/apps/$app_id.svg"
    "share/icons/hicolor/48x48/apps/$app_id.png" share/doc/quillmere/examples/sway-config
    share/doc/quillmere/examples/xinitrc share/doc/quillmere/examples/bash_profile
    share/doc/quillmere/examples/autologin.conf)

# metainfo_problems FILE: AppStream's errors and warnings on FILE, but for
# the missing homepage (Debian 13's): the project has none yet.
metainfo_problems() {
    local report
    report=$(appstreamcli validate --no-net "$1" 2>&1) || true
    grep -q "Validation" <<<"$report" || { echo "not validated: $report"; return 0; }
    grep -E '^[EW]:' <<<"$report" | grep -v ': url-homepage-missing$' || true
}

# -h or --help, answered before anything.
case ${1:-} in -h | --help) show_usage; exit 0 ;; esac
