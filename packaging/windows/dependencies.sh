#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# packaging/windows/dependencies.sh
#
# Cross-builds Qt base, GMP and MPFR for x86_64-w64-mingw32 from Debian's own source
# packages (fetched with apt-get source, so apt verifies their checksums) and installs them
# as DLLs into one prefix in the user's cache. Prints that prefix on standard output;
# progress and build logs go to standard error and to files beside the prefix.
#
# The prefix is named by a key of everything that shapes it: the source versions (those of
# the host's Qt, GMP and MPFR, since Qt's host tools must match the target Qt), the MinGW
# compiler and this script. A prefix that exists is complete: it is built under a temporary
# name and renamed only at the end, so an interrupted build is never used.
set -euo pipefail

TARGET=x86_64-w64-mingw32
CACHE_ROOT=${CALC_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvane-calculator}
JOBS=$(nproc)
SELF=$(readlink -f "$0")

log() { echo "windows-deps: $*" >&2; }
die() { log "$*"; exit 1; }

installed_version() {  # package
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || die "package $1 is not installed"
}

QT_VERSION=$(installed_version qt6-base-dev)
GMP_VERSION=$(installed_version libgmp-dev)
MPFR_VERSION=$(installed_version libmpfr-dev)
MINGW_VERSION=$(installed_version g++-mingw-w64-x86-64-posix)

KEY=$(printf '%s\n' "$QT_VERSION" "$GMP_VERSION" "$MPFR_VERSION" "$MINGW_VERSION" \
        "$(sha256sum <"$SELF")" | sha256sum | cut -c1-16)
PREFIX=$CACHE_ROOT/mingw-$KEY

if [[ -f $PREFIX/versions.txt ]]; then
  echo "$PREFIX"
  exit 0
fi

# apt-get source needs a deb-src entry; Debian's machines list only binary ones, in the
# one-line form of /etc/apt/sources.list (an installed Debian 12) or in deb822 form in
# /etc/apt/sources.list.d/debian.sources (Debian 13, cloud images). The source entries are
# those lines with deb-src, in a file of their own.
ensure_source_entry() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local sudo=() entries
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  local deb822=/etc/apt/sources.list.d/debian.sources one_line=/etc/apt/sources.list
  if [[ -f $deb822 ]]; then
    entries=$(sed 's/^Types: deb$/Types: deb-src/' "$deb822")
    log "adding deb-src entries beside $deb822"
    "${sudo[@]}" tee /etc/apt/sources.list.d/quorvane-calculator-src.sources <<<"$entries" >/dev/null
  elif grep -qsE '^deb ' "$one_line"; then
    entries=$(sed -n 's/^deb /deb-src /p' "$one_line")
    log "adding deb-src lines beside $one_line"
    "${sudo[@]}" tee /etc/apt/sources.list.d/quorvane-calculator-src.list <<<"$entries" >/dev/null
  else
    die "neither $deb822 nor $one_line lists Debian's archive, to fetch sources from"
  fi
  "${sudo[@]}" apt-get update -q >&2
}

