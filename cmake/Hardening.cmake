# The hardening a distribution's build would add, in every build of our own: position-independent
# executables, stack protection, full RELRO with immediate binding, and fortified libc calls.
# Each flag is used only where the compiler takes it (-fcf-protection is x86 only).
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(WIN32)
  # What mingw-w64 gives a Windows executable: address space randomisation (with 64-bit
  # entropy), data execution prevention, stack protection and fortified calls, both of which
  # need libssp. -fstack-clash-protection crashes this compiler, and ld has no RELRO for PE.
  add_compile_options(-fstack-protector-strong)
  add_link_options(LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat -fstack-protector-strong)
  link_libraries(ssp)
  if(NOT NORVANE_SANITIZE AND NOT NORVANE_FUZZ)
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  return()
endif()

check_pie_supported(OUTPUT_VARIABLE pie_message LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
  message(WARNING "No position-independent executables: ${pie_message}")
endif()

foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "norvane_has${flag}" result)
  check_cxx_compiler_flag(${flag} ${result})
  if(${result})
    add_compile_options(${flag})
  endif()
endforeach()

add_link_options(LINKER:-z,relro LINKER:-z,now)

# _FORTIFY_SOURCE works only on optimised code, and the sanitizers bring checks of their own
# that the fortified calls would bypass.
if(NOT NORVANE_SANITIZE AND NOT NORVANE_FUZZ)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
