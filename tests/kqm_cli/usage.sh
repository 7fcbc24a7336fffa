# Usage errors exit 2 with a message and the usage line; --help works on every verb.
. "$KQM_CLI_LIB"

run
check "no verb: status" 2 "$status"
check_contains "no verb: overview" "usage: kqm VERB ARGS" "$err"

run frobnicate
check "unknown verb: status" 2 "$status"
check_contains "unknown verb: message" "kqm: unknown verb 'frobnicate'" "$err"

run --help
check "overview help: status" 0 "$status"
check_contains "overview help lists respond" "respond NAME IN [OUT] [--count N]" "$out"

for verb in create delete list mqsc put get depth cmdserver respond trigger-monitor; do
  run "$verb" --help
  check "$verb --help: status" 0 "$status"
  check_contains "$verb --help: usage" "usage: kqm $verb" "$out"
done

# verb arguments | the first line of standard error (the second is the verb's usage line)
while IFS='|' read -r args expected; do
  # shellcheck disable=SC2086
  run $args
  check "kqm $args: status" 2 "$status"
  check "kqm $args: message" "$expected" "$(printf '%s\n' "$err" | head -n 1)"
  check_contains "kqm $args: usage line" "usage: kqm ${args%% *}" "$err"
done <<'CASES'
create|kqm create: missing arguments
create A B|kqm create: unexpected argument 'B'
create QM --ccsid|kqm create: option --ccsid needs a value
create QM --ccsid abc|kqm create: --ccsid needs an integer from 1 to 65535, not 'abc'
create QM --default=yes|kqm create: option --default takes no value
list extra|kqm list: unexpected argument 'extra'
get QM|kqm get: missing arguments
get QM Q --wait -2|kqm get: --wait needs an integer from -1 to 999999999, not '-2'
get QM Q --wait 1 --wait 2|kqm get: option --wait is given twice
put QM Q text --reason 5|kqm put: --reason needs --dead-letter
respond QM IN --count 0|kqm respond: --count needs an integer from 1 to 999999999, not '0'
trigger-monitor QM|kqm trigger-monitor: missing arguments
trigger-monitor QM INITQ extra|kqm trigger-monitor: unexpected argument 'extra'
depth QM Q --browse|kqm depth: unknown option --browse
CASES
finish
