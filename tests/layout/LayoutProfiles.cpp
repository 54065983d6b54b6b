#include "tests/layout/LayoutProfiles.h"

#include <algorithm>
#include <random>

namespace vemo::test::solver_script {

namespace {

constexpr double kFractions[] = {0.9, 0.8, 0.75, 2.0 / 3, 0.6, 1.0 / 3, 0.5, 1.1};
constexpr double kAspects[] = {4.0 / 3, 3.0 / 2, 21.0 / 9, 16.0 / 9, 3.0 / 4, 2.0 / 3, 9.0 / 21, 9.0 / 16};
constexpr double kWidths[] = {320, 375, 414, 768, 1024, 1366.5};
constexpr double kHeights[] = {568, 667, 736, 1024, 1366};
constexpr double kMargins[] = {0.5, 0.5, 0, 1, 8, 16};
constexpr double kNudges[] = {0.5, -0.5, 1.0 / 3, -1.0 / 3};
// The display's strengths: priority p is p³ (1000 is 10, 1e6 is 100).
constexpr double k1000 = 1000, k1e6 = 1e6;

// A window and its views as the display hands them to the solver.
class Window {
public:
    Window(uint64_t seed, const LayoutProfile& profile) : random_(seed), profile_(profile) {}

    std::vector<Op> make() {
        open();
        const size_t views = std::max(between(profile_.fewestViews, profile_.mostViews), groups_.size());
        for (size_t i = 0; i < views; ++i) {
            group_ = i % groups_.size();
            addView(line().size());
        }
        const size_t steps = between(profile_.fewestSteps, profile_.mostSteps);
        for (size_t i = 0; i < steps; ++i) {
            pickGroup();
            step();
        }
        for (size_t i = 0; i < profile_.replacements; ++i) {
            pickGroup();
            if (below(8) == 0) resize();
            removeView(0);
            addView(line().size());
        }
        return std::move(ops_);
    }

private:
    using Terms = std::vector<std::pair<int, double>>;
    struct View {
        int left, top, width, height;
    };
    // What a row (or column) of views lies in: the window (no variable for its left and top: -1) or
    // a box of its own in the window.
    struct Group {
        View frame;
        std::vector<View> views;
    };
    // A constraint that goes with the views it names: a margin's constant is `sign` × the margin,
    // a wish's (a preferred size) −its value.
    struct Placed {
        int name;
        Terms terms;
        enum Kind { plain, margin, wish } kind;
        double sign;
    };

    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    size_t between(size_t low, size_t high) { return low + below(high - low + 1); }
    template <typename T, size_t N> T pick(const T (&from)[N]) { return from[below(N)]; }
    double pick(std::initializer_list<double> from) { return *(from.begin() + long(below(from.size()))); }
    int next() { return name_++; }

    int place(Terms terms, double constant, Relation relation, double strength, Placed::Kind kind = Placed::plain,
              double sign = 0) {
        const int name = next();
        placed_.push_back({name, terms, kind, sign});
        ops_.push_back(add(name, std::move(terms), constant, relation, strength));
        return name;
    }

    void open() {
        row_ = below(2);
        width_ = next();
        height_ = next();
        ops_.push_back(variable(width_));
        ops_.push_back(variable(height_));
        place({{width_, 1}}, -100, ge, kReq);
        place({{height_, 1}}, -100, ge, kReq);
        wide_ = pick(kWidths);
        tall_ = pick(kHeights);
        const bool pinnedWidth = below(2);
        ops_.push_back(edit(width_, pinnedWidth ? kPin : k1e6, wide_));
        ops_.push_back(edit(height_, pinnedWidth ? k1e6 : kPin, tall_));
        if (profile_.groups <= 1) {
            groups_.push_back({View{-1, -1, width_, height_}, {}});
            return;
        }
        for (size_t g = 0; g < profile_.groups; ++g) addBox();
    }

