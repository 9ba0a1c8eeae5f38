#!/bin/sh
printf '%s' 'Password for SCOTT: '
if [ -t 0 ]; then
    trap 'stty echo; exit 130' HUP INT TERM
    stty -echo
fi
IFS= read -r password
if [ -t 0 ]; then
    stty echo
    trap - HUP INT TERM
    echo
fi
'/opt/orvo/kwl' 'SCOTT/'"$password"'@my db'\''s' 'nightly.par' 'nightly.tmp' 'nightly.dmp' '0' '1'
status=$?
if [ -t 0 ]; then
    printf '%s' 'Press Enter to continue . . . '
    read -r reply
fi
exit $status
