#include "tests/support/display/ConstraintSet.h"

#include <array>
#include <iomanip>
#include <limits>
#include <sstream>

namespace vemo::test {

namespace {

using plat::layout::SolverAttribute;
using plat::ui::Relation;

constexpr std::array<std::pair<SolverAttribute, const char*>, 9> kAttributes = {{
    {SolverAttribute::none, "none"},
    {SolverAttribute::left, "left"},
    {SolverAttribute::right, "right"},
    {SolverAttribute::top, "top"},
    {SolverAttribute::bottom, "bottom"},
    {SolverAttribute::width, "width"},
    {SolverAttribute::height, "height"},
    {SolverAttribute::centerX, "centerX"},
    {SolverAttribute::centerY, "centerY"},
}};
constexpr std::array<std::pair<Relation, const char*>, 3> kRelations = {{
    {Relation::equal, "="},
    {Relation::lessThanOrEqual, "<="},
    {Relation::greaterThanOrEqual, ">="},
}};

// A value missing from the table becomes "?", which valueIn() does not find, so read() rejects
// such a line rather than guessing.
template <class Table, class Value> const char* nameIn(const Table& table, Value value) {
    for (const auto& [known, name] : table)
        if (known == value) return name;
    return "?";
}
template <class Table, class Value> bool valueIn(const Table& table, const std::string& name, Value& value) {
    for (const auto& [known, text] : table)
        if (name == text) {
            value = known;
            return true;
        }
    return false;
}

std::string viewName(int view) { return view == ConstraintSet::kWindow ? "window" : std::to_string(view); }

// Accepts "window" or the index of a view already read, so view lines must come before the
// constraints that use them. With two views, "1" passes while "2" and "-1" fail; "1x" fails
// because the number does not reach the end of the word.
bool readView(std::istream& in, size_t views, int& view) {
    std::string word;
    if (!(in >> word)) return false;
    if (word == "window") {
        view = ConstraintSet::kWindow;
        return true;
    }
    std::istringstream number(word);
    return number >> view && number.eof() && view >= 0 && size_t(view) < views;
}

}  // namespace

std::string ConstraintSet::text() const {
    std::ostringstream out;
    // 17 significant digits are enough for a double to read back as exactly the same value.
    out << std::setprecision(std::numeric_limits<double>::max_digits10);
    out << "window " << width << " " << height << (rightToLeft ? " rtl" : " ltr") << "\n";
    // read() takes the kind and the quoted identifier as one word each, so neither may contain
    // whitespace if the text is to be read back.
    for (size_t i = 0; i < views.size(); ++i)
        out << "view " << i << " " << views[i].kind << " '" << views[i].identifier << "' intrinsic "
            << views[i].intrinsicWidth << " " << views[i].intrinsicHeight << "\n";
    for (const auto& c : constraints)
        out << "constraint " << viewName(c.target) << " " << nameIn(kAttributes, c.targetAttribute) << " "
            << nameIn(kRelations, c.relation) << " " << viewName(c.source) << " "
            << nameIn(kAttributes, c.sourceAttribute) << " " << c.multiplier << " " << c.constant << " " << c.priority
            << (c.measure ? " measure" : "") << "\n";
    return out.str();
}

// Parses line by line and gives up at the first line that does not fit, so a caller never gets a
// partial set. `error` may be null, and is left untouched on success.
std::optional<ConstraintSet> ConstraintSet::read(std::string_view text, std::string* error) {
    ConstraintSet set;
    bool sized = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Captures `line` by reference, so the message quotes whichever line is current at the time of
    // failure.
    auto fail = [&]() -> std::optional<ConstraintSet> {
        if (error) *error = "cannot read: " + line;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        if (word == "window") {
            std::string direction;
            if (!(in >> set.width >> set.height >> direction) || (direction != "ltr" && direction != "rtl"))
                return fail();
            set.rightToLeft = direction == "rtl";
            sized = true;
        } else if (word == "view") {
            size_t number = 0;
            View view;
            std::string identifier, label;
            // The written number must equal the count of views so far, which keeps indices dense
            // and in order: 0, 1, 2. The length check stops a lone quote from passing as both the
            // opening and the closing one; '' is a valid empty identifier.
            if (!(in >> number >> view.kind >> identifier >> label >> view.intrinsicWidth >> view.intrinsicHeight) ||
                number != set.views.size() || identifier.size() < 2 || identifier.front() != '\'' ||
                identifier.back() != '\'' || label != "intrinsic")
                return fail();
            view.identifier = identifier.substr(1, identifier.size() - 2);
            set.views.push_back(std::move(view));
        } else if (word == "constraint") {
            Constraint c;
            std::string targetAttribute, relation, sourceAttribute;
            // The conditions run left to right and consume the words in the order text() writes
            // them, for example "constraint 1 left = window left 1 20 1000". Reordering them would
            // misread the line.
            if (!readView(in, set.views.size(), c.target) || !(in >> targetAttribute >> relation) ||
                !readView(in, set.views.size(), c.source) || !(in >> sourceAttribute) ||
                !(in >> c.multiplier >> c.constant >> c.priority) ||
                !valueIn(kAttributes, targetAttribute, c.targetAttribute) ||
                !valueIn(kRelations, relation, c.relation) || !valueIn(kAttributes, sourceAttribute, c.sourceAttribute))
                return fail();
            if (in >> word) {
                if (word != "measure") return fail();
                c.measure = true;
            }
            set.constraints.push_back(c);
        } else {
            return fail();
        }
        // Catches leftover words after a complete line of any kind, including anything that
        // follows "measure".
        if (in >> word) return fail();
    }
    // The window line may stand anywhere, but without one there is no size to lay out against.
    // `line` is replaced so that the message names this cause.
    if (!sized) {
        line = "(no window line)";
        return fail();
    }
    return set;
}

// views_ and frames_ are filled in step, so one index serves both. frameOf_ captures `this` and
// returns pointers into frames_, so a copied or moved Mapping would still look things up in the
// original.
ConstraintSet::Mapping::Mapping(const ConstraintSet& set, plat::layout::SimplexSolver& solver) : set_(set) {
    for (size_t i = 0; i < set.views.size(); ++i) {
        views_.push_back(plat::ui::View::make());
        frames_.push_back({solver.newVariable(), solver.newVariable(), solver.newVariable(), solver.newVariable()});
    }
    // Views are matched by address; an unknown view gives null.
    frameOf_ = [this](const plat::ui::View& view) -> const plat::layout::FrameVariables* {
        for (size_t i = 0; i < views_.size(); ++i)
            if (views_[i].get() == &view) return &frames_[i];
        return nullptr;
    };
}

std::optional<plat::layout::LinearConstraint> ConstraintSet::Mapping::linear(const Constraint& c) const {
    // The window becomes a null view and has no variables; its width and height are passed to
    // linearOf as plain numbers. Any other index out of range makes at() throw.
    auto viewOf = [&](int number) { return number == kWindow ? nullptr : views_.at(size_t(number)).get(); };
    const plat::layout::SolverConstraint value{viewOf(c.target),  c.targetAttribute, c.relation, viewOf(c.source),
                                               c.sourceAttribute, c.multiplier,      c.constant, c.priority};
    return plat::layout::linearOf(value, {set_.width, set_.height}, frameOf_);
}

}  // namespace vemo::test
