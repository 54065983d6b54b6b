#include "tests/support/display/ConstraintSet.h"

#include <array>
#include <iomanip>
#include <limits>
#include <sstream>

namespace vemo::test {

namespace {

using plat::display::SolverAttribute;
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
    out << std::setprecision(std::numeric_limits<double>::max_digits10);
    out << "window " << width << " " << height << (rightToLeft ? " rtl" : " ltr") << "\n";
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

std::optional<ConstraintSet> ConstraintSet::read(std::string_view text, std::string* error) {
    ConstraintSet set;
    bool sized = false;
    std::istringstream lines{std::string(text)};
    std::string line;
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
            if (!(in >> number >> view.kind >> identifier >> label >> view.intrinsicWidth >> view.intrinsicHeight) ||
                number != set.views.size() || identifier.size() < 2 || identifier.front() != '\'' ||
                identifier.back() != '\'' || label != "intrinsic")
                return fail();
            view.identifier = identifier.substr(1, identifier.size() - 2);
            set.views.push_back(std::move(view));
        } else if (word == "constraint") {
            Constraint c;
            std::string targetAttribute, relation, sourceAttribute;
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
        if (in >> word) return fail();
    }
    if (!sized) {
        line = "(no window line)";
        return fail();
    }
    return set;
}

ConstraintSet::Linear ConstraintSet::linear(const Constraint& c, const std::vector<Frame>& frames) const {
    Linear out;
    out.constant = -c.constant;
    auto side = [&](int view, SolverAttribute attribute, double sign) {
        if (attribute == SolverAttribute::none) return;
        if (view == kWindow) {
            const double values[] = {0, 0, width, 0, height, width, height, width / 2, height / 2};
            out.constant += sign * values[int(attribute)];
            return;
        }
        const auto [left, top, w, h] = frames[size_t(view)];
        auto& terms = out.terms;
        switch (attribute) {
        case SolverAttribute::left: terms.push_back({left, sign}); break;
        case SolverAttribute::right: terms.insert(terms.end(), {{left, sign}, {w, sign}}); break;
        case SolverAttribute::top: terms.push_back({top, sign}); break;
        case SolverAttribute::bottom: terms.insert(terms.end(), {{top, sign}, {h, sign}}); break;
        case SolverAttribute::width: terms.push_back({w, sign}); break;
        case SolverAttribute::height: terms.push_back({h, sign}); break;
        case SolverAttribute::centerX: terms.insert(terms.end(), {{left, sign}, {w, sign / 2}}); break;
        case SolverAttribute::centerY: terms.insert(terms.end(), {{top, sign}, {h, sign / 2}}); break;
        case SolverAttribute::none: break;
        }
    };
    side(c.target, c.targetAttribute, 1);
    side(c.source, c.sourceAttribute, -c.multiplier);
    return out;
}

}  // namespace vemo::test
