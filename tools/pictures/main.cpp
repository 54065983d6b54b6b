// vemo-pictures: renders the library's screens to PNG in real GTK windows (the display component's
// in-process window capture), each reached by playing the user on a payment from the test
// fixtures, with test cards only, against the payment-server simulator on loopback HTTPS; the
// 3-D Secure page runs in the real web engine. Deterministic: a virtual clock (a real one only for
// the web page), the language, locale, screen size and idiom are set per picture. A run fails
// naming each picture whose screen has a view a person cannot reach or a text cut (PictureReading.h)
// or covered by a view drawn over it (PictureCovering.h).
// With --check it reads the pictures of a run back instead and fails naming each one missing or blank.
// --repeat N takes every picture N times in the one process; --solver-check also solves each
// screen's constraints once with the toolkit's own constraint solver and fails naming each view the
// display placed more than a point away from where the toolkit's sound solution puts it, unless the
// toolkit's solution breaks the constraints more (by their strengths) than the display's. The
// toolkit solves in a process of its own (PictureSolverCheck.h): where its solver fails on a
// screen's set (a critical, a crash), that is counted and said, and the set it was handed stays in
// the output folder (<picture>.<round>.toolkit-set.txt); it is the toolkit's failure, not the
// display's, and does not fail the run. Progress goes out unbuffered, so a log names the step a
// crash hit.
//
//   vemo-pictures --out DIR [--only NAME]... [--size small|phone|tablet] [--lang en|es|fr] [--repeat N]
//                 [--solver-check]
//   vemo-pictures --check DIR [same filters]      vemo-pictures --list

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "tools/pictures/PictureCheck.h"
#include "tools/pictures/PictureCovering.h"
#include "tools/pictures/PictureReading.h"
#include "tools/pictures/PictureScenes.h"
#include "tools/pictures/PictureStage.h"
#include "tools/pictures/PictureStudio.h"

#ifdef VEMO_PICTURES_SOLVER_CHECK
#include "tests/support/display/ToolkitSolve.h"
#include "tools/pictures/PictureSolverCheck.h"
#endif

// GTK, fontconfig, the web engine and the toolkit's modules keep memory until the process ends:
// no leak check here, as for the display tests (the headless tests leak-check the same code).
extern "C" int __lsan_is_turned_off() { return 1; }

