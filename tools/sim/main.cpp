// vemo-sim: runs the payment-server simulator until interrupted.
//   vemo-sim [--dna FILE [--answer-out FILE]] [--static DIR] [--ca-out FILE] [--host NAME]
//   vemo-sim --help
// Prints the port, writes the test authority's PEM (to --ca-out, else to standard output) and, with
// --dna, prints a createPayment answer for that DNA (and writes it to --answer-out). Clients must trust the authority and send
// the host name to 127.0.0.1:<port>.
// The test cards the library ships are answered as the form's test-card list says (refused, paid,
// either after a 3-D Secure challenge); `--help` names the outcomes, the challenge's code and the
// cards.
// Exit status: 0 after --help or an interruption; 2 for a bad command line (unknown option, an
// option without its value); 1 when the DNA file or the test cards cannot be read, the authority
// cannot be written or the server cannot start. Every failure says why on standard error.
#include "tools/sim/AccessControlServer.h"
#include "tools/sim/PaymentServerSimulator.h"
#include "tools/sim/TestCardOutcomes.h"

#include <csignal>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) { interrupted = 1; }

constexpr const char* kUsage =
    "usage: vemo-sim [--dna FILE [--answer-out FILE]] [--static DIR] [--ca-out FILE] [--host NAME]\n"
    "  --dna FILE     print a createPayment answer whose formToken carries the DNA in FILE\n"
    "  --answer-out FILE  also write that answer to FILE\n"
    "  --static DIR   serve the files of DIR\n"
    "  --ca-out FILE  write the test certificate authority (PEM) to FILE instead of standard output\n"
    "  --host NAME    the host name the simulator answers for\n"
    "  --help         print this text and exit\n";

// The usage, then how the test cards are answered, the challenge's code and the cards themselves.
std::string help() {
    std::ostringstream text;
    text << kUsage << "\nTest cards are answered as the form's test-card list says:\n";
    for (const auto& outcome : vemo::sim::TestCardOutcomes::all())
        text << "  " << std::left << std::setw(34) << outcome.status << outcome.told << "\n";
    text << "  The 3-D Secure challenge's code is " << vemo::sim::AccessControlServer::kDefaultExpectedCode
         << " (another code asks again).\n"
         << "  Any other card is paid.\n";
    try {
        const auto cards = vemo::sim::TestCardOutcomes::read(vemo::sim::TestCardOutcomes::shippedFile());
        text << "The test cards (" << vemo::sim::TestCardOutcomes::shippedPath() << "):\n";
        for (const auto& card : cards)
            text << "  " << std::left << std::setw(20) << card.pan << std::setw(12) << card.brand << card.status
                 << "\n";
    } catch (const std::exception& error) {
        text << "The test cards cannot be listed: " << error.what() << "\n";
    }
    return text.str();
}

int fail(int status, const std::string& message) {
    std::cerr << "vemo-sim: " << message << "\n";
    return status;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.close();
    return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
    vemo::sim::PaymentServerSimulator::Options options;
    options.recordRequests = false;  // nobody reads the log of a standalone run
    std::string dnaFile;
    std::string caOut;
    std::string answerOut;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::cout << help();
            return 0;
        }
        if (flag != "--dna" && flag != "--static" && flag != "--ca-out" && flag != "--host" && flag != "--answer-out") {
            std::cerr << kUsage;
            return fail(2, "unknown option " + flag);
        }
        if (i + 1 >= argc) {
            std::cerr << kUsage;
            return fail(2, "option " + flag + " needs a value");
        }
        const std::string value = argv[++i];
        if (flag == "--dna")
            dnaFile = value;
        else if (flag == "--static")
            options.staticDirectory = value;
        else if (flag == "--ca-out")
            caOut = value;
        else if (flag == "--answer-out")
            answerOut = value;
        else
            options.host = value;
    }
    // Inputs are read before the server starts, so a bad path never leaves a half-started run.
    std::optional<std::string> dna;
    if (!dnaFile.empty()) {
        dna = readFile(dnaFile);
        if (!dna) return fail(1, "cannot read the DNA file " + dnaFile);
    }
    std::string testCards;
    try {
        testCards = vemo::sim::TestCardOutcomes::shippedFile();
    } catch (const std::exception& error) {
        return fail(1, error.what());
    }
    try {
        vemo::sim::PaymentServerSimulator simulator(options);
        simulator.answerTestCards(testCards);
        if (!caOut.empty() && !writeFile(caOut, simulator.certificateAuthorityPem())) {
            return fail(1, "cannot write the certificate authority to " + caOut);
        }
        std::cout << "host " << options.host << "\nport " << simulator.port() << "\n";
        if (caOut.empty()) {
            std::cout << simulator.certificateAuthorityPem();
        } else {
            std::cout << "authority " << caOut << "\n";
        }
        if (dna) {
            const std::string answer = simulator.createPayment(*dna);
            if (!answerOut.empty() && !writeFile(answerOut, answer))
                return fail(1, "cannot write the createPayment answer to " + answerOut);
            std::cout << "createPayment " << answer << "\n";
        }
        std::cout.flush();
        // Signals are blocked outside sigsuspend, so one that arrives before the wait is not lost.
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGINT);
        sigaddset(&blocked, SIGTERM);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        sigset_t none;
        sigemptyset(&none);
        while (!interrupted) sigsuspend(&none);
    } catch (const std::exception& error) {
        return fail(1, error.what());
    }
    return 0;
}