mkdir -p "$CACHE_ROOT"
WORK=$(mktemp -d "$CACHE_ROOT/build-$KEY.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# Everything is installed with DESTDIR into the stage and moved to its final name at the end.
STAGE=$WORK/stage
STAGED=$STAGE$PREFIX
mkdir -p "$STAGED/licenses"

# Runs a build step with -e in force: called from an `if` or before `||`, bash would ignore
# -e inside the step and go on after a failed command, so the step runs in a subshell of
# its own whose status is taken afterwards.
run_logged() {  # name, command...
  local name=$1 status; shift
  local started=$SECONDS
  log "$name: building (log: $WORK/$name.log)"
  set +e
  (set -e; "$@") >"$WORK/$name.log" 2>&1
  status=$?
  set -e
  if ((status != 0)); then
    tail -n 40 "$WORK/$name.log" >&2
    die "$name: failed"
  fi
  log "$name: done in $((SECONDS - started)) s"
  echo "$name $((SECONDS - started)) s" >>"$WORK/times.txt"
}

ensure_source_entry
cd "$WORK"
# Each source package on its own, so that a failure names the one that could not be had.
for source in "qt6-base=$QT_VERSION" "gmp=$GMP_VERSION" "mpfr4=$MPFR_VERSION"; do
  log "fetching the source package ${source/=/ }"
  apt-get source -q "$source" >src.log 2>&1 ||
    { tail -n 20 src.log >&2; die "could not fetch the source package ${source/=/ } from Debian's archive"; }
done
QT_SRC=$(echo "$WORK"/qt6-base-*/)
GMP_SRC=$(echo "$WORK"/gmp-*/)
MPFR_SRC=$(echo "$WORK"/mpfr4-*/)

# The same sources give the same bytes wherever and whenever they are built: the build
# folder is mapped away in everything compiled (file names in assertions, debug
# information), and the DLLs carry no link time stamp.
PREFIX_MAP=-ffile-prefix-map=$WORK=.
NO_TIMESTAMP=-Wl,--no-insert-timestamp

AUTOTOOLS_HOST=(--host="$TARGET" --prefix="$PREFIX" --enable-shared --disable-static
                CC="$TARGET-gcc-posix $PREFIX_MAP" CXX="$TARGET-g++-posix $PREFIX_MAP"
                LDFLAGS="$NO_TIMESTAMP")

build_gmp() {
  # Debian's tarball has no doc/ folder, which configure still lists: give it an empty one.
  mkdir -p "$GMP_SRC/doc"
  [[ -f $GMP_SRC/doc/Makefile.in ]] || printf 'all:\n.DEFAULT:\n\t@:\n' >"$GMP_SRC/doc/Makefile.in"
  mkdir -p "$WORK/gmp-build" && cd "$WORK/gmp-build"
  "$GMP_SRC/configure" "${AUTOTOOLS_HOST[@]}" --enable-cxx
  make -j "$JOBS"
  make install DESTDIR="$STAGE"
}

build_mpfr() {
  mkdir -p "$WORK/mpfr-build" && cd "$WORK/mpfr-build"
  "$MPFR_SRC/configure" "${AUTOTOOLS_HOST[@]}" \
    --with-gmp-include="$STAGED/include" --with-gmp-lib="$STAGED/lib"
  make -j "$JOBS"
  make install DESTDIR="$STAGE"
}

# The toolchain that Qt is built with; programs chain-load their own instead.
write_toolchain() {
  cat >"$STAGED/share/mingw-w64-deps.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $TARGET-gcc-posix)
set(CMAKE_CXX_COMPILER $TARGET-g++-posix)
set(CMAKE_RC_COMPILER $TARGET-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$TARGET)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_C_FLAGS_INIT "$PREFIX_MAP")
set(CMAKE_CXX_FLAGS_INIT "$PREFIX_MAP")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "$NO_TIMESTAMP")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "$NO_TIMESTAMP")
EOF
}

