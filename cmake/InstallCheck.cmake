# Installs the build into a scratch prefix, then checks what a host meets there:
#  - every installed public header compiles alone (and twice) against the prefix only, with
#    -Wall -Wextra -Werror: it includes only installed headers and the standard library; the C
#    headers (vemo*.h) also compile as C11;
#  - the libraries carry versioned names (soname with the major version);
#  - the host example builds and runs through the CMake package, and through pkg-config with no
#    extra flags and no LD_LIBRARY_PATH (the .pc file records where the libraries are);
#  - with the GTK presentation, the GTK shop (C) builds both ways and starts.
# Variables: BINARY_DIR, SOURCE_DIR, WORK_DIR, CXX, CC, CXX_FLAGS, VERSION_MAJOR.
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

# Public headers, each alone.
file(GLOB headers RELATIVE ${prefix}/include ${prefix}/include/vemo/*.h)
if(NOT headers)
  message(FATAL_ERROR "no public headers installed under ${prefix}/include/vemo")
endif()
foreach(header ${headers})
  string(MAKE_C_IDENTIFIER ${header} name)
  file(WRITE ${WORK_DIR}/headers/${name}.cpp "#include <${header}>\n#include <${header}>\n")
  run(${CXX} -std=c++20 -Wall -Wextra -Werror -fsyntax-only ${cxx_flags}
      -I${prefix}/include ${WORK_DIR}/headers/${name}.cpp)
endforeach()

# The C headers also compile as C.
if(CC)
  file(GLOB c_headers RELATIVE ${prefix}/include ${prefix}/include/vemo/vemo*.h)
  foreach(header ${c_headers})
    string(MAKE_C_IDENTIFIER ${header} name)
    file(WRITE ${WORK_DIR}/headers/${name}.c "#include <${header}>\n#include <${header}>\n")
    run(${CC} -std=c11 -Wall -Wextra -Werror -pedantic -fsyntax-only -I${prefix}/include ${WORK_DIR}/headers/${name}.c)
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

# Through the CMake package.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/host -B ${WORK_DIR}/host
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/host)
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
run(${WORK_DIR}/host-pkgconfig)

# The GTK shop (C), when the GTK presentation was installed: built through the CMake package and
# through pkg-config; it starts without LD_LIBRARY_PATH (without arguments it only prints its usage
# and exits with status 2, so no display is needed here).
if(EXISTS ${prefix}/lib/libVemoPaymentSDKGtk.so)
  function(expect_usage program)
    execute_process(COMMAND ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 2 OR NOT out MATCHES "usage: gtk-shop")
      message(FATAL_ERROR "${program} did not start as expected (status ${rc}):\n${out}")
    endif()
  endfunction()
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/gtk-shop -B ${WORK_DIR}/gtk-shop
      -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${CC} "-DCMAKE_C_FLAGS=${CXX_FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}")
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/gtk-shop)
  expect_usage(${WORK_DIR}/gtk-shop/gtk-shop)
  execute_process(COMMAND pkg-config --cflags --libs gtk4 vemo-payment-sdk-gtk OUTPUT_VARIABLE flags
                  RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know vemo-payment-sdk-gtk")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${CC} -std=c11 -Wall -Wextra -Werror ${cxx_flags} ${SOURCE_DIR}/examples/gtk-shop/main.c ${flags}
      -o ${WORK_DIR}/gtk-shop-pkgconfig)
  expect_usage(${WORK_DIR}/gtk-shop-pkgconfig)
endif()
