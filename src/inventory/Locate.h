#pragma once

// Finding the workbook object a list row names: the one lookup every feature shares.

#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "office/Excel.h"

namespace inventory {

// What a row names: a chart sheet, a chart object on a worksheet, or a named range.
struct Located {
    enum class Kind { ChartSheet, ChartObject, Range };
    Kind kind = Kind::Range;
    std::shared_ptr<office::Sheet> sheet;              // the chart sheet, or the sheet holding it
    std::shared_ptr<office::ChartObject> chartObject;  // a chart object's
    std::optional<office::Range> range;                // a named range's
};

// The kind a row's name and type cells stand for: "{Chart Sheet}" names a chart sheet, the type
// "Embedded" a chart object, anything else a named range.
Located::Kind kindOf(const QString& name, const QString& type);

// Looks the item up in `workbook` (which may be null): the sheet by name, then the chart object
// on it by name, or the name on that sheet first and then as a workbook name. Selects nothing.
// Throws office::Error: no workbook, ObjectNotSet; no such sheet, NotFound; no such chart object
// or name, Application, as the office's own collections report them.
Located LocateItem(office::Workbook* workbook, const QString& name, const QString& sheet,
                   const QString& type);

// What lookups in one workbook have read, kept for the next: each sheet by name (finding one asks
// the office about every sheet) and the chart objects of each sheet (reading them asks about
// every shape of the sheet). What a lookup could not read is asked again next time.
struct ReadItems {
    // The sheet of that name; null when there is none. Throws office::Error.
    std::shared_ptr<office::Sheet> sheet(office::Workbook& workbook, const QString& name);
    // The chart objects of the sheet of that name. Throws office::Error.
    const std::vector<std::shared_ptr<office::ChartObject>>& chartObjects(
        const office::Sheet& sheet, const QString& name);

  private:
    std::map<QString, std::shared_ptr<office::Sheet>> sheets_;
    std::map<QString, std::vector<std::shared_ptr<office::ChartObject>>> chartObjects_;
};

// As above, with the sheets and chart objects `read` already holds, adding what it reads.
Located LocateItem(office::Workbook* workbook, const QString& name, const QString& sheet,
                   const QString& type, ReadItems& read);

}  // namespace inventory
