# Copies the start of IN to OUT: a datafile cut off inside its objects. KEEP is the number of
# bytes kept; without it, half of IN.
# Run as: cmake -DIN=<file> -DOUT=<file> [-DKEEP=<bytes>] -P truncate_file.cmake
if(NOT DEFINED KEEP)
  file(SIZE ${IN} size)
  math(EXPR KEEP "${size} / 2")
endif()
execute_process(COMMAND head -c ${KEEP} ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot cut ${IN}: ${result}")
endif()
