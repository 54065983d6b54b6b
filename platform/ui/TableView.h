#pragma once
// A list of rows, synchronous and without scrolling physics.
//
// What the library relies on:
//  - `reloadData` asks the counts, puts the visible cells back in the reuse pool
//    (`prepareForReuse`, other state kept), clears the selection, then asks `cellForRow` and calls
//    `willDisplay` for each visible row; the data source may call `selectRow` inside `cellForRow`;
//  - visible rows are those of which a part (from global row index × rowHeight, rowHeight high)
//    lies within [contentOffset.y, contentOffset.y + frame height), or the window set by
//    `setVisibleRows`; a change of the content offset puts the cells of rows that left the view
//    back in the reuse pool and asks `cellForRow` (and calls `willDisplay`) for rows that came in;
//  - `cellForRow` returns visible cells only, else null;
//  - `selectRow`/`deselectRow` are silent (no delegate calls) and update the visible cell;
//  - a user pick (`userSelectRow`, used by the driver) is ignored when the row is not visible or
//    its cell's interaction is off; otherwise it deselects the previous row (cell, then
//    `didDeselectRow`), highlights and unhighlights the cell, selects it, then `didSelectRow`;
//    picking the selected row again calls `didSelectRow` again.
// Single selection. Data source and delegate are held weakly. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace plat::ui {

class TableView;
class Nib;

class PLAT_EXPORT TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    virtual Ref<TableViewCell> cellForRow(TableView&, IndexPath indexPath) = 0;
};

class PLAT_EXPORT TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void willDisplay(TableView&, TableViewCell&, IndexPath) {}
    virtual void didSelectRow(TableView&, IndexPath) {}
    virtual void didDeselectRow(TableView&, IndexPath) {}
};

enum class ScrollPosition { none = 0, top, middle, bottom };

class PLAT_EXPORT TableView : public ScrollView {
public:
    using ScrollView::ScrollView;
    static Ref<TableView> make(Rect frame = {});
    std::string className() const override { return "TableView"; }

    // Both held weakly.
    void setDataSource(Weak<TableViewDataSource> source) { dataSource_ = std::move(source); }
    Ref<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(Weak<TableViewDelegate> delegate) { delegate_ = std::move(delegate); }
    Ref<TableViewDelegate> delegate() const { return delegate_.lock(); }

    using CellFactory = std::function<Ref<TableViewCell>()>;
    void registerNib(Ref<Nib> nib, const std::string& identifier);
    void registerClass(CellFactory factory, const std::string& identifier);
    // A pooled cell, else a new one of the registered kind, else null.
    Ref<TableViewCell> dequeueReusableCell(const std::string& identifier);
    // Always a cell; an unregistered identifier is a programming error (asserts; null in release).
    Ref<TableViewCell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath);

    void reloadData();
    // The visible cell at `indexPath`, or null.
    Ref<TableViewCell> cellForRow(IndexPath indexPath) const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    int numberOfSections() const { return int(rowCounts_.size()); }
    int numberOfRows(int section) const;

    double rowHeight() const { return rowHeight_; }
    // The height of all the rows (the rows counted at the last reload).
    double contentHeight() const;
    void setRowHeight(double height);
    std::optional<Color> separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<Color> color);
    // Tests: fixes the visible rows to global indices [first, first + count); reload to apply.
    void setVisibleRows(int first, int count);

    void selectRow(std::optional<IndexPath> indexPath, bool animated, ScrollPosition position);
    void deselectRow(IndexPath indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }

    // The user's tap on a row (see above); returns whether it had an effect.
    bool userSelectRow(IndexPath indexPath);

protected:
    void contentOffsetChanged() override;

private:
    Weak<TableViewDataSource> dataSource_;
    Weak<TableViewDelegate> delegate_;
    std::vector<IndexPath> visibleRows() const;
    void showRow(TableViewDataSource& source, IndexPath path);
    Ref<TableViewCell> makeCell(const std::string& identifier);

    std::map<std::string, CellFactory> factories_;
    std::map<std::string, Ref<Nib>> nibs_;
    std::map<std::string, std::vector<Ref<TableViewCell>>> pool_;
    std::map<IndexPath, Ref<TableViewCell>> visible_;
    std::vector<int> rowCounts_;
    std::optional<IndexPath> selected_;
    std::optional<std::pair<int, int>> visibleWindow_;
    double rowHeight_ = 44;
    std::optional<Color> separatorColor_;
};

}  // namespace plat::ui
