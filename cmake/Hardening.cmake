# Optimised builds are hardened the way Debian checks shipped binaries: a stack protector,
# relocations made read-only and bound at start, and the checked forms of the C library's
# buffer functions. Those checks need optimisation and clash with AddressSanitizer, so a
# build with sanitizers (the CI's, the fuzz targets') goes without them.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  add_compile_options($<${optimised}:-fstack-protector-strong>)
  add_link_options($<${optimised}:-Wl,-z,relro,-z,now>)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}" MATCHES "-fsanitize" AND NOT TAVRIX_BUILD_FUZZ)
    add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=2>)
  endif()
endif()