namespace {

using namespace vemo::pictures;

constexpr const char* kUsage =
    "usage: vemo-pictures --out DIR [--only NAME]... [--size small|phone|tablet] [--lang en|es|fr]\n"
    "       vemo-pictures --check DIR [--only NAME]... [--size small|phone|tablet] [--lang en|es|fr]\n"
    "       vemo-pictures --list\n"
    "Renders every screen of the library to DIR/<name>-<size>-<lang>.png in a real window (needs a\n"
    "display: run under xvfb-run -a), small phone 320x568, phone 375x667 and tablet 768x1024, in en,\n"
    "es and fr; a build without the web engine leaves out the scenes that need it unless --only names\n"
    "them.\n"
    "  --only NAME   this scene only (repeatable; --list names them)\n"
    "  --size SIZE   small, phone or tablet only\n"
    "  --lang CODE   en, es or fr only\n"
    "  --check DIR   read the pictures back: fails naming each one missing or blank\n"
    "  --repeat N    take every picture N times in this process\n"
    "  --solver-check  compare each screen's frames with the toolkit's solver's\n"
    "  --list        the scenes and what each picture shows\n";

struct Arguments {
    std::string out;
    std::string check;
    bool list = false;
    std::set<std::string> only;
    std::string size;
    std::string language;
    int repeat = 1;
    bool solverCheck = false;
    std::string toolkitSolve;  // --toolkit-solve FILE: the child's side of --solver-check
};

bool known(const std::vector<std::string>& values, const std::string& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The arguments, or the exit status when the program should stop here (help or a usage error).
std::variant<Arguments, int> parse(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (flag == "--list") {
            args.list = true;
        } else if (flag == "--out" && hasValue) {
            args.out = argv[++i];
        } else if (flag == "--check" && hasValue) {
            args.check = argv[++i];
        } else if (flag == "--only" && hasValue) {
            args.only.insert(argv[++i]);
        } else if (flag == "--size" && hasValue) {
            args.size = argv[++i];
        } else if (flag == "--lang" && hasValue) {
            args.language = argv[++i];
        } else if (flag == "--repeat" && hasValue) {
            args.repeat = std::max(1, std::atoi(argv[++i]));
        } else if (flag == "--solver-check") {
            args.solverCheck = true;
        } else if (flag == "--toolkit-solve" && hasValue) {
            args.toolkitSolve = argv[++i];
            return args;
        } else {
            std::cerr << "vemo-pictures: unknown or incomplete option " << flag << "\n" << kUsage;
            return 2;
        }
    }
    for (const auto& name : args.only) {
        bool found = false;
        for (const auto& scene : pictureScenes()) found = found || name == scene.name;
        if (!found) {
            std::cerr << "vemo-pictures: no scene named " << name << " (see --list)\n";
            return 2;
        }
    }
    if (!args.size.empty() && !known(pictureSizes(), args.size)) {
        std::cerr << "vemo-pictures: --size takes small, phone or tablet\n";
        return 2;
    }
    if (!args.language.empty() && !known(pictureLanguages(), args.language)) {
        std::cerr << "vemo-pictures: --lang takes en, es or fr\n";
        return 2;
    }
    if (!args.list && args.out.empty() == args.check.empty()) {
        std::cerr << "vemo-pictures: give --out DIR or --check DIR\n" << kUsage;
        return 2;
    }
    return args;
}

#ifdef VEMO_PICTURES_WEB_ENGINE
constexpr bool kWebEngineBuilt = true;
#else
constexpr bool kWebEngineBuilt = false;
#endif

// Calls `each` for every picture the arguments select, formats outermost. A build without the web
// engine leaves the scenes that need it out unless they are named with --only.
template <class Each> void forEachPicture(const Arguments& args, Each each) {
    for (int round = 0; round < args.repeat; ++round)
        for (const auto& size : pictureSizes()) {
            if (!args.size.empty() && size != args.size) continue;
            for (const auto& language : pictureLanguages()) {
                if (!args.language.empty() && language != args.language) continue;
                for (const auto& scene : pictureScenes()) {
                    const bool selected =
                        args.only.empty() ? kWebEngineBuilt || !scene.webEngine : args.only.count(scene.name) > 0;
                    if (selected) each(scene, PictureFormat{size, language});
                }
            }
        }
}

// Whether the key window's frames match a one-shot solve by the toolkit's solver (or its solution
// is not sound); says what differs.
// A set the toolkit's solver failed on is named in `toolkitFailures` (the picture, the round).
bool solverMatches(PictureStage& stage, const PictureScene& scene, const PictureFormat& format, int round,
                   const std::string& out, std::vector<std::string>& toolkitFailures) {
#ifdef VEMO_PICTURES_SOLVER_CHECK
    const std::string name = pictureFileName(scene, format);
    const std::string setFile = name + "." + std::to_string(round) + ".toolkit-set.txt";
    const std::string setPath = (std::filesystem::path(out) / setFile).string();
    std::cout << "vemo-pictures: " << name << ": solving with the toolkit, set in " << setPath << std::endl;
    const auto set = vemo::test::toolkitSetOf(stage.window(), {format.width(), format.height()}, false);
    const auto run = solveInOwnProcess(set, setPath);
    if (!run.failure.empty()) {
        for (const auto& said : run.solution.said)
            std::cout << "vemo-pictures: " << name << ": the toolkit said " << said << "\n";
        std::cout << "vemo-pictures: " << name << ": the toolkit's solver failed on the set (" << run.failure
                  << "; kept in " << setPath << "); not compared" << std::endl;
        toolkitFailures.push_back(name + " in round " + std::to_string(round) + " (" + setFile + ": " + run.failure +
                                  ")");
        return true;
    }
    const auto compared = vemo::test::compareWithSolution(stage.window(), set, run.solution);
    std::cout << "vemo-pictures: " << name << ": " << compared.views << " views, " << compared.constraints
              << " constraints: "
              << (compared.sound
                      ? "largest difference " + std::to_string(compared.largest)
                      : std::to_string(compared.broken.size()) + " required broken by the toolkit (not compared)")
              << "\n";
    std::cout << "vemo-pictures:   weighted error: display " << compared.ownError << ", toolkit "
              << compared.toolkitError << "\n";
    for (const auto& broken : compared.broken) std::cout << "vemo-pictures:   toolkit broke " << broken << "\n";
    // Where the two differ, the toolkit's solution must be the better one (less weighted error,
    // beyond what rounding to points adds) for the display's to be wrong.
    const bool worse = compared.ownError > compared.toolkitError * (1 + 1e-3) + 1e-6;
    for (const auto& difference : compared.differences)
        (worse ? std::cerr : std::cout) << "vemo-pictures: " << name << ": " << difference
                                        << (worse ? "" : " (the toolkit's solution is no better)") << "\n";
    return compared.differences.empty() || !worse;
#else
    (void)stage, (void)scene, (void)format, (void)round, (void)out, (void)toolkitFailures;
    std::cerr << "vemo-pictures: --solver-check needs a build with the display's test support\n";
    return false;
#endif
}

int render(const Arguments& args) {
    std::error_code failure;
    std::filesystem::create_directories(args.out, failure);
    if (failure) {
        std::cerr << "vemo-pictures: cannot create " << args.out << ": " << failure.message() << "\n";
        return 1;
    }
    // The toolkit's software renderer draws the same pixels on every machine; no accessibility bus.
    setenv("GSK_RENDERER", "cairo", 0);
    setenv("GTK_A11Y", "none", 0);
    setenv("NO_AT_BRIDGE", "1", 0);
    // Every line out at once: when the process dies, its log ends at the step it died in.
    std::cout << std::unitbuf;
    PictureStudio studio;
    int failed = 0, written = 0, unreadable = 0, mismatched = 0;
    std::vector<std::string> toolkitFailures;
    std::map<std::string, int> rounds;  // the times each picture was taken
    forEachPicture(args, [&](const PictureScene& scene, const PictureFormat& format) {
        const std::string path = (std::filesystem::path(args.out) / pictureFileName(scene, format)).string();
        const int round = ++rounds[path];
        std::string error;
        const auto started = std::chrono::steady_clock::now();
        try {
            PictureStage stage(studio, format, scene.webEngine);
            if (stage.ready(&error) && scene.reach(stage, &error) && stage.shoot(path, &error)) {
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
                std::cout << "vemo-pictures: " << path << " (" << std::fixed << std::setprecision(1) << took.count()
                          << " s)" << std::endl;
                ++written;
                // What the picture shows must be reachable and readable by a person: every text
                // whole, and nothing drawn over it.
                auto faults = readingFaults(stage.window());
                for (auto& fault : coveringFaults(stage.window())) faults.push_back(std::move(fault));
                for (const auto& fault : faults)
                    std::cerr << "vemo-pictures: " << pictureFileName(scene, format) << ": " << fault << "\n";
                if (!faults.empty()) ++unreadable;
                if (args.solverCheck && !solverMatches(stage, scene, format, round, args.out, toolkitFailures))
                    ++mismatched;
                return;
            }
        } catch (const std::exception& escaped) {
            error = escaped.what();
        }
        std::cerr << "vemo-pictures: " << pictureFileName(scene, format) << ": " << error << "\n";
        ++failed;
    });
    std::cout << "vemo-pictures: " << written << " pictures written" << (failed ? ", " : "")
              << (failed ? std::to_string(failed) + " failed" : "") << (unreadable ? ", " : "")
              << (unreadable ? std::to_string(unreadable) + " with a view out of reach or a text cut or covered" : "")
              << (mismatched ? ", " + std::to_string(mismatched) + " placed unlike the toolkit's solver" : "")
              << (toolkitFailures.empty()
                      ? ""
                      : ", " + std::to_string(toolkitFailures.size()) + " sets the toolkit's solver failed on")
              << "\n";
    for (const auto& finding : toolkitFailures)
        std::cout << "vemo-pictures: the toolkit's solver failed on " << finding << "\n";
    return failed || unreadable || mismatched ? 1 : 0;
}

int check(const Arguments& args) {
    int faults = 0, checked = 0;
    forEachPicture(args, [&](const PictureScene& scene, const PictureFormat& format) {
        const std::string name = pictureFileName(scene, format);
        const std::string fault = pictureFault((std::filesystem::path(args.check) / name).string(), int(format.width()),
                                               int(format.height()));
        ++checked;
        if (fault.empty()) return;
        std::cerr << "vemo-pictures: " << name << ": " << fault << "\n";
        ++faults;
    });
    std::cout << "vemo-pictures: " << checked << " pictures checked, " << faults << " missing or blank\n";
    return faults || checked == 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = parse(argc, argv);
    if (auto* exitCode = std::get_if<int>(&parsed)) return *exitCode;
    const Arguments& args = std::get<Arguments>(parsed);
#ifdef VEMO_PICTURES_SOLVER_CHECK
    if (!args.toolkitSolve.empty()) return toolkitSolveMain(args.toolkitSolve);
#endif
    if (args.list) {
        for (const auto& scene : pictureScenes()) std::cout << scene.name << "\t" << scene.shows << "\n";
        return 0;
    }
    try {
        return args.check.empty() ? render(args) : check(args);
    } catch (const std::exception& error) {
        std::cerr << "vemo-pictures: " << error.what() << "\n";
        return 1;
    }
}
