#!/bin/sh
# Checks the libraries every front end builds: no writable global and no call of the file system.
# Usage: portable_libraries.sh OBJDUMP NM LIBRARY...
# A writable global is what writable_globals.sh lists.
set -u
objdump=$1
nm=$2
shift 2
here=$(dirname "$0")
FILE_CALLS='fopen|fopen64|freopen|fclose|fread|fwrite|fputs|fputc|fprintf|printf|puts|putchar'
FILE_CALLS="$FILE_CALLS|fflush|open|open64|openat|close|read|write|stat|stat64|lstat|fstat|unlink"
FILE_CALLS="$FILE_CALLS|remove|rename|mkdir|rmdir|opendir|readdir|getenv|system|popen|dlopen"
status=0
writable=$(sh "$here/writable_globals.sh" "$objdump" "$@") || {
    echo "$writable"
    status=1
}
for library in "$@"; do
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
