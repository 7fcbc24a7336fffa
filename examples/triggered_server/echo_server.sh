#!/bin/sh
# The triggered server of triggered_server.xml. "kqm trigger-monitor" starts it with one argument,
# the MQTMC2 of the trigger message (732 characters): QName is in characters 9-56 and QMgrName in
# 685-732. It answers the requests waiting on that queue with "kqm respond" and ends when the queue
# is empty, so that the next first message triggers it again.
tmc=$1
qname=$(printf '%s' "$tmc" | cut -c9-56 | sed 's/ *$//')
qmgr=$(printf '%s' "$tmc" | cut -c685-732 | sed 's/ *$//')
while [ "$(kqm depth "$qmgr" "$qname")" -gt 0 ]; do
  kqm respond "$qmgr" "$qname" --count 1 || exit 1
done
