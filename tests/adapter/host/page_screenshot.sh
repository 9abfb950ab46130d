#!/usr/bin/env bash
# Screenshot of Ambrel's activated property page, for a person to look at:
# runs page_screenshot.exe under wine64 with its X11 driver on a private Xvfb
# display and saves the page's 863 x 110 pixels as a PNG.
# Usage: page_screenshot.sh PAGE_SCREENSHOT_EXE OUTPUT_PNG WINE_PREFIX
# Exit code 77 (skipped) when Xvfb or ImageMagick's import is missing.
set -euo pipefail
exe=$1 out=$2 prefix=$(realpath -m "$3")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
command -v Xvfb >/dev/null && command -v import >/dev/null || { echo "Xvfb or import missing: skipped"; exit 77; }

display=""
for n in $(seq 90 120); do
  [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
done
[ -n "$display" ] || { echo "no free display"; exit 77; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
cleanup() {
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A prefix of its own that draws on X (the test prefixes use the null driver).
export WINEPREFIX=$prefix
"$root/scripts/wine-run" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d x11 /f >/dev/null 2>&1
/usr/lib/wine/wineserver -k 2>/dev/null || true
sleep 1

# The prefix's services (the desktop among them) start with the next wine
# program and must see the display too.
export CORVANE_WINE_DISPLAY=$display DISPLAY=$display
"$root/scripts/wine-run" "$exe" 'Z:'"${work//\//\\}"'\ready.txt' &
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
