# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by fresh-check and release-check: a minimal Debian of a given
# release in a folder, its mounts (made in a private mount namespace, so that
# they end with it) and commands run inside it. Needs root and debootstrap.
# shellcheck shell=bash

debianRelease() { # <code name>: the release's name, or nothing for one not tested
    case $1 in
    bookworm) echo "Debian 12" ;;
    trixie) echo "Debian 13" ;;
    esac
}

# A minimal Debian in <root>, with the release's own sources: the release, its
# updates and its security fixes.
makeDebianRoot() { # <release> <root> <mirror>
    local release=$1 root=$2 mirror=$3
    chmod 755 "$root" # apt downloads as its own user
    debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 \
        || { tail -20 "$root.debootstrap.log" >&2; rm -f "$root.debootstrap.log"; return 1; }
    rm -f "$root.debootstrap.log"
    cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb ${mirror%/debian}/debian-security $release-security main
EOF
}

mountDebianRoot() { # <root>
    local root=$1
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --bind /dev "$root/dev"
    mount -t devpts devpts "$root/dev/pts" -o newinstance,ptmxmode=0666
    mount -t tmpfs tmpfs "$root/dev/shm"
    mount -t tmpfs tmpfs "$root/run"
}

inDebianRoot() { # <root> <command>...: as root's login would, with nothing of this environment
    local root=$1
    shift
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
