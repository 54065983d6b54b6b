#pragma once
// One injectable environment: every source of non-determinism the library reaches goes through it.
// Production leaves a field empty and the piece that owns it falls back to its real Linux
// implementation (each piece's own accessor does that, e.g. `plat::clock()`); a test installs an
// Env with only the fakes it needs (`TestEnv` in platform/testing builds a fully fake one).
// Thread-safety: install before the library runs and while no other thread reads it; reading the
// installed Env is safe from any thread.

#include <memory>
#include <string>

#include "platform/foundation/Export.h"

namespace plat {

class Clock;  // foundation/Clock.h: now(), virtual clock for tests
class LocaleSettings;  // foundation/Locale.h: preferred languages, current locale, time zone
class FileSystem;  // foundation/FileSystem.h: real and in-memory
class HttpTransport;  // net/HttpTransport.h: libcurl and scripted fake
class Reachability;  // net/Reachability.h: interface flags and fake
class DeviceInfo;  // net/DeviceInfo.h: uname and fake
class QueueFactory;  // dispatch/QueueFactory.h: worker threads and manual queues
class ConsoleSink;  // foundation/Console.h: stdout and capture
class ErrorReportingFactory;  // reporting/ErrorReportingClient.h: HTTPS client and recorder
class FrameworkRegistry;  // foundation/FrameworkRegistry.h: optional frameworks found by name
namespace web {
class WebEngineFactory;  // web/WebEngine.h: none (recording web views) or a real engine
}

struct PLAT_EXPORT Env {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<LocaleSettings> locale;
    std::shared_ptr<FileSystem> fileSystem;
    std::shared_ptr<HttpTransport> http;
    std::shared_ptr<Reachability> reachability;
    std::shared_ptr<DeviceInfo> device;
    std::shared_ptr<QueueFactory> queues;
    std::shared_ptr<ConsoleSink> console;
    std::shared_ptr<ErrorReportingFactory> errorReporting;
    std::shared_ptr<FrameworkRegistry> frameworks;
    std::shared_ptr<web::WebEngineFactory> webEngine;

    // Directories the host application sets; empty means the default of the piece that reads it.
    std::string sdkBundleDir;  // the SDK bundle (default: next to the library's shared object)
    std::string mainBundleDir;  // the host application's resources
    std::string libraryDir;  // the app's Library folder (default under the user's data directory)

    // The installed environment (an empty Env until one is installed).
    static Env& current();
    // Replaces it; returns the previous one (test support: platform/testing/EnvInstall.cpp).
    static std::shared_ptr<Env> install(std::shared_ptr<Env> env);
};

}  // namespace plat
