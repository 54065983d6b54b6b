# Installs the build into a scratch prefix, then checks what a host meets there:
#  - every installed public header compiles alone (and twice), and all of them together, against the
#    prefix only, with -Wall -Wextra (and -Werror when WERROR is on, as in the project's own check):
#    they include only installed headers and the standard library, and open no namespace but the
#    library's own (a type of the library's insides named there is one a host cannot reach); the C
#    headers (vemo*.h) also compile as C11;
#  - the libraries carry versioned names (soname with the major version), and each finds the
#    libraries it needs without LD_LIBRARY_PATH (ldd), as does every host built here;
#  - each installed shared object exports only the names its explicit list allows
#    (tests/install/exports/<library>.txt; what it exports is written to WORK_DIR/exports-<library>.txt);
#  - the host example builds and runs through the CMake package, and through pkg-config with no
#    extra flags and no LD_LIBRARY_PATH (the .pc file records where the libraries are);
#  - with the GTK presentation, the C hosts (the GTK shop, c-pay) build both ways and start, and
#    c-pay run against the simulator as the README says, with no display, names the detail code it
#    meets (vemo/vemo_detail.h) and leaves no simulator or file behind.
# Variables: BINARY_DIR, SOURCE_DIR, WORK_DIR, CXX, CC, CXX_FLAGS, VERSION_MAJOR, SIM (vemo-sim),
# WERROR (the build's VEMO_WERROR).
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
unset(ENV{LD_LIBRARY_PATH})

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGV}\n${out}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix})
if(NOT IS_DIRECTORY ${prefix}/lib/VemoPaymentSDK.bundle)
  message(FATAL_ERROR "the SDK bundle was not installed next to the library")
endif()
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
# The warnings the host check compiles with: errors only where the build makes them errors.
set(warnings -Wall -Wextra)
if(WERROR)
  list(APPEND warnings -Werror)
endif()