    // A box for a row (or column) of views, stacked the other way after the last one in the window:
    // it fills the window across the stack (a wish) and is as small along it as its views let it be.
    void addBox() {
        const View box{next(), next(), next(), next()};
        for (int v : {box.left, box.top, box.width, box.height}) ops_.push_back(variable(v));
        place({{box.width, 1}}, 0, ge, kReq);
        place({{box.height, 1}}, 0, ge, kReq);
        place({{box.left, 1}}, -margin_, ge, kReq, Placed::margin, -1);
        place({{box.top, 1}}, -margin_, ge, kReq, Placed::margin, -1);
        // The stack runs across the views' row: down the window for rows, along it for columns.
        const auto [start, extent] = row_ ? std::pair{&View::top, &View::height} : std::pair{&View::left, &View::width};
        const auto [side, span] = row_ ? std::pair{&View::left, &View::width} : std::pair{&View::top, &View::height};
        const int window = row_ ? height_ : width_, across = row_ ? width_ : height_;
        place({{box.*start, 1}, {box.*extent, 1}, {window, -1}}, margin_, le, k750, Placed::margin, 1);
        place({{box.*side, 1}, {box.*span, 1}, {across, -1}}, margin_, le, kReq, Placed::margin, 1);
        place({{box.*side, 1}, {box.*span, 1}, {across, -1}}, margin_, eq, pick({kPin, k750}), Placed::margin, 1);
        place({{box.*extent, 1}}, 0, eq, 1.0);
        if (!groups_.empty()) {
            const View& last = groups_.back().frame;
            place({{box.*start, 1}, {last.*start, -1}, {last.*extent, -1}}, -margin_, eq, kReq, Placed::margin, -1);
            place({{box.*side, 1}, {last.*side, -1}}, 0, eq, kReq);
        }
        groups_.push_back({box, {}});
    }

    // The row (or column) the next step is made in.
    void pickGroup() {
        if (groups_.size() > 1) group_ = below(groups_.size());
    }
    // The views of that row (or column).
    std::vector<View>& line() { return groups_[group_].views; }
    // `terms` with the frame's `edge` taken off (none for the window's own left and top).
    static Terms within(Terms terms, int edge) {
        if (edge >= 0) terms.emplace_back(edge, -1);
        return terms;
    }

    // A view at `at` in the row (or column), tied to the views on either side.
    void addView(size_t at) {
        const View view{next(), next(), next(), next()};
        for (int v : {view.left, view.top, view.width, view.height}) ops_.push_back(variable(v));
        std::vector<View>& views = line();
        const View& frame = groups_[group_].frame;
        if (at > 0 && at < views.size()) untie(views[at - 1], views[at]);
        views.insert(views.begin() + long(at), view);
        place({{view.width, 1}}, 0, ge, kReq);
        place({{view.height, 1}}, 0, ge, kReq);
        place(within({{view.left, 1}}, frame.left), -margin_, ge, kReq, Placed::margin, -1);
        place(within({{view.top, 1}}, frame.top), -margin_, ge, kReq, Placed::margin, -1);
        place({{view.height, 1}, {view.width, -pick(kAspects)}}, 0, eq, pick({kReq, kReq, k750}));
        // Within the frame: across the row required, along it as the frame's height allows.
        const double across = row_ ? pick({kReq, kReq, kPin}) : pick({kPin, k750});
        const double along = row_ ? pick({kPin, k750}) : pick({kReq, kReq, kPin});
        place(within({{view.left, 1}, {view.width, 1}, {frame.width, -1}}, frame.left), margin_, le,
              row_ ? across : along, Placed::margin, 1);
        place(within({{view.top, 1}, {view.height, 1}, {frame.height, -1}}, frame.top), margin_, le,
              row_ ? along : across, Placed::margin, 1);
        // A preferred width, weak.
        place({{view.width, 1}}, -pick({120, 150, 229, 261, 285, 317}), eq, pick({k1000, 1.0}), Placed::wish, -1);
        if (at > 0) tie(views[at - 1], view);
        if (at + 1 < views.size()) tie(view, views[at + 1]);
        if (at == 0) centre(view);
    }

    // `second` after `first`: a margin between them, aligned across, its width a fraction of the first's.
    void tie(const View& first, const View& second) {
        const auto [start, extent] = row_ ? std::pair{&View::left, &View::width} : std::pair{&View::top, &View::height};
        const auto across = row_ ? &View::top : &View::left;
        place({{second.*start, 1}, {first.*start, -1}, {first.*extent, -1}}, -margin_, eq, pick({kReq, kReq, kPin}),
              Placed::margin, -1);
        place({{second.*across, 1}, {first.*across, -1}}, 0, eq, pick({kReq, k750, k250}));
        place({{second.width, 1}, {first.width, -pick(kFractions)}}, 0, eq, pick({kReq, kPin, k750}));
    }

    // What tied two views that are no longer neighbours goes.
    void untie(const View& first, const View& second) {
        const auto names = [](const Placed& p, const View& view) {
            return std::any_of(p.terms.begin(), p.terms.end(), [&](const auto& term) {
                return term.first == view.left || term.first == view.top || term.first == view.width ||
                       term.first == view.height;
            });
        };
        std::erase_if(placed_, [&](const Placed& p) {
            if (!names(p, first) || !names(p, second)) return false;
            ops_.push_back(remove(p.name));
            return true;
        });
    }

