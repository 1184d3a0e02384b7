# cmake -DCHECK=<tst_layers> -DROOT=<tree> -DEXPECTED=<file> -P expectfindings.cmake
# Runs the layer check on a planted tree: it must fail, and report exactly the expected lines.
execute_process(COMMAND ${CHECK} ${ROOT}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
file(READ ${EXPECTED} expected)
if(NOT result EQUAL 1)
    message(FATAL_ERROR "the check ended with ${result}, not 1, on ${ROOT}:\n${output}")
endif()
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "the check reported:\n${output}\nexpected:\n${expected}")
endif()
message(STATUS "the check refuses the planted includes:\n${output}")
