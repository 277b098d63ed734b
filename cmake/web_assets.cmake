# Run with cmake -P: copies the assets from SOURCE to TARGET for the browser, the songs made into
# Ogg Vorbis (a tenth of the WAV's size) and the audio list pointed at them. A song that cannot
# be encoded fails the build rather than shipping silence.
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE TARGET OGGENC)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web_assets.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${TARGET}")
file(COPY "${SOURCE}/" DESTINATION "${TARGET}" PATTERN "README.md" EXCLUDE PATTERN "music/*.wav" EXCLUDE)

file(GLOB songs "${SOURCE}/audio/music/*.wav")
foreach(song ${songs})
  get_filename_component(name "${song}" NAME_WE)
  execute_process(COMMAND "${OGGENC}" --quiet --quality 3 -o "${TARGET}/audio/music/${name}.ogg" "${song}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "oggenc could not encode ${song}")
  endif()
endforeach()

file(READ "${SOURCE}/data/audio.json" list)
string(REGEX REPLACE "\"music/([^\"]*)\\.wav\"" "\"music/\\1.ogg\"" list "${list}")
file(WRITE "${TARGET}/data/audio.json" "${list}")
