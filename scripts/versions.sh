# shellcheck shell=bash disable=SC2154  # project_root is common.sh's
# Sourced after common.sh by the steps that name or date HEAD's files: the
# versions NEWS dates, which commit released each, and the release's names.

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

# source_version NAME: the Debian source package's version of the files
# named NAME, with debian/changelog's latest revision.
source_version() {
    local latest
    latest=$(sed -n '1s/^quillmere (\(.*\)).*/\1/p' "$project_root/debian/changelog")
    echo "$1-${latest##*-}"
}

# release_folder NAME: where scripts/release puts the release named NAME.
release_folder() {
    echo "$project_root/build/dist/$1"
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
