# The outside libraries (SDL and its companions, SQLite, FFmpeg, libcurl) are included only
# by the platform's backend folders: anywhere else in platform/, and anywhere at all in
# game/, app/ and samples/, such an include is a leak through the wall.
#
#   cmake -DROOT=<tree> -P backend_wall.cmake          fails, listing each leak
#   cmake -DROOT=<tree> -DEXPECT="a;b" -P backend_wall.cmake
#                                                      fails unless the leaks are exactly a, b

set(library_include "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|sqlite3|libav|libsw|curl/)")

set(leaks "")
foreach(layer platform game app samples)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.hpp ${ROOT}/${layer}/*.cpp
       ${ROOT}/${layer}/*.cc ${ROOT}/${layer}/*.c)
  foreach(file ${files})
    if(layer STREQUAL "platform" AND file MATCHES "/backend/")
      continue()
    endif()
    file(STRINGS ${ROOT}/${file} lines REGEX "${library_include}")
    if(lines)
      list(APPEND leaks ${file})
    endif()
  endforeach()
endforeach()

if(DEFINED EXPECT)
  list(SORT leaks)
  list(SORT EXPECT)
  if(NOT leaks STREQUAL EXPECT)
    message(FATAL_ERROR "backend wall: found leaks '${leaks}', expected '${EXPECT}'")
  endif()
elseif(leaks)
  list(JOIN leaks "\n  " listed)
  message(FATAL_ERROR "backend wall: outside a platform backend folder these include an outside "
                      "library's header:\n  ${listed}")
endif()
