# need_packages PKG...: installs the Debian packages that are missing (apt-get; sudo when not
# root). Without root and without a sudo it may use it lists them, says how to install them and
# exits 1.
# Sourced by build.sh and the CI checks, so that every script installs in one way.
need_packages() {
    local need=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || need="$need $p"
    done
    if [ -n "$need" ]; then
        local sudo=""
        if [ "$(id -u)" != 0 ]; then
            # sudo must work before apt-get is started through it: a user who may not use it, or
            # who has no terminal to type the password in, would get only sudo's own error.
            local refusal="" said=""
            if ! command -v sudo >/dev/null; then
                refusal="sudo is not available"
            elif ! said=$(sudo -n true 2>&1); then
                if [ ! -t 0 ]; then
                    refusal="sudo cannot be used here without a terminal for its password (${said})"
                elif ! sudo -v; then
                    refusal="sudo does not let this user run it"
                fi
            fi
            if [ -n "$refusal" ]; then
                echo "These Debian packages are missing:$need" >&2
                echo "They are installed with apt-get, which needs root, and $refusal." >&2
                echo "Either run this script as root, or have them installed first, as root:" >&2
                echo "  apt-get install --no-install-recommends$need" >&2
                echo "and then run $0 ${command:-} again as this user." >&2
                exit 1
            fi
            sudo=sudo
        fi
        echo "Installing Debian packages:$need"
        $sudo apt-get -o DPkg::Lock::Timeout=600 update
        $sudo env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends $need
    fi
}
