# need_packages PKG...: installs the Debian packages that are missing (apt-get; sudo when not
# root). Without root and without sudo it lists them, says how to install them and exits 1.
# Sourced by build.sh and the CI checks, so that every script installs in one way.
need_packages() {
    local need=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || need="$need $p"
    done
    if [ -n "$need" ]; then
        local sudo=""
        if [ "$(id -u)" != 0 ]; then
            if ! command -v sudo >/dev/null; then
                echo "These Debian packages are missing:$need" >&2
                echo "They are installed with apt-get, which needs root, and sudo is not available." >&2
                echo "Either run this script as root, or have them installed first, as root:" >&2
                echo "  apt-get install$need" >&2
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
