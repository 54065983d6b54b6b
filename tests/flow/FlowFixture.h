#pragma once
// Payments through the public entry points only (`Vemo::initialize`/`Vemo::process` and the C
// interface): the shared screen fixture, a key window whose root screen is the app's, the app's
// two callbacks recorded with the thread they ran on, and payment descriptions turned into
// createPayment answers for the platform "01". Every test ends by checking that no error event
// and no console line of the test carries a card number (a run of 12 to 19 digits, spaces, dashes,
// dots or slashes between them allowed).

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <vemo/Vemo.h>

#include "platform/dispatch/MainQueue.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sdk/ViewController.h"
#include "tests/description/DnaFixtures.h"
#include "tests/support/CardNumberScan.h"
#include "tests/support/FormTokenBuilder.h"
#include "tests/support/ScreenFixture.h"

namespace vemo::test {

inline const std::string kFlowPublicKey = "69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5";

using testing::readDnaFixture;

// The createPayment answer for `dnaJson` on the platform "01".
inline std::string answerFor(const std::string& dnaJson) {
    return testing::FormTokenBuilder::createPaymentAnswer(testing::FormTokenBuilder::build(dnaJson, "01"));
}

// What reached the app's callbacks.
struct AppCallbacks {
    struct Error {
        VemoError error;
        std::optional<std::string> response;
        bool onMain;
    };
    std::mutex mutex;
    std::vector<std::string> successes;
    std::vector<bool> successOnMain;
    std::vector<Error> errors;

    Vemo::SuccessCallback onSuccess() {
        return [this](const VemoResponse& response) {
            std::lock_guard lock(mutex);
            successes.push_back(response.getResponseDataString());
            successOnMain.push_back(plat::MainQueue::isMainThread());
        };
    }
    Vemo::ErrorCallback onError() {
        return [this](const VemoError& error, const std::optional<VemoResponse>& response) {
            std::lock_guard lock(mutex);
            errors.push_back({error, response ? std::optional(response->getResponseDataString()) : std::nullopt,
                              plat::MainQueue::isMainThread()});
        };
    }
    size_t total() {
        std::lock_guard lock(mutex);
        return successes.size() + errors.size();
    }
};

class FlowFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        window = keyWindow();
        app = std::make_shared<plat::ui::ViewController>();
        window->setRootViewController(app);
    }
    void TearDown() override {
        drain();
        expectNoCardNumberReported();
        window.reset();
        app.reset();
        ScreenFixture::TearDown();
    }

    // Starts a payment from the app's screen and runs the main queue.
    void process(const std::string& answer) {
        Vemo::process(presenting(app), answer, callbacks.onSuccess(), callbacks.onError());
        drain();
    }
    plat::ui::ViewController* presented() const { return app->presentedViewController(); }

    void expectNoCardNumberReported() {
        for (const auto& client : env->errorReporting().clients())
            for (const auto& [event, clientExtras] : client->eventsWithExtras()) {
                EXPECT_FALSE(holdsCardNumber(event.logger + " " + event.message)) << event.message;
                for (const auto& extras : {event.extras, clientExtras})
                    for (const auto& [key, value] : extras)
                        EXPECT_FALSE(holdsCardNumber(value)) << event.logger << ": " << key << " = " << value;
            }
        EXPECT_FALSE(holdsCardNumber(env->console().text())) << env->console().text();
    }

    plat::Ref<plat::ui::Window> window;
    plat::Ref<plat::ui::ViewController> app;
    AppCallbacks callbacks;
};

}  // namespace vemo::test
