#!/usr/bin/env bash
# Fails when a message in examctl's sources has no Russian translation in
# ru.po (run update.sh, translate, rebuild).
set -euo pipefail
cd "$(dirname "$0")"
template=$(mktemp --suffix=.pot)
trap 'rm -f "$template"' EXIT
xgettext --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=TrLater --keyword=TrN:1,2 --keyword=TrNLater:1,2 \
  --package-name=examctl -o "$template" ../*.cpp ../*/*.cpp
msgcmp ru.po "$template"
msgfmt --check -o /dev/null ru.po
echo "every message of examctl has its Russian translation"
