#!/usr/bin/env bash
# Installs the build into a fresh prefix, as the README shows a user, and runs
# the module and render tests on the installed bundle.
# Usage: install_bundle.sh <build folder> <corvane_vst3_tests> <work folder>
set -euo pipefail
build=$1 tests=$2 work=$3
rm -rf "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
bundle=$work/prefix/lib/vst3/Corvane.vst3
test -f "$bundle/Contents/x86_64-linux/Corvane.so"
cmp "$build/vst3/Corvane.vst3/Contents/Resources/moduleinfo.json" "$bundle/Contents/Resources/moduleinfo.json"
CORVANE_VST3_BUNDLE=$bundle "$tests" --gtest_filter='Vst3Module.*:Vst3VersusVst2.EveryFactoryProgram*' >/dev/null
echo "the installed $bundle loads and renders"
