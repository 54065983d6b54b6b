# vemo_export_only(<target> NAMESPACE <ns> [C_PREFIX <prefix>]): the shared object exports names of
# C++ namespace <ns> (functions, variables, virtual tables, type information, thunks, guards) and C
# functions beginning with <prefix>, nothing else. Which of its own names leave it is decided in the
# code, by hidden visibility and the export marks (VEMO_EXPORT, PLAT_EXPORT); this linker version
# script only keeps inside what the compiler exports of other libraries' templates: libstdc++ declares
# its namespace with default visibility, so its instantiations would otherwise leave every object.
function(vemo_export_only target)
  cmake_parse_arguments(arg "" "NAMESPACE;C_PREFIX" "" ${ARGN})
  string(LENGTH ${arg_NAMESPACE} length)
  set(n "${length}${arg_NAMESPACE}")
  set(names "")
  foreach(prefix _ZN _ZNK _ZNR _ZNO _ZNKR _ZNKO _ZTVN _ZTIN _ZTSN _ZTTN _ZTCN _ZGVN)
    string(APPEND names "    ${prefix}${n}*;\n")
  endforeach()
  foreach(thunk _ZThn _ZTv)
    string(APPEND names "    ${thunk}*_N${n}*;\n    ${thunk}*_NK${n}*;\n")
  endforeach()
  if(arg_C_PREFIX)
    string(APPEND names "    ${arg_C_PREFIX}*;\n")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports.map)
  file(WRITE ${script} "{\n  global:\n${names}  local: *;\n};\n")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()
