#pragma once
// Stand-ins for the grid in the tests of the hidden columns and rows: the
// displayed columns and rows a host gives the model, without any window.

#include "widgets/grid_model/Hidden.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Displayed columns of a grid: widths and the current column.
struct ColHost : IHiddenColHost {
    std::vector<int> widths;
    int col = 0;
    explicit ColHost(std::vector<int> w) : widths(std::move(w)) {}
    int ColCount() const override { return static_cast<int>(widths.size()); }
    void SetColCount(int v) override { widths.resize(static_cast<std::size_t>(v), 64); }
    int ColWidth(int d) const override { return widths.at(static_cast<std::size_t>(d)); }
    void SetColWidth(int d, int w) override { widths.at(static_cast<std::size_t>(d)) = w; }
    int CurrentCol() const override { return col; }
    void SetCurrentCol(int d) override { col = d; }
};

// Displayed rows: one text per row (enough to follow where rows go) plus height.
struct RowHost : IHiddenRowHost {
    std::vector<std::vector<std::string>> rows;
    std::vector<int> heights;
    explicit RowHost(int n)
    {
        for (int i = 0; i < n; ++i) {
            rows.push_back({"r" + std::to_string(i), "h" + std::to_string(i)});
            heights.push_back(20 + i);
        }
    }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    int RowHeight(int d) const override { return heights.at(static_cast<std::size_t>(d)); }
    std::unique_ptr<TGridRowCells> TakeRow(int d) override
    {
        auto& row = rows.at(static_cast<std::size_t>(d));
        auto cells = std::make_unique<TGridRowCells>();
        for (std::size_t c = 0; c < row.size(); ++c) cells->SetText(static_cast<int>(c), row[c]);
        row.clear();
        return cells;
    }
    void PutRow(int d, std::unique_ptr<TGridRowCells> cells, int h) override
    {
        rows.at(static_cast<std::size_t>(d)) = RowTexts(cells.get());
        heights.at(static_cast<std::size_t>(d)) = h;
    }
    static std::vector<std::string> RowTexts(const TGridRowCells* cells)
    {
        std::vector<std::string> row;
        if (cells) {
            row.resize(static_cast<std::size_t>(cells->Width()));
            cells->ForEach([&](int c, const TGridRowCells::Cell& cell) { row[static_cast<std::size_t>(c)] = cell.Text; });
        }
        return row;
    }
    void InsertRows(int d, int n) override
    {
        rows.insert(rows.begin() + d, static_cast<std::size_t>(n), std::vector<std::string>{});
        heights.insert(heights.begin() + d, static_cast<std::size_t>(n), 0);
    }
    void DeleteRows(int d, int n) override
    {
        rows.erase(rows.begin() + d, rows.begin() + d + n);
        heights.erase(heights.begin() + d, heights.begin() + d + n);
    }
    std::vector<std::string> FirstTexts() const
    {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.at(0));
        return out;
    }
};

// Displayed rows as the grid keeps them: an insertion past the last row
// goes at the end, and a list of rows comes back in one pass. Counts what
// it is asked to do and the rows it moves to make room (each row below an
// insertion point, once per call).
struct ListRowHost : RowHost {
    using RowHost::RowHost;
    int insertCalls = 0;
    int listCalls = 0;
    long long rowsMoved = 0;

    void InsertRows(int d, int n) override
    {
        ++insertCalls;
        d = std::clamp(d, 0, RowCount());
        rowsMoved += RowCount() - d;
        RowHost::InsertRows(d, n);
    }
    void InsertRowList(const std::vector<int>& at, std::vector<THiddenRowItem>& items) override
    {
        ++listCalls;
        if (at.empty()) return;
        rowsMoved += std::max(0, RowCount() - at.front());
        std::vector<std::vector<std::string>> newRows;
        std::vector<int> newHeights;
        std::size_t from = 0;
        const auto keep = [&] {
            newRows.push_back(std::move(rows[from]));
            newHeights.push_back(heights[from]);
            ++from;
        };
        for (std::size_t k = 0; k < at.size() && k < items.size(); ++k) {
            while (static_cast<int>(newRows.size()) < at[k]) keep();
            newRows.push_back(RowTexts(items[k].Cells.get()));
            newHeights.push_back(items[k].Height);
            items[k].Cells.reset();
        }
        while (from < rows.size()) keep();
        rows = std::move(newRows);
        heights = std::move(newHeights);
    }
};
