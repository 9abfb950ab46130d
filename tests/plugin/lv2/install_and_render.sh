#!/usr/bin/env bash
# Installs the build into a fresh prefix and renders a file through the
# installed bundle with lv2apply, as the README shows a user.
# Usage: install_and_render.sh <build folder> <corvane-render> <work folder>
set -euo pipefail
build=$1 render=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
test -f "$work/prefix/lib/lv2/Corvane.lv2/manifest.ttl"
"$render" -o "$work/in.wav" --tail 0 >/dev/null
LV2_PATH="$work/prefix/lib/lv2" lv2apply -i "$work/in.wav" -o "$work/out.wav" \
  -c clock_mode 1 -c denominator 8 -c feedback 0.6 http://www.pellion.example/plugins/corvane
# Same length and format as the input, and not a copy of it.
test "$(stat -c %s "$work/out.wav")" -eq "$(stat -c %s "$work/in.wav")"
! cmp -s "$work/in.wav" "$work/out.wav"
echo "rendered through $work/prefix/lib/lv2/Corvane.lv2"
