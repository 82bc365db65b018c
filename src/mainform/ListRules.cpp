/*
 * Keeps the main form's list rules apart from the widgets, so they work on any run::ItemList.
 * exportedInMode decides whether a row goes out. selectAll and coloursForMode turn that into
 * row-by-row results, and storedRows copies each row into the state sheet's form. Nothing here
 * writes to the list: the caller applies the returned vectors, whose indices are list rows at the
 * time of the call.
 */
#include "mainform/ListRules.h"

namespace mainform {

// In new-slides mode every checked row counts. With predefined slides a checked row also needs a
// non-empty slide cell, so checked with slide "" gives false.
bool exportedInMode(const run::ListRow& row, bool predefinedSlides) {
    return row.checked && (!predefinedSlides || !row.slide().isEmpty());
}

std::vector<RowChange> selectAll(const run::ItemList& list, bool check, bool predefinedSlides,
                                 const MultiArea& multiArea) {
    std::vector<RowChange> changes;
    for (int i = 0; i < list.rowCount(); ++i) {
        run::ListRow row = list.row(i);
        // Skipped rows get no RowChange at all, so the vector can be shorter than the list.
        if (multiArea(i, row)) continue;
        row.checked = check;
        // The test uses the new check. A row checked in predefined mode without a slide number
        // gets Keep, not Exported.
        const RowColour colour = !check                                  ? RowColour::Grey
                                 : exportedInMode(row, predefinedSlides) ? RowColour::Exported
                                                                         : RowColour::Keep;
        changes.push_back({i, check, colour});
    }
    return changes;
}

std::vector<RowColour> coloursForMode(const run::ItemList& list, bool predefinedSlides,
                                      const MultiArea& multiArea) {
    std::vector<RowColour> colours;
    colours.reserve(static_cast<size_t>(list.rowCount()));
    for (int i = 0; i < list.rowCount(); ++i) {
        const run::ListRow row = list.row(i);
        colours.push_back(multiArea(i, row)                       ? RowColour::Keep
                          : exportedInMode(row, predefinedSlides) ? RowColour::Exported
                                                                  : RowColour::Grey);
    }
    return colours;
}

std::vector<statesheet::StoredRow> storedRows(const run::ItemList& list) {
    std::vector<statesheet::StoredRow> rows;
    rows.reserve(static_cast<size_t>(list.rowCount()));
    for (int i = 0; i < list.rowCount(); ++i) {
        const auto r = list.row(i);
        statesheet::StoredRow s;
        s.name = r.text;
        s.sheet = r.sheet();
        s.slide = r.slide();
        s.sheetOrder = r.sheetOrder();
        s.checked = r.checked;
        s.type = r.type();
        s.order = r.order();
        s.key = r.key();
        s.caption = r.caption();
        rows.push_back(std::move(s));
    }
    return rows;
}

}  // namespace mainform
