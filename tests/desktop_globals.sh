#!/bin/sh
# Checks the desktop's libraries: no writable global but the record that the graphics library's
# input callbacks fill, which take no argument to reach it by (input_record, app/input_record.cpp).
# Usage: desktop_globals.sh OBJDUMP LIBRARY...
# A writable global is an object in a .data, .bss or thread-local section; .data.rel.ro holds
# constants that hold addresses, which only the loader writes before the program runs, and DW.ref.*
# are the compiler's references for its exception handling, as the portable libraries' check says.
set -u
objdump=$1
shift
status=0
for library in "$@"; do
    writable=$("$objdump" -t -C "$library" |
        awk '/^[^ ]+\.o:/ { member = $1; sub(/:$/, "", member); next }
             $3 == "O" || $2 == "O" {
                 section = ($3 == "O") ? $4 : $3; name = $NF
                 if (section !~ /^\.(data|bss|tdata|tbss)/ || section ~ /^\.data\.rel\.ro/) next
                 if (name ~ /^DW\.ref\./) next
                 if (member == "input_record.cpp.o" && name == "input_record") next
                 print member ": " name
             }')
    if [ -n "$writable" ]; then
        echo "$library holds writable globals:"
        echo "$writable" | sed 's/^/  /'
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "no writable global but the input record in $#" "libraries"
exit "$status"
