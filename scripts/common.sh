# shellcheck shell=bash disable=SC2034  # the list is for the steps that source this file
# Sourced by every step (scripts/, ./run, ./check, .ci/run, the shell
# tests): what they share, each said once. A step's usage is its header,
# which -h and --help print (below). No helper ends the step: each returns
# a status, and set -e ends the step at the first that fails, inside a
# command substitution too (inherit_errexit), with the reason it printed; so
# none that can fail is called in a condition, where set -e is off
# (tests/install/fails_end_steps_test.sh).
shopt -s inherit_errexit

# fail MESSAGE: says why the step stops, and returns 1 for set -e to end it.
fail() {
    echo "FAIL: $*" >&2
    return 1
}

# show_usage: prints the step's header.
show_usage() {
    sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"
}

# wrong_usage MESSAGE: a call the step cannot take: says why, then its
# usage, and returns 2, the status a wrong call ends with.
wrong_usage() {
    echo "$(basename "$0"): $*" >&2
    show_usage >&2
    return 2
}

# one_of WORD CHOICE...: whether WORD is one of the choices.
one_of() {
    local choice
    for choice in "${@:2}"; do [ "$choice" != "$1" ] || return 0; done
    return 1
}

# Every build a step makes uses every core, unless its caller says otherwise.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# The project's folder, wherever the sourcing step runs from.
project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# debian_version: the Debian package's version, upstream's and its revision
# (the latest entry of debian/changelog).
debian_version() {
    sed -n '1s/^quillmere (\(.*\)).*/\1/p' "$project_root/debian/changelog"
}