# Public headers, each alone.
file(GLOB headers RELATIVE ${prefix}/include ${prefix}/include/vemo/*.h)
if(NOT headers)
  message(FATAL_ERROR "no public headers installed under ${prefix}/include/vemo")
endif()
foreach(header ${headers})
  string(MAKE_C_IDENTIFIER ${header} name)
  file(WRITE ${WORK_DIR}/headers/${name}.cpp "#include <${header}>\n#include <${header}>\n")
  run(${CXX} -std=c++20 ${warnings} -fsyntax-only ${cxx_flags}
      -I${prefix}/include ${WORK_DIR}/headers/${name}.cpp)
endforeach()

# All of them in one translation unit, as a host that includes every one does; and none names a type
# of the library's insides (the platform's namespace, whose headers are not installed): the only
# namespace an installed header opens is the library's own.
set(all "")
foreach(header ${headers})
  string(APPEND all "#include <${header}>\n")
  file(STRINGS ${prefix}/include/${header} opened REGEX "^[ \t]*namespace[ \t]+[A-Za-z_]")
  foreach(line ${opened})
    if(NOT line MATCHES "^[ \t]*namespace[ \t]+vemo([ \t:{]|$)")
      message(FATAL_ERROR "${header} opens a namespace that is not the library's (a name a host cannot reach):\n${line}")
    endif()
  endforeach()
endforeach()
file(WRITE ${WORK_DIR}/headers/all.cpp "${all}")
run(${CXX} -std=c++20 ${warnings} -fsyntax-only ${cxx_flags} -I${prefix}/include ${WORK_DIR}/headers/all.cpp)

# The C headers also compile as C.
if(CC)
  file(GLOB c_headers RELATIVE ${prefix}/include ${prefix}/include/vemo/vemo*.h)
  foreach(header ${c_headers})
    string(MAKE_C_IDENTIFIER ${header} name)
    # (A declaration of its own: a header of macros alone leaves ISO C an empty translation unit.)
    file(WRITE ${WORK_DIR}/headers/${name}.c "#include <${header}>\n#include <${header}>\ntypedef int checked;\n")
    run(${CC} -std=c11 ${warnings} -pedantic -fsyntax-only -I${prefix}/include ${WORK_DIR}/headers/${name}.c)
  endforeach()
endif()

# Versioned library names (the GTK presentation's when it was built).
set(libraries VemoPaymentSDK vemo_platform)
if(EXISTS ${prefix}/lib/libVemoPaymentSDKGtk.so)
  list(APPEND libraries VemoPaymentSDKGtk)
endif()
foreach(library ${libraries})
  execute_process(COMMAND objdump -p ${prefix}/lib/lib${library}.so OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT dynamic MATCHES "SONAME +lib${library}\\.so\\.${VERSION_MAJOR}\n")
    message(FATAL_ERROR "lib${library}.so has no soname lib${library}.so.${VERSION_MAJOR}")
  endif()
endforeach()

# Every installed library finds the libraries it needs without LD_LIBRARY_PATH (ldd lists none "not
# found"): the library's own neighbours through its run path ($ORIGIN).
function(expect_all_found file)
  execute_process(COMMAND ldd ${file} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR out MATCHES "not found")
    message(FATAL_ERROR "ldd ${file} (status ${rc}) does not find every library it needs:\n${out}")
  endif()
endfunction()
file(GLOB installed_objects ${prefix}/lib/lib*.so)
foreach(file ${installed_objects})
  expect_all_found(${file})
endforeach()

# Exported names: each installed shared object exports only names its list allows,
# tests/install/exports/<library>.txt, one demangled name a line as `nm -D -C` prints it (lines
# starting with "#" are comments). A name exported and not listed fails the check: a test hook, an
# internal call or a template instantiation that leaked. What each library exports is written to
# WORK_DIR/exports-<library>.txt (a list to compare with when a public interface changes on purpose).
file(GLOB installed RELATIVE ${prefix}/lib ${prefix}/lib/lib*.so)
foreach(file ${installed})
  string(REGEX REPLACE "^lib(.*)\\.so$" "\\1" library ${file})
  set(allowed ${SOURCE_DIR}/tests/install/exports/${library}.txt)
  if(NOT EXISTS ${allowed})
    message(FATAL_ERROR "${file}: an installed library without a list of what it may export (${allowed})")
  endif()
  execute_process(COMMAND nm -D --defined-only -C ${prefix}/lib/${file} OUTPUT_VARIABLE names RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm cannot read ${file}")
  endif()
  # One name a line, without nm's address and kind.
  string(REGEX REPLACE "(^|\n)[0-9a-f]* *[A-Za-z] " "\\1" names "${names}")
  file(WRITE ${WORK_DIR}/exports-${library}.txt "${names}")
  string(REGEX MATCHALL "\n" count "${names}")
  list(LENGTH count count)
  message(STATUS "${file} exports ${count} names (${WORK_DIR}/exports-${library}.txt)")
  if(count EQUAL 0)
    message(FATAL_ERROR "${file} exports nothing")
  endif()
  # Whole lines of the exported names that no line of the list equals (nor a name the linker defines).
  execute_process(COMMAND grep -vxF -f ${allowed} -e _init -e _fini -e _edata -e _end -e __bss_start
                          ${WORK_DIR}/exports-${library}.txt
                  OUTPUT_VARIABLE unexpected RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${file} exports names its list (${allowed}) does not allow:\n${unexpected}")
  elseif(NOT rc EQUAL 1)
    message(FATAL_ERROR "cannot compare ${file}'s exported names with ${allowed}")
  endif()
endforeach()

# Through the CMake package.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/host -B ${WORK_DIR}/host
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/host)
expect_all_found(${WORK_DIR}/host/vemo-host)
run(${WORK_DIR}/host/vemo-host)

# Through pkg-config, with nothing but its flags.
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs vemo-payment-sdk OUTPUT_VARIABLE flags RESULT_VARIABLE rc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know vemo-payment-sdk")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX} -std=c++20 ${cxx_flags} ${SOURCE_DIR}/examples/host/main.cpp ${flags} -o ${WORK_DIR}/host-pkgconfig)
expect_all_found(${WORK_DIR}/host-pkgconfig)
run(${WORK_DIR}/host-pkgconfig)

# The C hosts, when the GTK presentation was installed: the GTK shop and c-pay (a plain C program
# that makes no GTK call), each built through the CMake package and through pkg-config; they start
# without LD_LIBRARY_PATH (without arguments they only print their usage and exit with status 2, so
# no display is needed here).
if(EXISTS ${prefix}/lib/libVemoPaymentSDKGtk.so)
  function(expect_usage program name)
    execute_process(COMMAND ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 2 OR NOT out MATCHES "usage: ${name}")
      message(FATAL_ERROR "${program} did not start as expected (status ${rc}):\n${out}")
    endif()
  endfunction()
  foreach(example "gtk-shop|gtk4 vemo-payment-sdk-gtk" "c-pay|vemo-payment-sdk-gtk")
    string(REPLACE "|" ";" example "${example}")
    list(GET example 0 name)
    list(GET example 1 modules)
    run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/${name} -B ${WORK_DIR}/${name}
        -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${CC} "-DCMAKE_C_FLAGS=${CXX_FLAGS}"
        "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}")
    run(${CMAKE_COMMAND} --build ${WORK_DIR}/${name})
    expect_all_found(${WORK_DIR}/${name}/${name})
    expect_usage(${WORK_DIR}/${name}/${name} ${name})
    separate_arguments(modules UNIX_COMMAND "${modules}")
    execute_process(COMMAND pkg-config --cflags --libs ${modules} OUTPUT_VARIABLE flags
                    RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "pkg-config does not know ${modules}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    run(${CC} -std=c11 ${warnings} ${cxx_flags} ${SOURCE_DIR}/examples/${name}/main.c ${flags}
        -o ${WORK_DIR}/${name}-pkgconfig)
    expect_all_found(${WORK_DIR}/${name}-pkgconfig)
    expect_usage(${WORK_DIR}/${name}-pkgconfig ${name})
  endforeach()
  # The README's way to pay in a host against the simulator (tools/pay-with-simulator.sh), with c-pay
  # and no display: c-pay names the detail code it meets (vemo/vemo_detail.h) and says why; the
  # simulator is stopped and its folder (from mktemp, under TMPDIR) removed. The library's files go
  # to the scratch folder and its background download meets a closed local port.
  file(MAKE_DIRECTORY ${WORK_DIR}/tmp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0
                          TMPDIR=${WORK_DIR}/tmp XDG_DATA_HOME=${WORK_DIR}/data https_proxy=http://127.0.0.1:9
                          sh ${SOURCE_DIR}/tools/pay-with-simulator.sh ${SIM} ${WORK_DIR}/c-pay-pkgconfig
                  RESULT_VARIABLE rc OUTPUT_FILE ${WORK_DIR}/pay.out ERROR_FILE ${WORK_DIR}/pay.out)
  file(READ ${WORK_DIR}/pay.out out)
  if(NOT rc EQUAL 1 OR NOT out MATCHES "c-pay: Not paid: MOB_999 [^\n]*\\(NO_DISPLAY\\)\n"
     OR NOT out MATCHES "c-pay: no display to show the payment's window")
    message(FATAL_ERROR "c-pay against the simulator without a display (status ${rc}) did not name NO_DISPLAY:\n${out}")
  endif()
  file(GLOB left ${WORK_DIR}/tmp/*)
  if(left)
    message(FATAL_ERROR "tools/pay-with-simulator.sh left files behind: ${left}")
  endif()
  execute_process(COMMAND sh -c "cat /proc/[0-9]*/cmdline 2>/dev/null | tr '\\000' ' '" OUTPUT_VARIABLE processes)
  string(FIND "${processes}" "--ca-out ${WORK_DIR}/tmp/" running)
  if(NOT running EQUAL -1)
    message(FATAL_ERROR "tools/pay-with-simulator.sh left the simulator running")
  endif()
endif()
