# need_packages PKG...: installs the Debian packages that are missing (apt-get; sudo when not root).
need_packages() {
    local need=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || need="$need $p"
    done
    if [ -n "$need" ]; then
        local sudo=""
        [ "$(id -u)" = 0 ] || sudo=sudo
        echo "Installing Debian packages:$need"
        $sudo apt-get -o DPkg::Lock::Timeout=600 update
        $sudo env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends $need
    fi
}
