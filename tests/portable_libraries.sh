#!/bin/sh
# Checks the libraries every front end builds: no writable global and no call of the file system.
# Usage: portable_libraries.sh OBJDUMP NM LIBRARY...
# A writable global is an object in a .data or .bss section of any kind. The one kind let
# through is DW.ref.*: the references to the exception personality and to caught types that the
# compiler makes for every try block in position-independent code, no state of the program's.
set -u
objdump=$1
nm=$2
shift 2
FILE_CALLS='fopen|fopen64|freopen|fclose|fread|fwrite|fputs|fputc|fprintf|printf|puts|putchar'
FILE_CALLS="$FILE_CALLS|fflush|open|open64|openat|close|read|write|stat|stat64|lstat|fstat|unlink"
FILE_CALLS="$FILE_CALLS|remove|rename|mkdir|rmdir|opendir|readdir|getenv|system|popen|dlopen"
status=0
for library in "$@"; do
    writable=$("$objdump" -t "$library" |
        awk '$3 == "O" || $2 == "O" {
                 section = ($3 == "O") ? $4 : $3; name = $NF
                 if (section ~ /^\.(data|bss|tdata|tbss)/ && name !~ /^DW\.ref\./) print name
             }')
    if [ -n "$writable" ]; then
        echo "$library holds writable globals:"
        echo "$writable" | sed 's/^/  /'
        status=1
    fi
    calls=$("$nm" -u "$library" | awk '{print $NF}' | sed 's/@.*//' | grep -x -E "$FILE_CALLS" |
        sort -u)
    if [ -n "$calls" ]; then
        echo "$library calls the system's files:"
        echo "$calls" | sed 's/^/  /'
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "no writable global and no file call in $#" "libraries"
exit "$status"
