# Compiles one probe afresh: its object is removed first, so the compiler's verdict is never
# an earlier build's. Called as cmake -DOBJECT=... -DBUILD=... -DTARGET=... -P run_probe.cmake.
file(REMOVE ${OBJECT})
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET}
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE result)
message("${out}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the probe did not compile")
endif()
