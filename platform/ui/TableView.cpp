/*
 * Maps rows in sections to cells, holding cells on screen only for visible rows. A reload caches
 * the row counts, and positions are worked out from that cache until the next reload. Cells move
 * between visible_ and a pool keyed by reuse identifier: reloadData and contentOffsetChanged put
 * them back, showRow asks the data source for a cell, and the source can take a pooled one with
 * dequeueReusableCell. The selection is a single path kept apart from the cells, so it survives
 * its row scrolling out of view.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cassert>

#include "platform/ui/MainThread.h"
#include "platform/ui/Nib.h"

namespace plat::ui {

Ref<TableView> TableView::make(Rect frame) { return std::make_shared<TableView>(frame); }

void TableView::registerNib(Ref<Nib> nib, const std::string& identifier) {
    PLAT_UI_MAIN();
    // The latest registration wins. makeCell looks at factories first, so a leftover one would
    // hide the new nib.
    factories_.erase(identifier);
    nibs_[identifier] = std::move(nib);
}

void TableView::registerClass(CellFactory factory, const std::string& identifier) {
    PLAT_UI_MAIN();
    nibs_.erase(identifier);
    factories_[identifier] = std::move(factory);
}

Ref<TableViewCell> TableView::makeCell(const std::string& identifier) {
    Ref<TableViewCell> cell;
    if (auto f = factories_.find(identifier); f != factories_.end() && f->second) {
        cell = f->second();
    } else if (auto n = nibs_.find(identifier); n != nibs_.end() && n->second) {
        auto roots = n->second->instantiate(nullptr);
        // Only the nib's first root is considered as the cell.
        if (!roots.empty()) cell = kindOf<TableViewCell>(roots.front());
    }
    // The identifier names the pool the cell later goes back to, so a cell without one takes the
    // name it was asked for under; otherwise it would not be found there again.
    if (cell && cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
    return cell;
}

Ref<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    PLAT_UI_MAIN();
    auto& pool = pool_[identifier];
    if (!pool.empty()) {
        Ref<TableViewCell> cell = pool.back();
        pool.pop_back();
        return cell;
    }
    return makeCell(identifier);
}

Ref<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, IndexPath indexPath) {
    (void)indexPath;
    Ref<TableViewCell> cell = dequeueReusableCell(identifier);
    assert(cell && "dequeue of a cell identifier that was never registered");
    return cell;
}

int TableView::numberOfRows(int section) const {
    return section >= 0 && section < int(rowCounts_.size()) ? rowCounts_[size_t(section)] : 0;
}

void TableView::setRowHeight(double height) {
    PLAT_UI_MAIN();
    notePropertySet("rowHeight");
    rowHeight_ = height;
}

void TableView::setSeparatorColor(std::optional<Color> color) {
    PLAT_UI_MAIN();
    notePropertySet("separatorColor");
    separatorColor_ = color;
}

void TableView::setVisibleRows(int first, int count) { visibleWindow_ = std::make_pair(first, count); }

std::vector<IndexPath> TableView::visibleRows() const {
    std::vector<IndexPath> out;
    // Runs on across sections: with counts {2, 3}, row 1 of section 1 has global index 3.
    int global = 0;
    for (int s = 0; s < int(rowCounts_.size()); ++s)
        for (int r = 0; r < rowCounts_[size_t(s)]; ++r, ++global) {
            bool visible;
            if (visibleWindow_) {
                visible = global >= visibleWindow_->first && global < visibleWindow_->first + visibleWindow_->second;
            } else {
                // Any part of the row within the view.
                double top = global * rowHeight_;
                // With 44-point rows, an offset of 50 and a height of 100, rows 1 (from 44) to 3
                // (from 132) are visible; row 0 ends at 44 and row 4 starts at 176, so both are
                // out.
                visible = top + rowHeight_ > contentOffset().y && top < contentOffset().y + frame().size.height;
            }
            if (visible) out.push_back({s, r});
        }
    return out;
}

void TableView::reloadData() {
    PLAT_UI_MAIN();
    // The callbacks below may release the table, so it holds itself until the end.
    Ref<View> keep = ref();
    auto source = dataSource_.lock();
    rowCounts_.clear();
    if (source) {
        int sections = source->numberOfSections(*this);
        // A negative count from the source is taken as no rows.
        for (int s = 0; s < sections; ++s) rowCounts_.push_back(std::max(0, source->numberOfRows(*this, s)));
    }
    for (auto& [path, cell] : visible_) {
        cell->removeFromSuperview();
        cell->prepareForReuse();
        pool_[cell->reuseIdentifier()].push_back(cell);
    }
    visible_.clear();
    // Cleared before any row is shown, so a selectRow made inside cellForRow is not lost.
    selected_.reset();
    if (!source) return;
    for (IndexPath path : visibleRows()) showRow(*source, path);
}

void TableView::showRow(TableViewDataSource& source, IndexPath path) {
    Ref<TableViewCell> cell = source.cellForRow(*this, path);
    if (!cell) return;
    int global = 0;
    for (int s = 0; s < path.section; ++s) global += rowCounts_[size_t(s)];
    global += path.row;
    cell->setFrame(Rect(0, global * rowHeight_, frame().size.width, rowHeight_));
    visible_[path] = cell;
    addSubview(cell);
    // A selectRow made inside cellForRow finds no visible cell for this path yet, so the cell is
    // marked here. This also marks a selected row that scrolls back in.
    if (selected_ == path) cell->setSelected(true, false);
    if (auto d = delegate_.lock()) d->willDisplay(*this, *cell, path);
}

void TableView::contentOffsetChanged() {
    // A fixed window doesn't depend on the offset, so scrolling leaves its rows alone.
    if (visibleWindow_) return;
    Ref<View> keep = ref();
    auto source = dataSource_.lock();
    if (!source) return;
    const std::vector<IndexPath> rows = visibleRows();
    // Cells that left the view are pooled first, so the rows coming in can reuse them.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (std::find(rows.begin(), rows.end(), it->first) != rows.end()) {
            ++it;
            continue;
        }
        Ref<TableViewCell> cell = it->second;
        it = visible_.erase(it);
        cell->removeFromSuperview();
        cell->prepareForReuse();
        pool_[cell->reuseIdentifier()].push_back(cell);
    }
    for (IndexPath path : rows)
        if (!visible_.count(path)) showRow(*source, path);
}

double TableView::contentHeight() const {
    int rows = 0;
    for (int count : rowCounts_) rows += count;
    return rows * rowHeight_;
}

Ref<TableViewCell> TableView::cellForRow(IndexPath indexPath) const {
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (auto& [path, cell] : visible_) out.push_back(path);
    return out;
}

void TableView::selectRow(std::optional<IndexPath> indexPath, bool animated, ScrollPosition position) {
    PLAT_UI_MAIN();
    (void)position;
    if (selected_ && selected_ != indexPath)
        if (auto old = cellForRow(*selected_)) old->setSelected(false, animated);
    // While no counts are cached, any non-negative path is accepted; once there are counts, a row
    // past the end means no selection.
    if (indexPath && (indexPath->section < 0 || indexPath->row < 0 ||
                      (!rowCounts_.empty() && indexPath->row >= numberOfRows(indexPath->section))))
        indexPath.reset();
    selected_ = indexPath;
    if (selected_)
        if (auto cell = cellForRow(*selected_)) cell->setSelected(true, animated);
}

void TableView::deselectRow(IndexPath indexPath, bool animated) {
    PLAT_UI_MAIN();
    if (selected_ != indexPath) return;
    selected_.reset();
    if (auto cell = cellForRow(indexPath)) cell->setSelected(false, animated);
}

bool TableView::userSelectRow(IndexPath indexPath) {
    PLAT_UI_MAIN();
    Ref<View> keep = ref();
    Ref<TableViewCell> cell = cellForRow(indexPath);
    if (!cell || !cell->isUserInteractionEnabled()) return false;
    if (selected_ && *selected_ != indexPath) {
        IndexPath previous = *selected_;
        // Cleared before the callback, so the delegate sees no selection while the previous row is
        // being deselected.
        selected_.reset();
        if (auto old = cellForRow(previous)) old->setSelected(false, false);
        if (auto d = delegate_.lock()) d->didDeselectRow(*this, previous);
    }
    cell->setHighlighted(true, false);
    cell->setHighlighted(false, false);
    selected_ = indexPath;
    cell->setSelected(true, false);
    if (auto d = delegate_.lock()) d->didSelectRow(*this, indexPath);
    return true;
}

}  // namespace plat::ui
