# Fails the build when libWidgets.so needs a shared object other than Qt's
# and the system's C and C++ runtimes: the library must not reach into the
# program or its libraries.
execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}" OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read the dynamic section of ${LIBRARY}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
foreach(entry IN LISTS needed)
  string(REGEX REPLACE "NEEDED +" "" name "${entry}")
  string(STRIP "${name}" name)
  if(NOT name MATCHES "^(libQt6(Widgets|Gui|Core)\\.so|libstdc\\+\\+\\.so|libm\\.so|libgcc_s\\.so|libc\\.so|ld-linux)")
    message(FATAL_ERROR "libWidgets.so must link only Qt Widgets, but it needs ${name}")
  endif()
endforeach()
