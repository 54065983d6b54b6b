// vemo-sim as a developer runs it: its help names how the test cards are answered and the 3-D
// Secure code, and every test card the library ships is answered as the form's test-card list
// says (a challenge first where the list says so, passed with the code the help gives).
#include "platform/foundation/Json.h"
#include "platform/net/CurlHttpTransport.h"
#include "platform/testing/TestEnv.h"
#include "sdk/Manager/TestCards/TestCardsFileManager.h"
#include "tests/support/CurlHttpTransportTestAccess.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace vemo {
namespace {

#ifdef VEMO_SIM_PROGRAM

// vemo-sim started with `arguments`, its standard output read line by line; interrupted (SIGTERM)
// and waited for when the object goes.
class SimProgram {
public:
    explicit SimProgram(const std::vector<std::string>& arguments) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<std::string> words = {VEMO_SIM_PROGRAM};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, VEMO_SIM_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        output_ = fdopen(fds[0], "r");
    }
    ~SimProgram() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (output_) fclose(output_);
    }
    SimProgram(const SimProgram&) = delete;
    SimProgram& operator=(const SimProgram&) = delete;

    // The next line of its output (without the line break), or none at its end.
    std::optional<std::string> line() {
        if (!output_) return std::nullopt;
        std::string text;
        for (int c = fgetc(output_); c != EOF; c = fgetc(output_)) {
            if (c == '\n') return text;
            text.push_back(static_cast<char>(c));
        }
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
};

