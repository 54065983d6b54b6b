#pragma once
// What every picture of a run shares: the payment-server simulator on loopback HTTPS (it answers the
// test-card file of the SDK bundle), and the real web engine, started on first use and kept for
// the run's other 3-D Secure pages (it trusts the simulator's certificate for 127.0.0.1 only).
// Main thread only; the toolkit must be started before `webEngine`.

#include <memory>
#include <string>

#include "tools/sim/PaymentServerSimulator.h"

namespace plat::web {
class WebEngineFactory;
}

namespace vemo::pictures {

class PictureStudio {
public:
    PictureStudio();
    ~PictureStudio();
    PictureStudio(const PictureStudio&) = delete;
    PictureStudio& operator=(const PictureStudio&) = delete;

    sim::PaymentServerSimulator& simulator() { return *simulator_; }
    // The started engine, or null with the cause in `error` (a build without it, no display).
    std::shared_ptr<plat::web::WebEngineFactory> webEngine(std::string* error);

private:
    std::unique_ptr<sim::PaymentServerSimulator> simulator_;
    std::shared_ptr<plat::web::WebEngineFactory> engine_;
};

}  // namespace vemo::pictures
