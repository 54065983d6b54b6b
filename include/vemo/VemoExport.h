/* What the libraries export. libVemoPaymentSDK and libVemoPaymentSDKGtk are compiled with hidden
 * visibility: only declarations marked VEMO_EXPORT leave them. Those are the public headers' (the C
 * interface's functions and the entry, GTK presentation, error and response classes) and the one
 * table of calls the GTK presentation makes into the core library (sdk/VemoInternal.h); everything
 * else under sdk/ stays inside its shared object. Test programs and tools that reach the insides
 * link the static builds (vemo_sdk_static, vemo_gtk_static). The install check
 * (cmake/InstallCheck.cmake) compares each installed library's exported names with its list in
 * tests/install/exports/ and refuses any other. */
#ifndef VEMO_VEMOEXPORT_H
#define VEMO_VEMOEXPORT_H

#if defined(__GNUC__)
#define VEMO_EXPORT __attribute__((visibility("default")))
#else
#define VEMO_EXPORT
#endif

#endif
