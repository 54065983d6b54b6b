// A web view starts no page process until it is given a page: a payment form whose payment never
// shows the bank's page costs no web process, and a host that ends with that form open leaves none
// behind (one still starting would find the display gone). The user agent the form asks for at once
// is answered all the same, and it is the text the view's pages read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/testing/TestEnv.h"
#include "platform/web/WebView.h"
#include "platform/webkit/WebKitEngine.h"
#include "tests/webengine/SharedEngine.h"

namespace vemo::test {
namespace {

using plat::web::WebView;

std::string procField(const std::filesystem::path& process, const char* name) {
    std::ifstream in(process / name);
    std::string text;
    std::getline(in, text);
    return text;
}

pid_t parentOf(pid_t pid) {
    // /proc/<pid>/stat: "pid (comm) state ppid ...", the name in parentheses may hold spaces.
    const std::string stat = procField("/proc/" + std::to_string(pid), "stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    pid_t parent = 0;
    char state = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) != 2) return 0;
    return parent;
}

// The engine's page processes that descend from this one (the sandbox stands between).
std::set<pid_t> pageProcesses() {
    std::set<pid_t> found;
    const pid_t self = getpid();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (procField(entry.path(), "comm").rfind("WebKitWebProces", 0) != 0) continue;
        const pid_t pid = std::stoi(name);
        for (pid_t up = parentOf(pid); up > 1; up = parentOf(up))
            if (up == self) {
                found.insert(pid);
                break;
            }
    }
    return found;
}

// The processes of `now` not in `before` (one of an earlier test may have ended meanwhile).
std::set<pid_t> started(const std::set<pid_t>& before, const std::set<pid_t>& now) {
    std::set<pid_t> fresh;
    for (pid_t pid : now)
        if (!before.count(pid)) fresh.insert(pid);
    return fresh;
}

TEST(PageProcess, AViewStartsNoneUntilGivenAPageAndItsUserAgentIsThePagesOwn) {
    plat::TestEnv env;
    env.env().clock = std::make_shared<plat::SystemClock>();
    std::shared_ptr<plat::web::WebKitEngineFactory> engine;
    try {
        engine = plat::web::WebKitEngineFactory::start();
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    env.env().webEngine = engine;
    const std::set<pid_t> before = pageProcesses();

    auto view = WebView::make(plat::ui::Rect(0, 0, 320, 200));
    const std::optional<std::string> agent = scriptAnswer(*view, "navigator.userAgent");
    ASSERT_TRUE(agent.has_value()) << "no user agent answered";
    EXPECT_NE(agent->find("AppleWebKit"), std::string::npos) << *agent;
    EXPECT_EQ(started(before, pageProcesses()), std::set<pid_t>{}) << "a page process started for a view given no page";

    view->loadHTMLString("<!DOCTYPE html><body></body>", std::nullopt);
    EXPECT_EQ(scriptAnswer(*view, "navigator.userAgent"), agent) << "the page reads another user agent";
    EXPECT_NE(started(before, pageProcesses()), std::set<pid_t>{})
        << "the page's process is not seen: the check above cannot fail";
    view.reset();
    env.drain();
}

}  // namespace
}  // namespace vemo::test
