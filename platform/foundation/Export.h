#pragma once
// What leaves the platform's shared objects. vemo_platform and each optional component built on it
// (such as vemo_webkit) are compiled with hidden visibility: a name is exported only when its
// declaration in a platform header says PLAT_EXPORT. The headers mark what the library, the optional
// components and the test programs call across a shared object's edge: each class (its members,
// virtual table and type information follow) and each function declared at namespace level. Class
// and function templates and inline functions carry no mark: every shared object that uses them has
// its own copy. Whatever a .cpp file (or the testing layer: test hooks) defines stays inside. The install
// check (cmake/InstallCheck.cmake) refuses any exported name not in tests/install/exports/<library>.txt.
// (The standard library's template instantiations, which libstdc++ marks visible, are kept inside by
// each object's linker version script: cmake/ExportedNames.cmake.)

// PLAT_HIDDEN keeps one member of an exported class inside (a seam only test support reaches, as
// its friend, from the static library the test programs link).

#if defined(__GNUC__)
#define PLAT_EXPORT __attribute__((visibility("default")))
#define PLAT_HIDDEN __attribute__((visibility("hidden")))
#else
#define PLAT_EXPORT
#define PLAT_HIDDEN
#endif
