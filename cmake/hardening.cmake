# Hardened executables, as Debian builds its packages (dpkg-buildflags with
# hardening=+all): position-independent, a stack protector and stack-clash
# probes, glibc's checked string and memory functions (_FORTIFY_SOURCE=2,
# which needs an optimised build), read-only relocations bound at start-up
# (RELRO and BIND_NOW). None of them changes what the code computes, only how
# a fault ends. (No control-flow protection: Debian 12's C start files carry
# no IBT/SHSTK marking, so no executable linked here could claim it.)
#
# Left out of the sanitizer builds (the sanitizers check the same and more,
# and _FORTIFY_SOURCE hides calls from AddressSanitizer) and of the Windows
# build (mingw-w64's stack protector and fortify need its libssp).
option(DASHLINGS_HARDENING "build hardened executables" ON)
if(DASHLINGS_HARDENING AND NOT WIN32 AND DASHLINGS_SANITIZE STREQUAL "" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  set(DASHLINGS_HARDENED TRUE)
endif()
