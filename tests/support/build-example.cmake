# Configures and builds one example against the installed engine, as a game
# programmer would, with warnings as errors.
#   cmake -DSOURCE=dir -DBINARY=dir -DPREFIX=dir [-DBUILD_TYPE=type] -P build-example.cmake
foreach(variable SOURCE BINARY PREFIX)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "build-example: ${variable} is not set")
  endif()
endforeach()
if(NOT DEFINED BUILD_TYPE)
  set(BUILD_TYPE Debug)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY}
          -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
          "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Wpedantic -Wshadow -Werror"
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "build-example: configuring ${SOURCE} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "build-example: building ${SOURCE} failed")
endif()
