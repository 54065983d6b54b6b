/*
 * Carries one constraint set to a second run of this same executable and brings its solution back.
 * The parent half writes the set to a file and starts the program on it; the child half reads the
 * file, solves the set and prints a line per view and per message. The parent parses that text,
 * weighs it together with how the child ended, and returns the frames and one failure text. The
 * writer and the reader of these lines must change together.
 */
#include "tools/pictures/PictureSolverCheck.h"

#include <gtk/gtk.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

namespace vemo::pictures {

namespace {

using vemo::test::ConstraintSet;
using vemo::test::ToolkitSolution;

// "frame N x y width height", "none N" (no frame), "said MESSAGE".
std::string solutionText(const ToolkitSolution& solution) {
    std::ostringstream out;
    // Seventeen significant digits bring a double back exactly: 0.1 goes out as
    // 0.10000000000000001 and reads back as the same value, so the trip through text does not
    // shift a frame.
    out.precision(std::numeric_limits<double>::max_digits10);
    for (size_t i = 0; i < solution.frames.size(); ++i) {
        if (const auto& frame = solution.frames[i])
            out << "frame " << i << " " << frame->minX() << " " << frame->minY() << " " << frame->width() << " "
                << frame->height() << "\n";
        else
            out << "none " << i << "\n";
    }
    for (const auto& said : solution.said) out << "said " << said << "\n";
    return out.str();
}

// The solution the child printed, or nothing when its output cannot be read.
std::optional<ToolkitSolution> readSolution(const std::string& text, size_t views) {
    ToolkitSolution solution;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string word;
        size_t number = 0;
        in >> word;
        if (word == "said") {
            solution.said.push_back(line.substr(5));
            continue;
        }
        // A frame line must carry the next index: with two frames read, only number 2 is accepted.
        // A skipped, repeated or reordered view makes the whole output unreadable.
        if (!(in >> number) || number != solution.frames.size()) return std::nullopt;
        if (word == "none") {
            solution.frames.emplace_back();
        } else if (word == "frame") {
            double x = 0, y = 0, width = 0, height = 0;
            if (!(in >> x >> y >> width >> height)) return std::nullopt;
            solution.frames.emplace_back(plat::ui::Rect(x, y, width, height));
        } else {
            return std::nullopt;
        }
    }
    // Output that stops between two lines still parses, so the count catches it: two frame lines
    // for three views give nothing.
    if (solution.frames.size() != views) return std::nullopt;
    return solution;
}

}  // namespace

ToolkitRun solveInOwnProcess(const ConstraintSet& set, const std::string& setPath) {
    ToolkitRun run;
    {
        // Closed here: the file is the system's before the child starts, whatever the child does.
        std::ofstream out(setPath, std::ios::trunc);
        out << "# The constraint set handed to the toolkit's solver, in the order it was added.\n" << set.text();
        if (!out.flush()) {
            run.failure = "cannot write " + setPath;
            return run;
        }
    }
    char self[] = "/proc/self/exe";
    char flag[] = "--toolkit-solve";
    std::string path = setPath;
    char* argv[] = {self, flag, path.data(), nullptr};
    gchar* output = nullptr;
    gint status = 0;
    GError* error = nullptr;
    // The child's standard error is this process's: what the toolkit says is in the run's log.
    if (!g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &output, nullptr, &status, &error)) {
        run.failure = std::string("cannot start the toolkit's solve: ") + (error ? error->message : "?");
        g_clear_error(&error);
        return run;
    }
    const std::string printed = output ? output : "";
    g_free(output);
    const auto solution = readSolution(printed, set.views.size());
    // How the child ended is tested before what it printed: a crash can cut the output short, and
    // is then reported instead of the parse failure.
    if (WIFSIGNALED(status))
        run.failure = "the toolkit's solve ended by signal " + std::to_string(WTERMSIG(status));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.failure = "the toolkit's solve exited with status " + std::to_string(WEXITSTATUS(status));
    else if (!solution)
        run.failure = "the toolkit's solve printed what cannot be read";
    else if (!solution->said.empty())
        run.failure = "the toolkit said " + solution->said.front();
    // Filled in beside a failure too, so the caller can still print the toolkit's messages.
    if (solution) run.solution = *solution;
    if (run.failure.empty()) std::remove(setPath.c_str());
    return run;
}

int toolkitSolveMain(const std::string& setPath) {
    std::ifstream in(setPath);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto set = ConstraintSet::read(text.str(), &error);
    if (!set) {
        std::cerr << "vemo-pictures: " << setPath << ": " << error << "\n";
        return 2;
    }
    // Without a display gtk_init ends the process with a non-zero status, which the parent reports
    // as a failure.
    gtk_init();
    std::cout << solutionText(vemo::test::solveWithToolkit(*set)) << std::flush;
    return 0;
}

}  // namespace vemo::pictures
