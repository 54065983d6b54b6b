// vemo-sim: runs the payment-server simulator until interrupted.
//   vemo-sim [--dna FILE] [--static DIR] [--ca-out FILE] [--host NAME]
// Prints the port, writes the test authority's PEM (to --ca-out, else to standard output) and, with
// --dna, prints a createPayment answer for that DNA. Clients must trust the authority and send
// the host name to 127.0.0.1:<port>.
#include "tools/sim/PaymentServerSimulator.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) { interrupted = 1; }

}  // namespace

int main(int argc, char** argv) {
    vemo::sim::PaymentServerSimulator::Options options;
    std::string dnaFile;
    std::string caOut;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--dna")
            dnaFile = argv[i + 1];
        else if (flag == "--static")
            options.staticDirectory = argv[i + 1];
        else if (flag == "--ca-out")
            caOut = argv[i + 1];
        else if (flag == "--host")
            options.host = argv[i + 1];
        else {
            std::cerr << "unknown option " << flag << "\n";
            return 2;
        }
    }
    try {
        vemo::sim::PaymentServerSimulator simulator(options);
        std::cout << "host " << options.host << "\nport " << simulator.port() << "\n";
        if (caOut.empty()) {
            std::cout << simulator.certificateAuthorityPem();
        } else {
            std::ofstream(caOut) << simulator.certificateAuthorityPem();
            std::cout << "authority " << caOut << "\n";
        }
        if (!dnaFile.empty()) {
            std::ifstream in(dnaFile);
            std::stringstream dna;
            dna << in.rdbuf();
            std::cout << "createPayment " << simulator.createPayment(dna.str()) << "\n";
        }
        std::cout.flush();
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        sigset_t none;
        sigemptyset(&none);
        while (!interrupted) sigsuspend(&none);
    } catch (const std::exception& error) {
        std::cerr << "vemo-sim: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
