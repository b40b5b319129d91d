#!/usr/bin/env bash
# Saves a picture of the settings dialog open on tournament control 2 of 3, taken under a virtual
# X server, then closes the dialog with a real Escape key and reports how it ended ("cancelled").
# Usage: tests/app/dialog_screenshot.sh [build dir] [picture] [locale]
#        (defaults: build, docs/settings-dialog.png in the checkout, and C: English)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
picture=$(realpath -m "${2:-$root/docs/settings-dialog.png}")
locale=${3:-C}
program="$build/tests/app/dialog_screenshot"
[ -x "$program" ] || { echo "build dialog_screenshot first: $program" >&2; exit 1; }

# The dialog's title in that language, as the program finds it in the build's catalogs.
title=$(LANG=$locale LC_ALL= LC_MESSAGES= LANGUAGE= TEXTDOMAINDIR="$build/locale" gettext duomark Settings)

LANG=$locale LC_ALL= LC_MESSAGES= LANGUAGE= xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  exec 3< <("$1")
  read -r -t 30 line <&3
  [ "$line" = ready ] || { echo "the dialog did not come up" >&2; exit 1; }
  wid=$(xdotool search --name "^$3\$" | head -n 1)
  import -window "$wid" "$2"
  xdotool windowfocus --sync "$wid" key Escape
  read -r -t 30 line <&3
  echo "picture: $2; the dialog was $line"
' _ "$program" "$picture" "$title"
