#!/bin/sh
# Checks static libraries for writable globals: says which each holds, and exits with 1 if any
# does. Usage: writable_globals.sh OBJDUMP [--allow MEMBER:NAME]... LIBRARY...
# A writable global is an object in a .data, .bss or thread-local section. Let through are
# .data.rel.ro, constants that hold addresses, which only the loader writes before the program
# runs, and DW.ref.*, the references to the exception personality and to caught types that the
# compiler makes for every try block in position-independent code: no state of the program's.
set -u
objdump=$1
shift
allowed=
while [ "${1:-}" = --allow ]; do
    allowed="$allowed $2"
    shift 2
done
status=0
for library in "$@"; do
    writable=$("$objdump" -t -C "$library" |
        awk -v allowed="$allowed" '
            BEGIN { n = split(allowed, list, " "); for (i = 1; i <= n; i++) allow[list[i]] = 1 }
            /^[^ ]+\.o:/ { member = $1; sub(/:$/, "", member); next }
            $3 == "O" || $2 == "O" {
                section = ($3 == "O") ? $4 : $3; name = $NF
                if (section !~ /^\.(data|bss|tdata|tbss)/ || section ~ /^\.data\.rel\.ro/) next
                if (name ~ /^DW\.ref\./ || (member ":" name) in allow) next
                print member ": " name
            }')
    if [ -n "$writable" ]; then
        echo "$library holds writable globals:"
        echo "$writable" | sed 's/^/  /'
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "no writable global in $#" "libraries"
exit "$status"
