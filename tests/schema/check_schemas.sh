#!/usr/bin/env bash
# The schemas against the harness's own readers:
#  1. every XML file under examples/ and tests/ that its reader accepts validates against the schema
#     of its root (scripts, message-set files, MQMD and RFH2 files);
#  2. every case under tests/schema/refused/ is refused by its reader and by the schema, and xmllint
#     names the line given in the case's first-line comment ("Refused at line N").
# Usage: check_schemas.sh GENERATOR SOURCE_ROOT
set -uo pipefail
gen=$1
root=$2
command -v xmllint >/dev/null || { echo "xmllint is missing: run scripts/bootstrap.sh" >&2; exit 1; }

schema_for() {
  case $(grep -o -m1 '<[A-Za-z][A-Za-z0-9]*' "$1" | grep -v '^<?' | head -1) in
    "<MsgSet") echo "$root/schema/korvane-msgset.xsd" ;;
    "<MQMD" | "<MQRFH2") echo "$root/schema/korvane-mqmd-rfh2.xsd" ;;
    *) echo "$root/schema/korvane.xsd" ;;
  esac
}

failures=0
checked=0
while IFS= read -r -d '' file; do
  "$gen" --accepts "$file"
  case $? in
    0) ;;
    1) continue ;;  # refused by its reader: the schema need not accept it
    *) echo "FAIL cannot read $file"; failures=$((failures + 1)); continue ;;
  esac
  checked=$((checked + 1))
  if ! out=$(xmllint --noout --schema "$(schema_for "$file")" "$file" 2>&1); then
    echo "FAIL accepted by the reader, refused by the schema: $file"
    echo "$out" | head -5
    failures=$((failures + 1))
  fi
done < <(find "$root/examples" "$root/tests" -name '*.xml' -not -path "$root/tests/schema/refused/*" -print0 | sort -z)
[ "$checked" -gt 0 ] || { echo "FAIL no accepted files found under $root"; exit 1; }

for file in "$root"/tests/schema/refused/*.xml; do
  name=${file#"$root"/}
  if "$gen" --accepts "$file"; then
    echo "FAIL the reader accepts $name"
    failures=$((failures + 1))
  fi
  line=$(sed -n '1s/.*Refused at line \([0-9]*\).*/\1/p' "$file")
  if out=$(xmllint --noout --schema "$(schema_for "$file")" "$file" 2>&1); then
    echo "FAIL the schema accepts $name"
    failures=$((failures + 1))
  elif ! grep -q "^$file:$line: .*Schemas validity error" <<<"$out"; then
    echo "FAIL the schema refuses $name, but not at line $line:"
    echo "$out" | head -3
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] && echo "schemas agree with the readers"
exit $((failures > 0))
