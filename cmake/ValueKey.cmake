# The value key text becomes the AES key and a C++ string literal: a key that fits neither stops
# the configuration here rather than the game at start-up.
function(frosting_check_value_key key)
  string(LENGTH "${key}" bytes)
  if(NOT bytes MATCHES "^(16|24|32)$")
    message(FATAL_ERROR "FROSTING_VALUE_KEY is ${bytes} bytes long; it must be 16, 24 or 32 bytes "
                        "(AES-128, AES-192 or AES-256)")
  endif()
  string(FIND "${key}" "\"" quote)
  string(FIND "${key}" "\\" backslash)
  if(NOT quote EQUAL -1 OR NOT backslash EQUAL -1)
    message(FATAL_ERROR "FROSTING_VALUE_KEY must not hold \" or \\: it is written into the source "
                        "as a string literal")
  endif()
endfunction()
