/*
 * Owns what outlives a single picture: the simulator runs from construction to destruction, while
 * the web engine is made when first asked for and then handed out again.
 */
#include "tools/pictures/PictureStudio.h"

#include <exception>

#include "platform/web/WebEngine.h"
#ifdef VEMO_PICTURES_WEB_ENGINE
#include "platform/webkit/WebKitEngine.h"
#endif

namespace vemo::pictures {

PictureStudio::PictureStudio()
    : simulator_(std::make_unique<sim::PaymentServerSimulator>(sim::PaymentServerSimulator::bundlePlatformServer())) {
    simulator_->answerShippedTestCards();
}

PictureStudio::~PictureStudio() {
    simulator_->releaseStalls();
    simulator_->stop();
}

std::shared_ptr<plat::web::WebEngineFactory> PictureStudio::webEngine(std::string* error) {
    if (engine_) return engine_;
#ifdef VEMO_PICTURES_WEB_ENGINE
    try {
        auto engine = plat::web::WebKitEngineFactory::start();
        engine->allowCertificateForHost(simulator_->serverCertificatePem(), "127.0.0.1");
        // Stored only once the certificate is accepted, so an exception in either step leaves the
        // member null and the next call tries a fresh start.
        engine_ = engine;
    } catch (const std::exception& failure) {
        if (error) *error = std::string("the web engine did not start: ") + failure.what();
    }
#else
    if (error) *error = "this build has no web engine (configure with -DVEMO_WEB_ENGINE=ON)";
#endif
    return engine_;
}

}  // namespace vemo::pictures
