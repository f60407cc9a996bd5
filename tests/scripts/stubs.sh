# Sourced by the build scripts' checks: a scratch machine on which apt, dpkg-query, id and cmake
# are stand-ins that answer from files and log what they were asked, and PATH holds only the
# real commands the scripts need besides (no sudo, whatever the host has).
#   make_machine DIR   DIR/bin, the stand-ins and links; DIR/state, what they answer from:
#     madison          the lines `apt-cache madison qt6-base-dev` prints once the lists are read
#     sources          (optional) "BINARY_VERSION SOURCE_VERSION" for a binary-only rebuild
#     lists            present when apt's lists are read in (apt-get update creates it)
#     uid              the user id `id -u` says (0 unless written)
#     (the suites apt reads are the release, -updates, -security and -backports)
#     calls            every apt-get, apt-cache and cmake call, one a line
make_machine() {
    local dir=$1
    mkdir -p "$dir/bin" "$dir/state"
    local tool real
    for tool in bash env dirname basename cut getent awk mawk sed head tail dpkg sha256sum cat \
        grep mkdir sort nproc paste tr rm mv cp touch flock find printf date mktemp readlink; do
        real=$(command -v "$tool" 2>/dev/null) && [ -x "$real" ] && ln -sf "$real" "$dir/bin/$tool"
    done
    cat >"$dir/bin/apt-get" <<STUB
#!/bin/bash
state=$dir/state
echo "apt-get \$*" >>"\$state/calls"
case " \$* " in
*" indextargets "*REPO_URI*)
    [ -f "\$state/lists" ] && printf '%s\\n' "http://archive.invalid/debian/ bookworm main" \\
        "http://archive.invalid/debian/ bookworm-updates main" \\
        "http://archive.invalid/debian-security/ bookworm-security main" \\
        "http://archive.invalid/debian/ bookworm-backports main" \\
        "http://archive.invalid/debian/ bookworm contrib" ;;
*" indextargets "*)
    [ -f "\$state/lists" ] && echo /var/lib/apt/lists/stand-in_main_binary-amd64_Packages ;;
*" update "*) touch "\$state/lists" ;;
esac
exit 0
STUB
    cat >"$dir/bin/apt-cache" <<STUB
#!/bin/bash
state=$dir/state
echo "apt-cache \$*" >>"\$state/calls"
[ -f "\$state/lists" ] || exit 0
case "\$1" in
madison) cat "\$state/madison" ;;
show)
    version=\${2#*=}
    echo "Package: qt6-base-dev"
    source=\$(awk -v v="\$version" '\$1 == v { print \$2 }' "\$state/sources" 2>/dev/null)
    [ -n "\$source" ] && echo "Source: qt6-base (\$source)"
    echo "Version: \$version" ;;
esac
STUB
    cat >"$dir/bin/dpkg-query" <<'STUB'
#!/bin/bash
exit 1
STUB
    cat >"$dir/bin/id" <<STUB
#!/bin/bash
cat "$dir/state/uid" 2>/dev/null || echo 0
STUB
    cat >"$dir/bin/cmake" <<STUB
#!/bin/bash
echo "cmake \$*" >>"$dir/state/calls"
exit 3
STUB
    chmod +x "$dir/bin/apt-get" "$dir/bin/apt-cache" "$dir/bin/dpkg-query" "$dir/bin/id" "$dir/bin/cmake"
}
