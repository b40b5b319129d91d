# Fails when a source file includes a header from a folder its layer may not use. The layers stand
# as a diamond: engine at the bottom; settings, broadcast (the board's messages) and display side
# by side on it, none using another; app on top of them all. data (the built-in icon) is for app alone. Each layer's allowed
# edges are listed below; a file may always include from its own folder.
# Run as: cmake -DROOT=<source folder> -P check_layers.cmake
set(layers engine settings broadcast display app)
set(uses_engine "")
set(uses_settings engine)
set(uses_broadcast engine)
set(uses_display engine)
set(uses_app engine settings broadcast display data)
set(violations "")
foreach(layer IN LISTS layers)
  file(GLOB files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" used "${line}")
      list(FIND uses_${layer} ${used} allowed)
      if(NOT used STREQUAL layer AND allowed EQUAL -1)
        file(RELATIVE_PATH name ${ROOT} ${file})
        string(APPEND violations "  ${name}: ${line} (${layer} may not use ${used})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "includes across the layers' allowed edges:\n${violations}")
endif()
