#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a temporary DESTDIR and builds its Debian package;
# checks the tree, the desktop entry, the AppStream metainfo and the manual
# page with Debian's validators, and the package's name, file list, fields
# and lintian's verdict.
#   check_package.sh <build folder> <version> <application id>
set -uo pipefail

build=$1
version=$2
id=$3
. "$(dirname "$0")/../sessions/session.sh"
needs desktop-file-validate appstreamcli man dpkg-deb lintian file
failures=0
# Each check goes on after a failure, which is counted for the verdict at the end.
noteFailure() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expectedFiles() {
    echo usr/bin/zaverida
    echo "usr/share/applications/$id.desktop"
    echo usr/share/doc/zaverida/changelog.gz
    echo usr/share/doc/zaverida/copyright
    for size in 16 22 24 32 48 64 128 256; do
        echo "usr/share/icons/hicolor/${size}x$size/apps/zaverida.png"
    done
    echo usr/share/icons/hicolor/scalable/apps/zaverida.svg
    echo usr/share/man/man1/zaverida.1.gz
    echo "usr/share/metainfo/$id.metainfo.xml"
}
expectedFiles | sort >"$work/expected"

# The installation tree.
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 \
    || { cat "$work/install.log" >&2; noteFailure "cmake --install failed"; exit 1; }
(cd "$root" && find . -type f -printf '%P\n' | sort) >"$work/installed"
diff -u "$work/expected" "$work/installed" || noteFailure "installed files differ from the expected tree"
[ -x "$root/usr/bin/zaverida" ] || noteFailure "bin/zaverida is not executable"

desktop="$root/usr/share/applications/$id.desktop"
desktop-file-validate "$desktop" || noteFailure "desktop-file-validate rejects $id.desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = zaverida ] || noteFailure "Exec is '$(entry Exec)'"
[ "$(entry Icon)" = zaverida ] || noteFailure "Icon is '$(entry Icon)'"
# Qt names the window class after the executable.
[ "$(entry StartupWMClass)" = zaverida ] || noteFailure "StartupWMClass is '$(entry StartupWMClass)'"
# One entry, under Education, in each desktop's menu.
[ "$(entry Categories)" = "Education;Biology;" ] || noteFailure "Categories are '$(entry Categories)'"
menus=(/etc/xdg/menus/gnome-applications.menu /etc/xdg/menus/mate-applications.menu
    /etc/xdg/menus/xfce-applications.menu)
XDG_DATA_DIRS="$root/usr/share:/usr/share" "$(dirname "$0")/menu_places.py" "$id.desktop" "${menus[@]}" \
    >"$work/menus" || noteFailure "the menus could not be read"
for menu in "${menus[@]}"; do
    grep -qx "$menu /Education" "$work/menus" || noteFailure "not once under Education in $(grep "^$menu" "$work/menus")"
done
[ -n "$(entry Keywords)" ] || noteFailure "no Keywords"

appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" \
    || noteFailure "appstreamcli rejects the metainfo"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" \
    || noteFailure "the metainfo has no release $version"

manWarnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$root/usr/share/man/man1/zaverida.1.gz" 2>&1 >/dev/null)
[ -z "$manWarnings" ] || noteFailure "the manual page has warnings: $manWarnings"
zcat "$root/usr/share/doc/zaverida/changelog.gz" | head -1 | grep -q "^zaverida ($version) " \
    || noteFailure "the changelog's latest entry is not version $version"

# The package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; noteFailure "cpack failed"; exit 1; }
deb="$work/package/zaverida_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { noteFailure "no $(basename "$deb"): $(ls "$work/package")"; exit 1; }

dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/packaged"
diff -u "$work/expected" "$work/packaged" || noteFailure "packaged files differ from the expected tree"
depends=$(dpkg-deb -f "$deb" Depends)
# The libraries' packages by this release's names (libqt6core6 on Debian 12,
# libqt6core6t64 on 13): those that own the files the executable loads.
# dpkg may know a file by its path with or without the /usr its folder is in.
owner() {
    local real
    real=$(readlink -f "$1")
    dpkg-query -S "$real" "${real#/usr}" 2>/dev/null | sed -n '1s/:.*//p'
}
libraries=$(ldd "$build/app/zaverida" | awk '/=> \// { print $3 }')
libraryPackage() { owner "$(grep -m1 "/$1\\.so" <<<"$libraries")"; }
qtCore=$(libraryPackage libQt6Core)
for dependency in "$(libraryPackage libc)" "$qtCore" "$(libraryPackage libQt6Gui)" \
    "$(libraryPackage libQt6Widgets)" "$(libraryPackage libxcb)" fonts-liberation fonts-dejavu-core \
    qt6-translations-l10n; do
    grep -Eq "(^|, )$dependency( |,|$)" <<<"$depends" || noteFailure "Depends lacks $dependency: $depends"
done
# Built against Qt's private interfaces, it must ask for exactly this Qt, by
# the name this release's Qt core package provides for that.
qtVersion=$(dpkg-query -W -f='${Version}' "$qtCore" | sed 's/^[0-9]*://; s/[+~-].*//')
abi=$(dpkg-query -W -f='${Provides}' "$qtCore" | grep -Eo "qt6-base(-private)?-abi \(= $qtVersion\)")
[ -n "$abi" ] || noteFailure "$qtCore provides no Qt ABI for $qtVersion"
grep -Fq "$abi" <<<"$depends" || noteFailure "Depends lacks $abi: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || noteFailure "the package does not recommend qt6-wayland"
[ -n "$(dpkg-deb -f "$deb" Description | sed -n 2p)" ] || noteFailure "no extended description"
dpkg-deb -x "$deb" "$work/unpacked"
file "$work/unpacked/usr/bin/zaverida" | grep -q ', stripped' || noteFailure "the executable is not stripped"
# Qt and the C++ library are the system's: no search path of its own.
runpath=$(readelf -d "$work/unpacked/usr/bin/zaverida" | grep -E 'RUNPATH|RPATH')
[ -z "$runpath" ] || noteFailure "the executable carries a library search path: $runpath"

lintianReport=$(lintian --fail-on error,warning "$deb" 2>&1) \
    || noteFailure "lintian reports errors or warnings:"$'\n'"$lintianReport"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: installation tree and $(basename "$deb")"
