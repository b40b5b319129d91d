#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there (files, the menu entry, the
# AppStream metadata, the manual page, the translations), then builds the Debian package with CPack
# and checks its contents and control fields. Prints every problem found and fails if there was any.
# Usage: check_package.sh <build folder>
set -uo pipefail
build=$1
src=$(cd "$(dirname "$0")/../.." && pwd)
# The languages of po/LINGUAS, as msgfmt reads it.
linguas=$(sed 's/#.*//' "$src/po/LINGUAS" | tr -s ' \t' '\n\n' | sed '/^$/d')
id=org.example.Duomark
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
problems=0
problem() { echo "PROBLEM: $*" >&2; problems=$((problems + 1)); }
# Runs a checker that must succeed and say nothing (validators report warnings with status 0).
quiet_ok() {
  local what=$1 out
  shift
  if ! out=$("$@" 2>&1) || [ -n "$out" ]; then problem "$what: $out"; fi
}

usr=$tmp/root/usr
if ! out=$(cmake --install "$build" --prefix "$usr" --strip 2>&1); then
  echo "$out" >&2
  echo "PROBLEM: cmake --install failed" >&2
  exit 1
fi

# The files, where the desktop and the package tools look for them.
icons=$usr/share/icons/hicolor
expected=(bin/duomark share/applications/$id.desktop share/metainfo/$id.metainfo.xml
          share/man/man6/duomark.6.gz share/icons/hicolor/scalable/apps/$id.svg)
for size in 16 22 24 32 48 64 128 256; do
  expected+=(share/icons/hicolor/${size}x${size}/apps/$id.png)
  png=$icons/${size}x${size}/apps/$id.png
  [ -f "$png" ] && ! file -b "$png" | grep -q "^PNG image data, $size x $size," &&
    problem "$png is not a $size x $size PNG: $(file -b "$png")"
done
for lang in $linguas; do
  expected+=(share/locale/$lang/LC_MESSAGES/duomark.mo)
done
for f in "${expected[@]}"; do
  [ -f "$usr/$f" ] || problem "not installed: $f"
done
actual=$(cd "$usr" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$wanted" ] || problem "installed files differ from the expected ones: $(diff <(echo "$wanted") <(echo "$actual") | grep '^[<>]' | tr '\n' ' ')"

file -b "$usr/bin/duomark" | grep -q 'ELF .* executable.*, stripped' ||
  problem "bin/duomark is not a stripped executable: $(file -b "$usr/bin/duomark")"
file -b "$icons/scalable/apps/$id.svg" | grep -q 'SVG' || problem "the scalable icon is not an SVG"

# The menu entry: valid, starting the installed program, with an icon that the theme holds.
desktop=$usr/share/applications/$id.desktop
quiet_ok "desktop-file-validate" desktop-file-validate "$desktop"
exec_cmd=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_cmd" = duomark ] || problem "the menu entry starts '$exec_cmd', not duomark"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || problem "the menu entry's icon is not $id"
grep -qx 'Categories=Game;BoardGame;' "$desktop" || problem "the menu entry is not in Game;BoardGame;"

# The AppStream metadata: no error, warning or remark, and the menu entry it names is installed.
out=$(appstreamcli validate --no-net --strict --no-color "$usr/share/metainfo/$id.metainfo.xml" 2>&1) ||
  problem "appstreamcli validate: $out"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$usr/share/metainfo/$id.metainfo.xml" ||
  problem "the metadata does not launch $id.desktop"
grep -q '<screenshot type="default">' "$usr/share/metainfo/$id.metainfo.xml" || problem "the metadata has no screenshot"

# The translations: each catalog is installed where the program looks for it and translates the menu
# entry's generic name, and the menu entry and the metadata speak each language.
# LANGUAGE picks the language; any locale but C lets gettext honour it.
for lang in $linguas; do
  said=$(LC_ALL=C.UTF-8 LANGUAGE=$lang TEXTDOMAINDIR=$usr/share/locale gettext -d duomark "Chess Clock")
  [ -n "$said" ] && [ "$said" != "Chess Clock" ] || problem "the installed $lang catalog does not translate 'Chess Clock'"
  for key in GenericName Comment Keywords; do
    grep -q "^$key\[$lang\]=" "$desktop" || problem "the menu entry has no $key[$lang]"
  done
  grep -q "<summary xml:lang=\"$lang\">" "$usr/share/metainfo/$id.metainfo.xml" ||
    problem "the metadata has no $lang summary"
done

# The manual page: well-formed gzip and roff without a single warning.
gzip -t "$usr/share/man/man6/duomark.6.gz" 2>/dev/null || problem "the manual page is not a valid gzip file"
quiet_ok "groff on the manual page" sh -c "zcat '$usr/share/man/man6/duomark.6.gz' | groff -man -Tutf8 -ww -z"

# The Debian package, made by CPack from the tree installed above. The package is made from the
# build as it stands: a plain `cpack` would build the whole project first, which a test must not do.
if ! out=$(cpack --config "$build/CPackConfig.cmake" -B "$tmp/package" \
             -D CPACK_INSTALL_CMAKE_PROJECTS= -D "CPACK_INSTALLED_DIRECTORIES=$usr;/usr" 2>&1); then
  echo "$out" >&2
  echo "PROBLEM: cpack failed" >&2
  exit 1
fi
debs=("$tmp"/package/duomark_*_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  problem "cpack made no single duomark_<version>_<arch>.deb: $(ls "$tmp/package")"
else
  deb=${debs[0]}
  listing=$(dpkg-deb -c "$deb") || problem "dpkg-deb cannot list $deb"
  in_deb=$(echo "$listing" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
  [ "$in_deb" = "$wanted" ] || problem "the package's files differ from the expected ones: $(diff <(echo "$wanted") <(echo "$in_deb") | grep '^[<>]' | tr '\n' ' ')"
  echo "$listing" | grep -q '^-rwxr-xr-x root/root .* \./usr/bin/duomark$' || problem "usr/bin/duomark is not an executable owned by root"

  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = duomark ] || problem "Package is '$(field Package)'"
  [ "$(field Section)" = games ] || problem "Section is '$(field Section)'"
  [ "$(field Maintainer)" = "The Duomark Project <duomark@example.org>" ] || problem "Maintainer is '$(field Maintainer)'"
  [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || problem "Architecture is '$(field Architecture)'"
  # Found by dpkg-shlibdeps from what the binary links: the toolkit's GUI library and the C library.
  depends=$(field Depends)
  for lib in 'libwxgtk3\.2-[^ ,]+' 'libwxbase3\.2-[^ ,]+' 'libc6' 'libstdc\+\+6'; do
    [[ ", $depends," =~ ,\ $lib[\ ,] ]] || problem "Depends lacks ${lib//\\/}: '$depends'"
  done
fi

echo "installed files:"; echo "$actual" | sed 's/^/  /'
[ -n "${deb:-}" ] && { echo "package $(basename "$deb"), Depends: $depends"; }
if [ "$problems" -ne 0 ]; then
  echo "$problems problem(s)" >&2
  exit 1
fi
echo "all checks passed"
