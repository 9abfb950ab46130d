#!/bin/sh
# Installs Corvane's plug-ins from this folder into the folders Linux hosts
# search. Each installed format carries its version (Pellion Corvane.so.version
# beside the VST 2 module, VERSION in Corvane.lv2 and in
# Corvane.vst3/Contents/Resources); a newer version already installed is kept
# unless --force is given.
set -eu

usage() {
  cat <<'TEXT'
usage: ./install.sh [--user | --system] [--prefix DIR] [--force]
  --user        ~/.vst (VST 2), ~/.lv2, ~/.vst3 (the default)
  --system      /usr/local/lib/vst, /usr/local/lib/lv2, /usr/local/lib/vst3 (as root)
  --prefix DIR  DIR/lib/vst, DIR/lib/lv2, DIR/lib/vst3
  --force       also replace a newer installed version
TEXT
}

here=$(cd "$(dirname "$0")" && pwd)
scope=user
prefix=
force=0
while [ $# -gt 0 ]; do
  case $1 in
    --user) scope=user ;;
    --system) scope=system ;;
    --prefix)
      [ $# -ge 2 ] && [ -n "$2" ] || { usage >&2; exit 2; }
      prefix=$2
      shift ;;
    --prefix=?*) prefix=${1#--prefix=} ;;
    --force) force=1 ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
  shift
done

if [ -n "$prefix" ]; then
  vst=$prefix/lib/vst lv2=$prefix/lib/lv2 vst3=$prefix/lib/vst3
elif [ $scope = system ]; then
  vst=/usr/local/lib/vst lv2=/usr/local/lib/lv2 vst3=/usr/local/lib/vst3
else
  [ -n "${HOME:-}" ] || { echo "install.sh: HOME is not set (use --prefix DIR)" >&2; exit 1; }
  vst=$HOME/.vst lv2=$HOME/.lv2 vst3=$HOME/.vst3
fi

# The first line of a version file, or nothing when there is none.
version_in() {
  if [ -f "$1" ]; then head -n 1 "$1"; fi
}
# True when version $1 is later than version $2 (1.10 after 1.9).
later() {
  [ "$1" != "$2" ] && [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n 1)" = "$1" ]
}

# First every format is checked, so that nothing is written when one of them
# cannot be.
refused=0
check() {  # folder, version file
  ours=$(version_in "$here/$2")
  theirs=$(version_in "$1/$2")
  if [ -n "$theirs" ] && later "$theirs" "$ours" && [ $force -eq 0 ]; then
    echo "install.sh: $1/$2 says version $theirs, newer than this package's $ours: nothing installed (--force replaces it)" >&2
    refused=1
  elif ! mkdir -p "$1" 2>/dev/null || [ ! -w "$1" ]; then
    echo "install.sh: cannot write to $1 (--system needs root: sudo ./install.sh --system)" >&2
    refused=1
  fi
}
check "$vst" "Pellion Corvane.so.version"
check "$lv2" Corvane.lv2/VERSION
check "$vst3" Corvane.vst3/Contents/Resources/VERSION
[ $refused -eq 0 ] || exit 1

# Each item is copied beside its destination first, then put in place.
install_format() {  # label, folder, version file, items...
  label=$1 folder=$2 version_file=$3
  shift 3
  ours=$(version_in "$here/$version_file")
  theirs=$(version_in "$folder/$version_file")
  if [ -n "$theirs" ]; then
    replaced=", replacing version $theirs"
  elif [ -e "$folder/$1" ]; then
    replaced=", replacing a copy of unknown version"
  else
    replaced=
  fi
  for item in "$@"; do
    rm -rf "$folder/.installing-$item"
    cp -R "$here/$item" "$folder/.installing-$item"
    rm -rf "$folder/$item"
    mv "$folder/.installing-$item" "$folder/$item"
  done
  echo "$label: wrote $folder/$1 (version $ours$replaced)"
}
install_format "VST 2" "$vst" "Pellion Corvane.so.version" "Pellion Corvane.so" "Pellion Corvane.so.version"
install_format "LV2" "$lv2" Corvane.lv2/VERSION Corvane.lv2
install_format "VST 3" "$vst3" Corvane.vst3/Contents/Resources/VERSION Corvane.vst3
