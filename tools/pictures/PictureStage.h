#pragma once
// One picture being taken: a fresh fake environment (virtual clock unless the scene runs the real
// web engine, the user's language as the only preferred one, the screen size and idiom of the
// format), the display started with a key window whose root screen is the app's, the library
// initialised with a test key, and the network limited to the shared payment-server simulator.
// The scene plays the user through `player` and `driver`; `shoot` writes the window's pixels.
// The destructor ends the payment as a user would (closing what is open, then quitting) and stops
// the display. Main thread only; one stage at a time.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/Driver.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/PaymentPlayer.h"
#include "tools/pictures/PictureStudio.h"
#include "tools/sim/SimOutcome.h"

namespace vemo::pictures {

struct PictureFormat {
    std::string size;  // "small" (320 × 568), "phone" (375 × 667) or "tablet" (768 × 1024)
    std::string language;  // "en", "es" or "fr"

    double width() const { return size == "tablet" ? 768 : size == "small" ? 320 : 375; }
    double height() const { return size == "tablet" ? 1024 : size == "small" ? 568 : 667; }
};

// The first view of type T in `view`'s tree that is shown, or null.
template <class T> T* shownIn(plat::ui::View& view) {
    if (view.isHidden()) return nullptr;
    if (auto* found = dynamic_cast<T*>(&view)) return found;
    for (const auto& sub : view.subviews())
        if (auto* found = shownIn<T>(*sub)) return found;
    return nullptr;
}

class PictureStage {
public:
    // `realTime`: the system clock instead of the virtual one (a web page's own timers run).
    PictureStage(PictureStudio& studio, const PictureFormat& format, bool realTime);
    ~PictureStage();
    PictureStage(const PictureStage&) = delete;
    PictureStage& operator=(const PictureStage&) = delete;

    // Whether the display and the key window are up; otherwise why not.
    bool ready(std::string* error) const;

    // Creates a payment for `dnaJson` on the simulator (its process-payment answers scripted as
    // `outcomes`, then paid), hands it to the library and waits for its first screen.
    bool start(const std::string& dnaJson, std::vector<sim::SimOutcome> outcomes, std::string* error);

    // Runs the toolkit and the main loop until `done` holds or `seconds` of real time pass.
    bool waitFor(const std::function<bool()>& done, double seconds = 20);
    // Lets what the last step started come to rest: the animations end (the virtual clock moves
    // on; on the system clock their ends are waited for), the layout settles and the window draws
    // a frame of it. Only a hang is bounded (in real time).
    void settle();

    // Writes the window's next frame to `path` as PNG.
    bool shoot(const std::string& path, std::string* error);

    PictureStudio& studio() { return studio_; }
    plat::Driver& driver() { return driver_; }
    test::PaymentPlayer& player() { return player_; }
    plat::ui::Window& window() { return *window_; }
    const PictureFormat& format() const { return format_; }
    bool ended() const { return *outcomes_ > 0; }

private:
    // Solves and places the views again until a pass changes nothing; false when it never settled.
    bool settleLayout();
    // Asks the window for a frame and waits until it is drawn; false when none came.
    bool drawFrame();
    // Closes a list, a help dialog or a challenge left open, then quits the payment.
    void endPayment();

    PictureStudio& studio_;
    PictureFormat format_;
    bool realTime_;
    std::optional<plat::TestEnv> env_;
    bool displayStarted_ = false;
    std::string displayError_;
    plat::Ref<plat::ui::Window> window_;
    plat::Ref<plat::ui::ViewController> app_;
    // The app's main window as the application delegate names it (the help dialogs lie over it).
    struct AppDelegate : plat::ui::ApplicationDelegate {
        plat::Ref<plat::ui::Window> mainWindow;
        plat::Ref<plat::ui::Window> window() override { return mainWindow; }
    };
    std::shared_ptr<AppDelegate> appDelegate_ = std::make_shared<AppDelegate>();
    plat::Driver driver_;
    test::PaymentPlayer player_{driver_};
    // How many outcomes reached the app (callbacks may run on the networking threads).
    std::shared_ptr<std::atomic<int>> outcomes_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace vemo::pictures
