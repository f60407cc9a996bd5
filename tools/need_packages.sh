# need_packages PKG...: installs the Debian packages that are missing (apt-get; sudo when not
# root). Without root and without a sudo it may use it lists them, says how to install them and
# exits 1.
# need_apt_lists: reads apt's package lists in (apt-get update) when they are empty, as on a
# fresh machine image, so that what asks apt about the archive gets an answer; the same rules for
# root and sudo.
# Sourced by build.sh, the CI checks, fuzz/run.sh and build-qt.sh, so that every script installs
# in one way.

# as_root_prefix SITUATION ACTION COMMAND: prints the word that runs a command as root here
# (nothing for root, "sudo" for a user who may use it). Otherwise says the situation, that the
# action needs root and why there is none, and the command root is to run; exits 1.
as_root_prefix() {
    local situation=$1 action=$2 root_command=$3
    if [ "$(id -u)" = 0 ]; then
        return 0
    fi
    # sudo must work before apt-get is started through it: a user who may not use it, or who has
    # no terminal to type the password in, would get only sudo's own error.
    local refusal="" said=""
    if ! command -v sudo >/dev/null; then
        refusal="sudo is not available"
    elif ! said=$(sudo -n true 2>&1); then
        if [ ! -t 0 ]; then
            refusal="sudo cannot be used here without a terminal for its password (${said})"
        elif ! sudo -v >&2; then
            refusal="sudo does not let this user run it"
        fi
    fi
    if [ -n "$refusal" ]; then
        echo "$situation" >&2
        echo "$action needs root, and $refusal." >&2
        echo "Either run this script as root, or have it done first, as root:" >&2
        echo "  $root_command" >&2
        echo "and then run $0 ${command:-} again as this user." >&2
        exit 1
    fi
    echo sudo
}

need_packages() {
    local need=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || need="$need $p"
    done
    if [ -n "$need" ]; then
        local sudo
        sudo=$(as_root_prefix "These Debian packages are missing:$need" \
            "Installing them with apt-get" "apt-get install --no-install-recommends$need") || exit 1
        echo "Installing Debian packages:$need"
        $sudo apt-get -o DPkg::Lock::Timeout=600 update
        $sudo env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends $need
    fi
}

need_apt_lists() {
    if [ -z "$(apt-get indextargets --format '$(FILENAME)' 'Created-By: Packages')" ]; then
        local sudo
        sudo=$(as_root_prefix "apt's package lists are empty (apt-get update has not run here)." \
            "Reading them in" "apt-get update") || exit 1
        echo "apt's package lists are empty: reading them in (apt-get update)" >&2
        $sudo apt-get -o DPkg::Lock::Timeout=600 update >&2
    fi
}
