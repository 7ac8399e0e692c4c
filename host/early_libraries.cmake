# The dynamic loader resolves each symbol a library uses by walking the list of loaded libraries
# from its start. WebKit brings some 180 libraries, and a few that land deep in that list resolve
# tens of thousands of their own symbols this way (a speech voice's data tables, the TLS and image
# libraries): a third of the program's time from exec to main. Naming them among the program's
# own libraries moves them near the start of the list. Only libraries that the given ones load
# anyway are named, so the program loads nothing more than before.
function(tessera_early_libraries out)
  set(candidates
      libflite_cmu_time_awb.so.1 libcrypto.so.3 libyuv.so.0 libgnutls.so.30 libasound.so.2
      libnettle.so.8 libunistring.so.2 libLerc.so.4 libsqlite3.so.0 libflite.so.1
      libhogweed.so.6 libldap-2.5.so.0)
  set(named "")
  execute_process(COMMAND ldd ${ARGN} OUTPUT_VARIABLE loaded ERROR_QUIET RESULT_VARIABLE status)
  if(status EQUAL 0)
    foreach(soname IN LISTS candidates)
      string(FIND "${loaded}" "\t${soname} => /" at)
      if(NOT at EQUAL -1)
        list(APPEND named "-l:${soname}")
      endif()
    endforeach()
  endif()
  set(${out} ${named} PARENT_SCOPE)
endfunction()
