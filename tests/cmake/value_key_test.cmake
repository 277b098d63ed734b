# Runs the configure-time value key check on good and refused keys, each in its own cmake process
# as a configuration would. Usage: cmake -P value_key_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ValueKey.cmake)

if(DEFINED KEY)
  frosting_check_value_key("${KEY}")
  return()
endif()

# An empty `message` means the key must be accepted.
function(expect key message)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DKEY=${key}" -P "${CMAKE_CURRENT_LIST_FILE}"
                  RESULT_VARIABLE result ERROR_VARIABLE output)
  string(REPLACE "\n" " " output "${output}")
  string(REGEX REPLACE " +" " " output "${output}")
  if(message STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "key [${key}] was refused: ${output}")
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "key [${key}] was accepted")
  else()
    string(FIND "${output}" "${message}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "key [${key}] was refused without \"${message}\": ${output}")
    endif()
  endif()
endfunction()

expect("0123456789abcdef" "")
expect("0123456789abcdef01234567" "")
expect("0123456789abcdef0123456789abcdef" "")
expect("0123456789abcde" "is 15 bytes long; it must be 16, 24 or 32 bytes")
expect("0123456789abcdef0123456789abcdef0" "is 33 bytes long; it must be 16, 24 or 32 bytes")
expect("" "is 0 bytes long")
expect("0123456789abcde\"" "must not hold \" or \\")
expect("0123456789abcde\\" "must not hold \" or \\")