// The test cards the library ships, as the library reads them: number and status.
std::vector<std::pair<std::string, std::string>> shippedTestCards() {
    TestCardsFileManager manager(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/TestCardsFile.json");
    std::vector<std::pair<std::string, std::string>> cards;
    for (const auto& brand : *manager.testBrandList)
        for (const auto& card : brand->cardList) cards.emplace_back(card->pan, card->status->statusName);
    return cards;
}

TEST(SimulatorProgram, HelpNamesTheOutcomesTheChallengeCodeAndTheCards) {
    plat::TestEnv env;
    SimProgram sim({"--help"});
    std::string help;
    while (auto line = sim.line()) help += *line + "\n";
    for (const char* told : {"usage: vemo-sim", "accepted", "refused (ACQ_001)", "acceptedWithStrongAuthentication",
                             "refusedWithStrongAuthentication", "3-D Secure challenge, then paid",
                             "3-D Secure challenge, then refused", "code is 1234"}) {
        EXPECT_NE(help.find(told), std::string::npos) << told << " not in:\n" << help;
    }
    const auto cards = shippedTestCards();
    ASSERT_FALSE(cards.empty());
    for (const auto& [pan, status] : cards) {
        EXPECT_TRUE(std::regex_search(help, std::regex("\\n  " + pan + " +[A-Z]+ +" + status + "\\n"))) << pan;
    }
}

// Talks to the running program as a client would: trusts its authority, sends its host name to
// its port, and posts process-payment requests.
class SimProgramClient {
public:
    SimProgramClient(SimProgram& sim, const std::string& authorityFile) {
        std::map<std::string, std::string> said;
        while (said.count("createPayment") == 0) {
            const auto line = sim.line();
            if (!line) break;
            const size_t space = line->find(' ');
            if (space != std::string::npos) said[line->substr(0, space)] = line->substr(space + 1);
        }
        host_ = said["host"];
        std::ifstream in(authorityFile);
        std::stringstream pem;
        pem << in.rdbuf();
        plat::CurlHttpTransportTestAccess::addTrustedCertificateAuthority(transport_, pem.str());
        plat::CurlHttpTransportTestAccess::mapHostToLoopback(transport_, host_, 443, std::atoi(said["port"].c_str()));
        const auto answer = plat::parseJson(said["createPayment"]);
        const plat::Any* token = answer ? answer->find("answer") : nullptr;
        token = token ? token->find("formToken") : nullptr;
        formToken_ = token ? token->asString().value_or("") : "";
    }

    const std::string& formToken() const { return formToken_; }

    // The text of the answer to a request (an empty text when none came).
    std::string send(const std::string& method, const std::string& url, const std::string& body,
                     const std::string& contentType) {
        plat::HttpRequest request(*plat::Url::parse(url));
        request.method = method;
        if (!body.empty()) {
            request.body = plat::Bytes(body.begin(), body.end());
            request.headers.set("Content-Type", contentType);
        }
        const plat::HttpResult result = transport_.perform(request, {});
        return result.body ? std::string(result.body->begin(), result.body->end()) : std::string();
    }

    // The "answer" of a process-payment request for `pan`, with `instructionResult` when given.
    plat::Any pay(const std::string& pan, const std::optional<plat::Any>& instructionResult = std::nullopt) {
        plat::Dict request{{"formToken", plat::Any(formToken_)},
                           {"paymentForm", plat::Any(plat::Dict{{"pan", plat::Any(pan)}})}};
        if (instructionResult) request["instructionResult"] = *instructionResult;
        const auto body =
            plat::parseJson(send("POST", "https://" + host_ + "/api-payment/V4/Charge/Public/ProcessPayment/2",
                                 *plat::writeJsonString(plat::Any(request)), "application/json"));
        const plat::Any* answer = body ? body->find("answer") : nullptr;
        return answer ? *answer : plat::Any();
    }

private:
    plat::CurlHttpTransport transport_;
    std::string host_;
    std::string formToken_;
};

// The order status of a payment answer, or the answer's type when it is no payment result.
std::string statusOf(const plat::Any& answer) {
    const plat::Any* clientAnswer = answer.find("clientAnswer");
    const plat::Any* status = clientAnswer ? clientAnswer->find("orderStatus") : nullptr;
    if (status) return status->asString().value_or("");
    const plat::Any* type = answer.find("_type");
    return type ? type->asString().value_or("") : "";
}

TEST(SimulatorProgram, AnswersEveryShippedTestCardAsTheListSays) {
    plat::TestEnv env;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vemo-sim-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string authority = (folder / "ca.pem").string();
    {
        SimProgram sim({"--dna", std::string(VEMO_TEST_FIXTURES_DIR) + "/client/dna.json", "--ca-out", authority});
        SimProgramClient client(sim, authority);
        ASSERT_FALSE(client.formToken().empty());

        const std::regex challengeForm("action=\"([^\"]+)\"");
        const std::regex transaction("name=\"tid\" value=\"([^\"]+)\"");
        const std::regex reported("postMessage\\((\\{.*\\}), '\\*'\\)");
        for (const auto& [pan, status] : shippedTestCards()) {
            SCOPED_TRACE(pan + " " + status);
            const bool challenge = status.find("WithStrongAuthentication") != std::string::npos;
            const std::string expected = status.rfind("accepted", 0) == 0 ? "PAID" : "UNPAID";
            plat::Any answer = client.pay(pan);
            if (challenge) {
                // The challenge page of the answer's form, passed with the help's code.
                ASSERT_EQ(statusOf(answer), "V4/AuthenticationResponseData");
                const plat::Any* html = answer.find("value");
                html = html ? html->find("target") : nullptr;
                html = html ? html->find("html") : nullptr;
                std::smatch match;
                const std::string form = html ? html->asString().value_or("") : "";
                ASSERT_TRUE(std::regex_search(form, match, challengeForm)) << form;
                const std::string challengeUrl = match[1];
                const std::string page =
                    client.send("POST", challengeUrl, "creq=sim-creq", "application/x-www-form-urlencoded");
                ASSERT_TRUE(std::regex_search(page, match, transaction)) << page;
                const std::string result = client.send("POST", challengeUrl + "/answer",
                                                       "tid=" + std::string(match[1]) + "&otp=1234&action=submit",
                                                       "application/x-www-form-urlencoded");
                ASSERT_TRUE(std::regex_search(result, match, reported)) << result;
                const auto message = plat::parseJson(std::string(match[1]));
                ASSERT_TRUE(message && message->find("result")) << result;
                answer = client.pay(pan, *message->find("result"));
            }
            EXPECT_EQ(statusOf(answer), expected);
        }
        // A card the list does not hold is paid.
        EXPECT_EQ(statusOf(client.pay("4970100000000003")), "PAID");
    }
    std::filesystem::remove_all(folder);
}

#endif

}  // namespace
}  // namespace vemo
