#!/usr/bin/env bash
# Brings ru.po up to date with the messages in examctl's sources: new ones
# arrive untranslated, changed ones fuzzy. Translate them, then rebuild.
#   src/admin/po/update.sh
set -euo pipefail
cd "$(dirname "$0")"
template=$(mktemp --suffix=.pot)
trap 'rm -f "$template"' EXIT
xgettext --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=TrLater --keyword=TrN:1,2 --keyword=TrNLater:1,2 \
  --package-name=examctl --no-location --no-wrap --sort-output -o "$template" ../*.cpp ../*/*.cpp
if [ -s ru.po ]; then
  msgmerge --quiet --update --backup=none --no-location --no-wrap --sort-output ru.po "$template"
else
  msginit --no-translator --locale=ru_RU.UTF-8 --input="$template" --output-file=ru.po
fi
