#!/usr/bin/env bash
# Screenshot of Ambrel's activated property page, for a person to look at:
# runs page_screenshot.exe under wine with its X11 driver on a private Xvfb
# display and saves the page's 863 x 110 pixels as a PNG.
# Usage: page_screenshot.sh PAGE_SCREENSHOT_EXE OUTPUT_PNG WINE_PREFIX WINE_RUN [OPTION]
# (WINE_RUN [OPTION]: the build's runner, scripts/wine-run or scripts/wine-run --win32)
# Exit code 77 (skipped) when Xvfb or ImageMagick's import is missing.
set -euo pipefail
exe=$1 out=$2 prefix=$(realpath -m "$3")
wine_run=("${@:4}")
# A prefix of its own that draws on X (the test prefixes use the null driver).
export WINEPREFIX=$prefix
command -v Xvfb >/dev/null && command -v import >/dev/null || { echo "Xvfb or import missing: skipped"; exit 77; }

work=$(mktemp -d)
# Xvfb picks a free display itself and names it on fd 3 once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  "${wine_run[@]}" --stop
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
display=:$(head -n 1 "$work/display")

"${wine_run[@]}" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d x11 /f >/dev/null 2>&1
"${wine_run[@]}" --stop
sleep 1

# The prefix's services (the desktop among them) start with the next wine
# program and must see the display too.
export CORVANE_WINE_DISPLAY=$display DISPLAY=$display
"${wine_run[@]}" "$exe" 'Z:'"${work//\//\\}"'\ready.txt' &
page=$!
for _ in $(seq 1 300); do
  [ -s "$work/ready.txt" ] && break
  kill -0 "$page" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/ready.txt" ] || { echo "the page did not come up"; exit 1; }
read -r x y < "$work/ready.txt"
import -display "$display" -window root -crop "863x110+$x+$y" +repage "$out"
wait "$page"
echo "screenshot: $out"
