# Run with cmake -P: copies the assets from SOURCE to TARGET for the browser, without the notes
# kept beside them and without the sounds, which the page fetches on its own once the menu is up.
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE TARGET)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web_assets.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${TARGET}")
file(COPY "${SOURCE}/" DESTINATION "${TARGET}" PATTERN "README.md" EXCLUDE
     PATTERN "audio" EXCLUDE)
