#include "platform/foundation/Console.h"
#include "platform/foundation/Env.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using plat::Console;

TEST(Console, PrintJoinsItemsWithSeparatorAndTerminator) {
    Console::beginCapture();
    Console::print({"invalid regex: ", "boom"});
    Console::print({"a", "b", "c"}, ", ", ".\n");
    Console::print({"no newline"}, " ", "");
    Console::print({});
    EXPECT_EQ(Console::endCapture(), "invalid regex:  boom\na, b, c.\nno newline\n");
    EXPECT_EQ(Console::endCapture(), "");  // no longer capturing
}

TEST(Console, GoesToTheEnvSinkWhenOneIsInstalled) {
    auto sink = std::make_shared<plat::CapturingConsoleSink>();
    auto env = std::make_shared<plat::Env>();
    env->console = sink;
    auto previous = plat::Env::install(env);
    Console::print({"to the sink"});
    Console::beginCapture();  // a capture takes precedence over the sink
    Console::print({"captured"});
    EXPECT_EQ(Console::endCapture(), "captured\n");
    Console::print({"again"});
    plat::Env::install(previous);
    EXPECT_EQ(sink->take(), "to the sink\nagain\n");
    EXPECT_EQ(sink->text(), "");
}

TEST(Console, LinesFromSeveralThreadsNeverInterleave) {
    Console::beginCapture();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) Console::print({"thread", std::to_string(t), "line", std::to_string(i)});
        });
    for (auto& thread : threads) thread.join();
    const std::string text = Console::endCapture();
    size_t lines = 0;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        const std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
        EXPECT_NE(line.find(" line "), std::string::npos) << line;
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(lines, 400u);
    EXPECT_EQ(start, text.size());
}

}  // namespace
