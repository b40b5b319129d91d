#!/usr/bin/env bash
# Checks the translations in po/: every catalog passes `msgfmt --check`, LINGUAS and the catalogs
# name the same languages, every string that the files listed in POTFILES mark is in the committed
# template po/duomark.pot, and no other program source marks a string (it would never reach the
# template). Prints every problem found and fails if there was any.
# Usage: check_translations.sh <source folder> <xgettext option>...
set -uo pipefail
src=$1
shift
xgettext_options=("$@")
po=$src/po
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
problems=0
problem() { echo "PROBLEM: $*" >&2; problems=$((problems + 1)); }

# The languages: LINGUAS as msgfmt reads it, and the catalogs present.
linguas=$(sed 's/#.*//' "$po/LINGUAS" | tr -s ' \t' '\n\n' | sed '/^$/d' | sort)
catalogs=$(cd "$po" && ls -- *.po 2>/dev/null | sed 's/\.po$//' | sort)
[ -n "$catalogs" ] || problem "po/ holds no catalog"
for lang in $linguas; do
  [ -f "$po/$lang.po" ] || problem "po/LINGUAS names $lang, but po/$lang.po is missing"
done
for lang in $catalogs; do
  grep -qx "$lang" <<<"$linguas" || problem "po/$lang.po is not in po/LINGUAS, so it is neither built nor installed"
done

# Each catalog: format strings, plural forms, header, as the build checks them.
for lang in $catalogs; do
  out=$(msgfmt --check -o /dev/null "$po/$lang.po" 2>&1) || problem "msgfmt --check po/$lang.po: $out"
done

# The template made afresh from the sources, compared with the committed one: a marked string that
# the committed template lacks could never be translated. (The committed template may hold more.)
pot=$po/duomark.pot
fresh=$tmp/fresh.pot
if ! out=$(xgettext "${xgettext_options[@]}" --no-wrap --directory="$src" --files-from="$po/POTFILES" \
             --output="$fresh" --force-po 2>&1); then
  problem "xgettext over po/POTFILES failed: $out"
else
  # Messages in only one of the two templates, and of those the ones in the fresh template.
  msgcomm --less-than=2 --no-location --no-wrap "$pot" "$fresh" -o "$tmp/either.pot" &&
    { [ ! -e "$tmp/either.pot" ] ||
      msgcomm --more-than=1 --no-location --no-wrap "$tmp/either.pot" "$fresh" -o "$tmp/missing.pot"; } ||
    problem "msgcomm could not compare po/duomark.pot with the sources"
  [ -s "$tmp/missing.pot" ] &&
    problem "po/duomark.pot lacks strings that the sources mark (make it anew with the target pot, merge it into the catalogs with update-po, translate):
$(grep -v '^msgstr' "$tmp/missing.pot")"
fi

# Program sources outside POTFILES must mark nothing. The tests and benchmarks are not the program.
listed=$(sed 's/#.*//; /^[[:space:]]*$/d' "$po/POTFILES" | sort)
others=()
while IFS= read -r file; do
  rel=${file#"$src"/}
  grep -qxF "$rel" <<<"$listed" || others+=("$rel")
done < <(find "$src" -mindepth 1 \( -name '.*' -o -path "$src/tests" -o -path "$src/bench" \
                                    -o \( -type d -exec test -e '{}/CMakeCache.txt' \; \) \) -prune \
                        -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
if [ ${#others[@]} -gt 0 ]; then
  if ! out=$(xgettext "${xgettext_options[@]}" --directory="$src" --output="$tmp/others.pot" "${others[@]}" 2>&1); then
    problem "xgettext over the sources outside po/POTFILES failed: $out"
  elif [ -s "$tmp/others.pot" ]; then
    problem "sources that mark strings but are not in po/POTFILES: $(sed -n 's/^#: //p' "$tmp/others.pot" | tr ' ' '\n' | sed 's/:[0-9]*$//' | sort -u | tr '\n' ' ')"
  fi
fi

if [ "$problems" -ne 0 ]; then
  echo "$problems problem(s)" >&2
  exit 1
fi
echo "all checks passed: catalogs $(echo $catalogs)"
