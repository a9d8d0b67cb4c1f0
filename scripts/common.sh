# shellcheck shell=bash disable=SC2034  # the list is for the steps that source this file
# Sourced by every step and the shell tests. A step's usage is its header,
# which -h and --help print. Helpers return a status, and set -e ends the
# step at the first that fails, in a command substitution too; so none that
# can fail is called in a condition (tests/install/fails_end_steps_test.sh).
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

# one_of WORD CHOICE...: whether WORD is one of the choices.
one_of() {
    local choice
    for choice in "${@:2}"; do [ "$choice" != "$1" ] || return 0; done
    return 1
}

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# debian_version: the latest version of debian/changelog.
debian_version() {
    sed -n '1s/^quillmere (\(.*\)).*/\1/p' "$project_root/debian/changelog"
}

# news_entry [COMMIT]: NEWS's latest entry, of the tree or COMMIT, as
# "VERSION DATE": the commit that dates a version releases it; later ones
# carry the next, "unreleased".
news_entry() {
    if [ $# -eq 0 ]; then cat "$project_root/NEWS"; else git -C "$project_root" show "$1:NEWS"; fi |
        sed -n '1s/^Quillmere \([^ ]*\) (\([0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\|unreleased\))$/\1 \2/p'
}

# news_releases: each release NEWS dates, latest first, as "VERSION DATE".
news_releases() {
    sed -n 's/^Quillmere \([^ ]*\) (\([0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\))$/\1 \2/p' "$project_root/NEWS"
}

# release_commit VERSION: the oldest commit of HEAD's whose NEWS dates
# VERSION, or nothing.
release_commit() {
    [ "$(git -C "$project_root" rev-parse --is-shallow-repository)" = false ] ||
        fail "a shallow clone cannot tell which commit released what: clone the whole history"
    local commit
    for commit in $(git -C "$project_root" log --reverse --format=%H -G"^Quillmere ${1//./\\.} \\(" HEAD -- NEWS); do
        [[ "$(news_entry "$commit")" =~ ^$1\ [0-9] ]] && { echo "$commit"; return 0; }
    done
    return 0
}

# in_git_clone: whether the project is a clone's top, not a tarball inside one.
in_git_clone() {
    [ "$(git -C "$project_root" rev-parse --show-toplevel 2>/dev/null)" = "$project_root" ]
}

# release_name: HEAD's files' name: the version at its release commit,
# else VERSION~gitYYYYMMDD.COMMIT, which Debian sorts before VERSION; in a
# tarball, VERSION or VERSION~unreleased, as NEWS dates it.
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
# its release's, else its commit's (in a tarball, NEWS's time).
release_date() {
    local entry
    if in_git_clone; then entry=$(news_entry HEAD); else entry=$(news_entry); fi
    if [[ ${entry#* } =~ ^[0-9] ]]; then echo "${entry#* }"
    elif in_git_clone; then TZ=UTC git -C "$project_root" log -1 --date=format-local:%Y-%m-%d --format=%cd HEAD
    else date -u -r "$project_root/NEWS" +%Y-%m-%d; fi
}

# can_be_root COMMAND: whether this shell is root or has sudo; if not, it
# prints COMMAND for the reader to run as root.
can_be_root() {
    [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1 && return 0
    echo "As root, run: $1" >&2
    return 1
}

# as_root COMMAND...: runs it as root, through sudo unless this shell is root.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# in_system ROOT COMMAND...: the command, as root, in a container of ROOT
# (binds in ROOT.nspawn), registered nowhere: this machine need not run
# systemd. Its session (autogroup) takes the caller's niceness.
in_system() {
    local root=$1
    shift
    # shellcheck disable=SC2016  # the container's shell expands them
    systemd-nspawn --quiet --register=no --keep-unit --as-pid2 --pipe --settings=trusted --directory="$root" -- \
        /bin/sh -c '[ ! -e /proc/self/autogroup ] || echo "$0" >/proc/self/autogroup; exec "$@"' "$(nice)" "$@"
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