# A version is released by the commit that dates it in NEWS ("Quillmere
# 1.0.1 (2026-12-25)"); the commits after it carry the next, "(unreleased)".
# news_entry [COMMIT]: NEWS's latest entry, of the work tree or of COMMIT,
# as "VERSION DATE", DATE "unreleased" until then.
news_entry() {
    if [ $# -eq 0 ]; then cat "$project_root/NEWS"; else git -C "$project_root" show "$1:NEWS"; fi |
        sed -n '1s/^Quillmere \([^ ]*\) (\([0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\|unreleased\))$/\1 \2/p'
}

# news_releases: each release NEWS dates, latest first, as "VERSION DATE".
news_releases() {
    sed -n 's/^Quillmere \([^ ]*\) (\([0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\))$/\1 \2/p' "$project_root/NEWS"
}

# release_commit VERSION: the oldest commit of HEAD's history whose NEWS
# dates VERSION, or nothing; a shallow clone lacks the history to tell.
release_commit() {
    [ "$(git -C "$project_root" rev-parse --is-shallow-repository)" = false ] ||
        fail "a shallow clone cannot tell which commit released what: clone the whole history"
    local commit
    for commit in $(git -C "$project_root" log --reverse --format=%H -G"^Quillmere ${1//./\\.} \\(" HEAD -- NEWS); do
        [[ "$(news_entry "$commit")" =~ ^$1\ [0-9] ]] && { echo "$commit"; return 0; }
    done
    return 0
}

# in_git_clone: whether the project's folder is a git clone's top (an
# unpacked tarball may sit inside another clone).
in_git_clone() {
    [ "$(git -C "$project_root" rev-parse --show-toplevel 2>/dev/null)" = "$project_root" ]
}

# release_name: what the files of HEAD are named: the version when HEAD is
# its release commit, else a snapshot, VERSION~gitYYYYMMDD.COMMIT (the
# commit's UTC date and first 12 digits), which Debian sorts before VERSION.
# In an unpacked tarball NEWS alone tells: VERSION when dated, else
# VERSION~unreleased. A shallow clone stops it, and its caller.
release_name() {
    local entry head commit=""
    if ! in_git_clone; then
        entry=$(news_entry)
        [[ ${entry#* } =~ ^[0-9] ]] && echo "${entry% *}" || echo "${entry% *}~unreleased"
        return 0
    fi
    entry=$(news_entry HEAD) head=$(git -C "$project_root" rev-parse HEAD)
    [ -n "$entry" ] || fail "NEWS does not open with 'Quillmere VERSION (YYYY-MM-DD|unreleased)'"
    if [ "${entry#* }" != unreleased ]; then
        commit=$(release_commit "${entry% *}")
    fi
    if [ "$commit" = "$head" ]; then
        echo "${entry% *}"
    else
        echo "${entry% *}~git$(TZ=UTC git -C "$project_root" log -1 --date=format-local:%Y%m%d --format=%cd HEAD).${head:0:12}"
    fi
}

# release_date: the day HEAD's files are dated, the same from every clone:
# its release's, or a snapshot's commit's (UTC; in a tarball, NEWS's time,
# which is the commit's).
release_date() {
    local entry
    if in_git_clone; then entry=$(news_entry HEAD); else entry=$(news_entry); fi
    if [[ ${entry#* } =~ ^[0-9] ]]; then echo "${entry#* }"
    elif in_git_clone; then TZ=UTC git -C "$project_root" log -1 --date=format-local:%Y-%m-%d --format=%cd HEAD
    else date -u -r "$project_root/NEWS" +%Y-%m-%d; fi
}

# can_be_root COMMAND: whether this shell can act as root (it is, or has
# sudo); if not, it prints COMMAND for the reader to run as root.
can_be_root() {
    [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1 && return 0
    echo "As root, run: $1" >&2
    return 1
}

# as_root COMMAND...: runs it as root, through sudo unless this shell is root.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# in_system ROOT COMMAND...: the command, as root, in the Debian system at
# ROOT: a container of systemd-nspawn's (its own proc, sys, dev and /tmp,
# this machine's network and name servers, the binds ROOT.nspawn names),
# gone when it ends, registered nowhere, in the caller's control group, so
# that this machine need not run systemd. The container is a session of its
# own, and the kernel shares the processors among sessions first
# (autogroups), where the caller's niceness would weigh nothing: the
# session takes it.
in_system() {
    local root=$1
    shift
    # shellcheck disable=SC2016  # the container's shell expands them
    systemd-nspawn --quiet --register=no --keep-unit --as-pid2 --pipe --settings=trusted --directory="$root" -- \
        /bin/sh -c '[ ! -e /proc/self/autogroup ] || echo "$0" >/proc/self/autogroup; exec "$@"' "$(nice)" "$@"
}

# A step that proved its files at a commit stamps them with it, to reuse
# them when asked again there; it alone reads the stamp.
# mark_proven STAMP COMMIT; proven_at STAMP COMMIT: whether it did, there.
mark_proven() {
    echo "$2" >"$1"
}
proven_at() {
    [ "$(cat "$1" 2>/dev/null)" = "$2" ]
}

# A step that makes files prints where it put them, its last line:
# "folder=$(scripts/STEP | last_line)" shows the step's output and keeps that.
last_line() {
    tee -a /dev/stderr | tail -n 1
}

# What the install lays out under its prefix, for a desktop and a software
# centre (the man page as the build installs it, before Debian compresses it).
app_id=io.github.quillmere.Quillmere
installed_files=(bin/quillmere share/man/man6/quillmere.6 "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml" "share/icons/hicolor/scalable/apps/$app_id.svg"
    "share/icons/hicolor/48x48/apps/$app_id.png" share/doc/quillmere/examples/sway-config
    share/doc/quillmere/examples/xinitrc share/doc/quillmere/examples/bash_profile
    share/doc/quillmere/examples/autologin.conf)

# metainfo_problems FILE: AppStream's errors and warnings on FILE, or that it
# could not validate it, but for AppStream 1.0's (Debian 13's) missing
# homepage: the project has none yet, and an invented one would be worse.
metainfo_problems() {
    local report
    report=$(appstreamcli validate --no-net "$1" 2>&1) || true
    grep -q "Validation" <<<"$report" || { echo "not validated: $report"; return 0; }
    grep -E '^[EW]:' <<<"$report" | grep -v ': url-homepage-missing$' || true
}

# The step's -h or --help, its first argument, answered before it does
# anything: here, at the library's own top level, not in a function.
case ${1:-} in -h | --help) show_usage; exit 0 ;; esac