    // The first view centred across its frame, a wish.
    void centre(const View& view) {
        const View& frame = groups_[group_].frame;
        if (row_)
            place(within({{view.top, 1}, {view.height, 0.5}, {frame.height, -0.5}}, frame.top), 0, eq, k250);
        else
            place(within({{view.left, 1}, {view.width, 0.5}, {frame.width, -0.5}}, frame.left), 0, eq, k250);
    }

    void removeView(size_t at) {
        std::vector<View>& views = line();
        const View view = views[at];
        for (int v : {view.left, view.top, view.width, view.height}) {
            ops_.push_back(solver_script::removeVariable(v));
            std::erase_if(placed_, [&](const Placed& p) {
                return std::any_of(p.terms.begin(), p.terms.end(), [&](const auto& term) { return term.first == v; });
            });
            if (dragged_ == v) dragged_ = -1;
        }
        views.erase(views.begin() + long(at));
        if (at > 0 && at < views.size()) tie(views[at - 1], views[at]);
        if (at == 0 && !views.empty()) centre(views[0]);
    }

    void resize() {
        if (below(4) == 0) {
            tall_ += pick(kNudges);
            ops_.push_back(suggest(height_, tall_));
        } else {
            wide_ += pick(kNudges);
            ops_.push_back(suggest(width_, wide_));
        }
    }

    void step() {
        const size_t roll = below(100);
        if (roll < 30) return resize();
        if (roll < 40) {
            if (below(3) == 0) {
                tall_ = pick(kHeights);
                ops_.push_back(suggest(height_, tall_));
            }
            wide_ = pick(kWidths);
            return ops_.push_back(suggest(width_, wide_));
        }
        if (roll < 50) return changeMargin();
        if (roll < 57 && line().size() > 1) return removeView(below(line().size()));
        if (roll < 64) return addView(below(line().size() + 1));
        if (roll < 85) return drag();
        changeWish();
    }

    void changeMargin() {
        std::vector<const Placed*> margins;
        for (const Placed& p : placed_)
            if (p.kind == Placed::margin) margins.push_back(&p);
        if (margins.empty()) return;
        const Placed& p = *margins[below(margins.size())];
        ops_.push_back(setConstant(p.name, p.sign * pick(kMargins)));
    }

    void changeWish() {
        std::vector<const Placed*> wishes;
        for (const Placed& p : placed_)
            if (p.kind == Placed::wish) wishes.push_back(&p);
        if (wishes.empty()) return;
        ops_.push_back(setConstant(wishes[below(wishes.size())]->name, -pick({100, 150, 200, 229.5, 320, 400})));
    }

    // A view's position pressed by a finger: an edit, a few moves, let go.
    void drag() {
        if (dragged_ >= 0 && below(5) == 0) {
            ops_.push_back(removeEdit(dragged_));
            dragged_ = -1;
            return;
        }
        if (dragged_ < 0) {
            const View& view = line()[below(line().size())];
            dragged_ = below(2) ? view.left : view.top;
            at_ = pick({0.5, 16, 100, 200.5});
            ops_.push_back(edit(dragged_, pick({kPin, k750, k1e6}), at_));
            return;
        }
        at_ += pick({1, -1, 0.5, -0.5, 7.25, -7.25, 1.0 / 3});
        ops_.push_back(suggest(dragged_, at_));
    }

    std::mt19937_64 random_;
    LayoutProfile profile_;
    int name_ = 0;
    std::vector<Op> ops_;
    bool row_ = true;
    int width_ = 0, height_ = 0;
    double wide_ = 375, tall_ = 667, margin_ = 0.5;
    std::vector<Group> groups_;
    size_t group_ = 0;
    std::vector<Placed> placed_;
    int dragged_ = -1;
    double at_ = 0;
};

}  // namespace

bool layoutProfileNamed(const std::string& name, LayoutProfile* profile) {
    if (name == "window") {
        *profile = LayoutProfile{};
        return true;
    }
    if (name == "replaced") {
        *profile = LayoutProfile{3, 25, 40, 100, 10000};
        return true;
    }
    if (name == "long") {
        *profile = LayoutProfile{40, 60, 100, 400, 0};
        return true;
    }
    if (name == "rows") {
        *profile = LayoutProfile{8, 100, 100, 400, 0, 4};
        return true;
    }
    return false;
}

std::vector<Op> layoutOps(uint64_t seed, const LayoutProfile& profile) { return Window(seed, profile).make(); }

}  // namespace vemo::test::solver_script