# Core, Gui, Widgets and the windows platform plugin, with only the features that the
# program uses: Fusion with style sheets, plain-text labels, push buttons, the main window,
# PNG images, the clipboard, input methods and accessibility. Everything else is off, which
# takes a third of the build away. Host tools (moc, rcc, uic) come from Debian's Qt of the same version.
build_qt() {
  mkdir -p "$STAGED/share"
  write_toolchain
  local off=(
    # Modules, and what the windows plugin would otherwise link.
    sql network dbus printsupport testlib xml concurrent opengl dynamicgl vulkan icu
    tabletevent direct2d1_1 harfbuzz freetype
    # Image and text formats other than PNG and plain text (the windows plugin draws its
    # cursors from XPM).
    jpeg gif ico movie picture pdf imageformat_bmp imageformat_ppm imageformat_xbm
    texthtmlparser textmarkdownreader textmarkdownwriter textodfwriter
    # Classes of Qt Core that nothing the program uses reaches.
    process mimetype sharedmemory systemsemaphore filesystemwatcher commandlineparser
    translation timezone jalalicalendar hijricalendar islamiccivilcalendar
    sortfilterproxymodel identityproxymodel transposeproxymodel concatenatetablesproxymodel
    stringlistmodel standarditemmodel filesystemmodel sessionmanager systemtrayicon
    tuiotouch
    # Widgets and dialogs that no other part of Qt Widgets needs. Qt 6.4 does not build
    # without some that the program does not use either (the check box of a message box,
    # button groups, drag and drop, gestures, item views), so those stay.
    graphicsview graphicseffect calendarwidget datetimeedit mdiarea toolbox splashscreen
    lcdnumber dial keysequenceedit fontcombobox textbrowser columnview undoview undocommand
    undostack undogroup syntaxhighlighter datawidgetmapper commandlinkbutton treewidget
    tablewidget listwidget wizard filedialog fscompleter colordialog fontdialog
    progressdialog inputdialog errormessage whatsthis scroller style_windowsvista
  )
  local features=(-DINPUT_opengl=no) feature
  for feature in "${off[@]}"; do features+=("-DFEATURE_$feature=OFF"); done
  # Qt's bundled copies: Debian has no MinGW builds of these libraries.
  for feature in zlib png pcre2 doubleconversion; do
    features+=("-DFEATURE_system_$feature=OFF")
  done
  cmake -S "$QT_SRC" -B "$WORK/qt-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$STAGED/share/mingw-w64-deps.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    "${features[@]}"
  cmake --build "$WORK/qt-build" -j "$JOBS"
  DESTDIR="$STAGE" cmake --install "$WORK/qt-build"
  rm -rf "$WORK/qt-build"
  # Generated files that name the toolchain by its staged path get its final one.
  { grep -rlIF "$STAGE" "$STAGED" || (($? == 1)); } | while read -r f; do sed -i "s|$STAGE||g" "$f"; done
}

# The licence texts of everything that ships: the libraries, Qt's bundled third-party code,
# and the MinGW runtime (GCC's runtime libraries and winpthreads).
collect_licenses() {
  local dest=$STAGED/licenses
  mkdir -p "$dest/qtbase" "$dest/gmp" "$dest/mpfr" "$dest/mingw-w64"
  cp "$QT_SRC"/LICENSES/* "$dest/qtbase/" 2>/dev/null || cp "$QT_SRC"/LICENSE.* "$dest/qtbase/"
  cp "$GMP_SRC"/COPYING* "$GMP_SRC/README" "$dest/gmp/"
  cp "$MPFR_SRC"/COPYING* "$dest/mpfr/"
  python3 - "$QT_SRC" "$dest/qtbase/3rdparty" <<'EOF'
import json, pathlib, shutil, sys
src, dest = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
for attribution in (src / "src" / "3rdparty").rglob("qt_attribution.json"):
    entries = json.loads(attribution.read_text(), strict=False)
    for entry in entries if isinstance(entries, list) else [entries]:
        for name in entry.get("LicenseFile", "").split(","):
            path = attribution.parent / name.strip()
            if name.strip() and path.is_file():
                target = dest / entry["Id"] / path.name
                target.parent.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(path, target)
EOF
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dest/mingw-w64/gcc-runtime.txt"
  cp /usr/share/doc/mingw-w64-common/copyright "$dest/mingw-w64/mingw-w64.txt"
}

# The licence texts first: nothing that can fail comes after the long builds.
collect_licenses
run_logged gmp build_gmp
run_logged mpfr build_mpfr
run_logged qt build_qt
find "$STAGED" -name '*.la' -delete
# What the program loads; a build that made less is not kept.
for file in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll \
            bin/libgmp-10.dll bin/libmpfr-6.dll; do
  [[ -f $STAGED/$file ]] || die "the build made no $file"
done

{
  echo "qt6-base $QT_VERSION"
  echo "gmp $GMP_VERSION"
  echo "mpfr4 $MPFR_VERSION"
  echo "g++-mingw-w64-x86-64-posix $MINGW_VERSION"
  cat "$WORK/times.txt"
} >"$STAGED/versions.txt"
# The rename makes the prefix appear whole; a concurrent build that finished first wins.
mv -T "$STAGED" "$PREFIX" 2>/dev/null || [[ -f $PREFIX/versions.txt ]] ||
  die "could not move the finished build to $PREFIX"
log "installed in $PREFIX"
echo "$PREFIX"
