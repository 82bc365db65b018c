// Reading a desktop file into the built-in office. Every fault names the key it was found at.

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <initializer_list>
#include <set>

#include "office/memory/Office.h"

namespace office::memory {

namespace {

// Lengths in points: positions from -MaxPoints, sizes from 0 (a slide or a page from 1 point).
constexpr double MaxPoints = 100000;

// Node pairs one JSON object with the file name and the dotted path that led to it, so every read
// and check can throw a DesktopError that names the exact place. Children made by object, element
// and member extend the path: a node at "excel.workbooks[0]" reading "name" reports
// "excel.workbooks[0].name". The file name is held by pointer, so the QString given to the
// constructor must outlive every Node built from it, children included.
class Node {
  public:
    Node(const QString& file, QJsonObject object, QString path)
        : file_(&file), o_(std::move(object)), path_(std::move(path)) {}

    const QString& file() const { return *file_; }
    const QJsonObject& raw() const { return o_; }
    // An empty path marks the top object, so its keys are reported bare rather than with a leading
    // dot.
    QString at(const QString& key) const { return path_.isEmpty() ? key : path_ + '.' + key; }
    QString path() const { return path_; }

    // Every fault ends here, joining file, place and text with ": ", as in "desk.json:
    // excel.running: expected true or false".
    [[noreturn]] void failAt(const QString& where, const QString& message) const {
        throw DesktopError(QStringLiteral("%1: %2: %3").arg(*file_, where, message).toStdString());
    }
    [[noreturn]] void fail(const QString& key, const QString& message) const {
        failAt(at(key), message);
    }
    // For faults about the object as a whole rather than one key; the top object, whose path is
    // empty, is shown as "(top)".
    [[noreturn]] void failHere(const QString& message) const {
        failAt(path_.isEmpty() ? QStringLiteral("(top)") : path_, message);
    }

    // Unknown keys are an error, so a typo never passes silently.
    void allow(std::initializer_list<const char*> keys) const {
        // Each key is compared with the list as plain text; the first unknown key met in iteration
        // order throws, so only one unknown key is reported per load.
        for (auto it = o_.begin(); it != o_.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == QLatin1String(k);
            if (!known) fail(it.key(), QStringLiteral("unknown key"));
        }
    }

    // has counts a key even when its value is JSON null, while hasValue treats null as absent;
    // readers that start from has therefore refuse a null instead of falling back.
    bool has(const QString& key) const { return o_.contains(key); }
    bool hasValue(const QString& key) const { return o_.contains(key) && !o_[key].isNull(); }

    // A missing key gives the fallback, but a present key of any other type, null included, is an
    // error rather than a fallback.
    QString string(const QString& key, const QString& fallback = {}) const {
        if (!has(key)) return fallback;
        const auto v = o_[key];
        if (!v.isString()) fail(key, QStringLiteral("expected a string"));
        return v.toString();
    }
    // Both a missing key and an empty string are refused, so callers can rely on a non-empty
    // result.
    QString required(const QString& key) const {
        if (!has(key)) fail(key, QStringLiteral("missing"));
        const QString s = string(key);
        if (s.isEmpty()) fail(key, QStringLiteral("must not be empty"));
        return s;
    }
    // null counts as missing here, whereas optionalString below treats a null as a type error.
    std::optional<QString> nullableString(const QString& key) const {
        if (!hasValue(key)) return std::nullopt;
        return string(key);
    }
    std::optional<QString> optionalString(const QString& key) const {
        if (!has(key)) return std::nullopt;
        return string(key);
    }
    bool boolean(const QString& key, bool fallback) const {
        if (!has(key)) return fallback;
        const auto v = o_[key];
        if (!v.isBool()) fail(key, QStringLiteral("expected true or false"));
        return v.toBool();
    }
    // The key is known to be present, so the false fallback passed on is never used.
    std::optional<bool> optionalBool(const QString& key) const {
        if (!has(key)) return std::nullopt;
        return boolean(key, false);
    }
    // Any JSON number passes, fractions included; integer and wholeNumber do the whole-number
    // checks.
    double number(const QString& key, double fallback) const {
        if (!has(key)) return fallback;
        const auto v = o_[key];
        if (!v.isDouble()) fail(key, QStringLiteral("expected a number"));
        return v.toDouble();
    }
    // A length in points: finite and within what an office lays out, so that every position
    // computed from it stays a number and a dump loads again.
    double points(const QString& key, double fallback, double least) const {
        // A missing key yields the fallback, and the fallback goes through the same range test, so
        // it must itself lie between least and MaxPoints. The test is written negated so that any
        // value comparing false against the bounds also fails.
        const double d = number(key, fallback);
        if (!(d >= least && d <= MaxPoints))
            fail(key, QStringLiteral("expected a number from %1 to %2").arg(least).arg(MaxPoints));
        return d;
    }
    std::optional<double> optionalPoints(const QString& key, double least) const {
        if (!has(key)) return std::nullopt;
        // The key is present here, so the 0 fallback is never used.
        return points(key, 0, least);
    }
    // Integers go through wholeNumber, so 2.5 or 3e10 is refused rather than truncated.
    int integer(const QString& key, int fallback) const {
        if (!has(key)) return fallback;
        return wholeNumber(o_[key], at(key));
    }
    std::optional<int> nullableInteger(const QString& key) const {
        if (!hasValue(key)) return std::nullopt;
        return integer(key, 0);
    }
    int wholeNumber(const QJsonValue& v, const QString& where) const {
        const double d = v.toDouble(0.5);
        if (!v.isDouble() || d != static_cast<double>(static_cast<long long>(d)) ||
            d < -2147483648.0 || d > 2147483647.0)
            failAt(where, QStringLiteral("expected a whole number"));
        return static_cast<int>(d);
    }
    // A missing key yields an empty list, so loops over optional lists simply run zero times.
    QJsonArray array(const QString& key) const {
        if (!has(key)) return {};
        const auto v = o_[key];
        if (!v.isArray()) fail(key, QStringLiteral("expected a list"));
        return v.toArray();
    }
    Node object(const QString& key) const {
        // A missing key yields a Node over an empty object, so callers may read defaults from it
        // and allow passes; a present non-object, null included, fails.
        if (has(key) && !o_[key].isObject()) fail(key, QStringLiteral("expected an object"));
        return Node(*file_, o_[key].toObject(), at(key));
    }
    // The index must be within the list; the path gains the index, as in
    // "excel.workbooks[0].sheets[2]".
    Node element(const QJsonArray& list, const QString& key, qsizetype i) const {
        const QString where = QStringLiteral("%1[%2]").arg(at(key)).arg(i);
        if (!list[i].isObject()) failAt(where, QStringLiteral("expected an object"));
        return Node(*file_, list[i].toObject(), where);
    }
    // Used for maps keyed by free text such as file paths, pathed as files["C:/a.xlsx"]; it does
    // not itself check that key holds an object, which the callers establish by reading that
    // object first.
    Node member(const QString& key, const QString& name) const {
        const QString where = QStringLiteral("%1[\"%2\"]").arg(at(key), name);
        const auto v = o_[key].toObject()[name];
        if (!v.isObject()) failAt(where, QStringLiteral("expected an object"));
        return Node(*file_, v.toObject(), where);
    }

  private:
    // Points at the caller's file name; every copy of a Node shares it.
    const QString* file_;
    QJsonObject o_;
    QString path_;
};

// Workbook and document names are compared ignoring case, so "Book1" and "BOOK1" count as the
// same.
bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquoted(QString sheet) {
    // Only a name wrapped in single quotes at both ends is changed: the outer pair goes and each
    // doubled quote inside becomes one, so 'Bob''s data' becomes Bob's data.
    if (sheet.size() >= 2 && sheet.startsWith('\'') && sheet.endsWith('\''))
        sheet = sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return sheet;
}

// --- Excel ---

CellRect singleCell(const Node& n, const QString& key, const QString& text) {
    // parseA1 may give several areas; only one area of one row and one column passes, so "B3"
    // passes while "B3:C4" or a list of areas fails.
    auto a = parseA1(text);
    if (!a || a->size() != 1 || a->front().rows() != 1 || a->front().columns() != 1)
        n.fail(key, QStringLiteral("bad cell address \"%1\"").arg(text));
    return a->front();
}

ChartData loadChartData(const Node& n) {
    ChartData d;
    // The default kind comes from ChartData itself and is checked like any given kind.
    d.kind = n.string(QStringLiteral("kind"), d.kind);
    static const QStringList kinds{QStringLiteral("column"), QStringLiteral("bar"),
                                   QStringLiteral("line"), QStringLiteral("pie")};
    if (!kinds.contains(d.kind))
        n.fail(QStringLiteral("kind"), QStringLiteral("expected column, bar, line or pie"));
    d.title = n.string(QStringLiteral("title"));
    d.source = n.string(QStringLiteral("source"));
    // The source may be empty, the literal "#REF!" of a broken reference, or any text
    // parseReference accepts; all else fails.
    if (!d.source.isEmpty() && d.source != QLatin1String("#REF!") && !parseReference(d.source))
        n.fail(QStringLiteral("source"), QStringLiteral("bad address \"%1\"").arg(d.source));
    return d;
}

// Which kinds are allowed depends on the sheet: a chart sheet takes only chartArea or chartPart,
// while a worksheet also takes range and shape. Each branch calls allow with its own key list, so
// keys belonging to another kind are refused.
SheetSelection loadSelection(const Node& n, const SheetImpl& sheet) {
    const QString kind = n.required(QStringLiteral("kind"));
    SheetSelection s;
    const bool chartSheet = sheet.type() == xlChart;
    if (kind == QLatin1String("range") && !chartSheet) {
        n.allow({"kind", "address"});
        const QString address = n.required(QStringLiteral("address"));
        auto areas = parseA1(address);
        if (!areas)
            n.fail(QStringLiteral("address"), QStringLiteral("bad address \"%1\"").arg(address));
        // Every area parseA1 returns is kept, so a selection may span several areas.
        s = SheetSelection{Selection::Kind::Range, *areas, {}, {}, {}};
    } else if (kind == QLatin1String("chartArea") || kind == QLatin1String("chartPart")) {
        const bool part = kind == QLatin1String("chartPart");
        if (part)
            n.allow({"kind", "chart", "part"});
        else
            n.allow({"kind", "chart"});
        s.kind = part ? Selection::Kind::ChartPart : Selection::Kind::ChartArea;
        s.areas.clear();
        // On a chart sheet the chart key may be left out or must equal the sheet's name, and
        // s.chart stays empty; on a worksheet it must name one of the sheet's chart objects.
        if (chartSheet) {
            const QString chart = n.string(QStringLiteral("chart"), sheet.name());
            if (chart != sheet.name())
                n.fail(QStringLiteral("chart"),
                       QStringLiteral("a chart sheet's selection is its own chart \"%1\"")
                           .arg(sheet.name()));
        } else {
            s.chart = n.required(QStringLiteral("chart"));
            if (!sheet.findChartObject(s.chart))
                n.fail(QStringLiteral("chart"),
                       QStringLiteral("no chart \"%1\" on the sheet \"%2\"")
                           .arg(s.chart, sheet.name()));
        }
        if (part) s.part = n.required(QStringLiteral("part"));
    } else if (kind == QLatin1String("shape") && !chartSheet) {
        n.allow({"kind", "name"});
        s = SheetSelection{Selection::Kind::Shape, {}, {}, {}, n.required(QStringLiteral("name"))};
    } else {
        n.fail(QStringLiteral("kind"),
               chartSheet ? QStringLiteral("on a chart sheet expected chartArea or chartPart")
                          : QStringLiteral("expected range, chartArea, chartPart or shape"));
    }
    return s;
}

// Cells come as an object keyed by single-cell address, as in {"B2": 5, "C2": "x"}; each value
// must be a string, number or bool, null is refused, and the value is stored at the address's row
// and column.
void loadCells(const Node& n, SheetImpl& sheet) {
    const Node cells = n.object(QStringLiteral("cells"));
    const QJsonObject& raw = cells.raw();
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        // The key serves both as the place reported on failure and as the text parsed.
        const CellRect c = singleCell(cells, it.key(), it.key());
        const QJsonValue v = it.value();
        Value value;
        if (v.isString())
            value = v.toString();
        else if (v.isDouble())
            value = v.toDouble();
        else if (v.isBool())
            value = v.toBool();
        else
            cells.fail(it.key(), QStringLiteral("expected a string, a number, true or false"));
        sheet.setCell(c.top, c.left, value);
    }
}

void loadWorksheetParts(const Node& n, SheetImpl& sheet) {
    loadCells(n, sheet);

    // Each area of a range gets the same format; the format key must be present but may be an
    // empty string, since it is read with string rather than required.
    const QJsonArray formats = n.array(QStringLiteral("numberFormats"));
    for (qsizetype i = 0; i < formats.size(); ++i) {
        const Node f = n.element(formats, QStringLiteral("numberFormats"), i);
        f.allow({"range", "format"});
        const QString range = f.required(QStringLiteral("range"));
        auto areas = parseA1(range);
        if (!areas)
            f.fail(QStringLiteral("range"), QStringLiteral("bad address \"%1\"").arg(range));
        if (!f.has(QStringLiteral("format")))
            f.fail(QStringLiteral("format"), QStringLiteral("missing"));
        const QString format = f.string(QStringLiteral("format"));
        for (const auto& a : *areas) sheet.setNumberFormat(a, format);
    }

    const QJsonArray rows = n.array(QStringLiteral("hiddenRows"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // List elements are pathed by hand, as in "sheets[0].hiddenRows[3]", because they are
        // numbers, not objects, and element does not apply.
        const QString where =
            QStringLiteral("%1[%2]").arg(n.at(QStringLiteral("hiddenRows"))).arg(i);
        const int r = n.wholeNumber(rows[i], where);
        // Row numbers run from 1 to MaxRows; 0 or a negative row fails.
        if (r < 1 || r > MaxRows)
            n.failAt(where, QStringLiteral("expected a row number from 1 to %1").arg(MaxRows));
        sheet.hiddenRows.insert(r);
    }
    const QJsonArray columns = n.array(QStringLiteral("hiddenColumns"));
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString where =
            QStringLiteral("%1[%2]").arg(n.at(QStringLiteral("hiddenColumns"))).arg(i);
        // A non-string becomes 0, so one check refuses both it and any letters columnNumber turns
        // into 0.
        const int c = columns[i].isString() ? columnNumber(columns[i].toString()) : 0;
        if (c == 0) n.failAt(where, QStringLiteral("expected column letters such as \"C\""));
        sheet.hiddenColumns.insert(c);
    }

    const QJsonArray charts = n.array(QStringLiteral("charts"));
    // Charts may share a name, as in the other office's older files; the sheet lists them apart.
    for (qsizetype i = 0; i < charts.size(); ++i) {
        const Node c = n.element(charts, QStringLiteral("charts"), i);
        c.allow({"name", "topLeft", "bottomRight", "hidden", "kind", "title", "source"});
        const QString name = c.required(QStringLiteral("name"));
        const CellRect tl =
            singleCell(c, QStringLiteral("topLeft"), c.required(QStringLiteral("topLeft")));
        const CellRect br =
            singleCell(c, QStringLiteral("bottomRight"), c.required(QStringLiteral("bottomRight")));
        // topLeft and bottomRight may name the same cell; only a bottom-right above or left of the
        // top-left fails.
        if (br.top < tl.top || br.left < tl.left)
            c.fail(QStringLiteral("bottomRight"), QStringLiteral("lies above or left of topLeft"));
        sheet.addChartObject(name, CellRect{tl.top, tl.left, br.top, br.left},
                             c.boolean(QStringLiteral("hidden"), false), loadChartData(c));
    }
}

// A name of the form Sheet!Local is scoped to that sheet, the sheet part possibly quoted;
// splitting at the last "!" means 'A!B'!Total scopes Total to the sheet A!B. Without "!" the scope
// stays null and the name is workbook-level. Duplicates are sought only within the same scope, so
// Total may exist both at workbook level and on a sheet.
void loadName(const Node& n, WorkbookImpl& wb) {
    n.allow({"name", "refersTo", "visible"});
    const QString full = n.required(QStringLiteral("name"));
    QString local = full;
    std::shared_ptr<SheetImpl> scope;
    if (int bang = full.lastIndexOf('!'); bang >= 0) {
        const QString sheet = unquoted(full.left(bang));
        scope = wb.findSheet(sheet);
        if (!scope)
            n.fail(QStringLiteral("name"),
                   QStringLiteral("no sheet \"%1\" for the sheet-level name").arg(sheet));
        local = full.mid(bang + 1);
    }
    if (!validDefinedName(local))
        n.fail(QStringLiteral("name"), QStringLiteral("\"%1\" is not a valid name").arg(local));
    if (wb.findNameIn(local, scope.get()))
        n.fail(QStringLiteral("name"), QStringLiteral("duplicate name \"%1\"").arg(full));
    // refersTo must be a formula starting with "=", such as "=Data!$A$1" or "=42".
    const QString formula = n.required(QStringLiteral("refersTo"));
    if (!formula.startsWith('='))
        n.fail(QStringLiteral("refersTo"),
               QStringLiteral("expected a formula starting with \"=\""));
    auto name = wb.putName(local, scope, n.boolean(QStringLiteral("visible"), true));
    // A formula parseReference accepts must name its sheet, and becomes a range reference only
    // when that sheet exists and is a worksheet.
    if (auto ref = parseReference(formula)) {
        if (ref->sheet.isEmpty())
            n.fail(QStringLiteral("refersTo"),
                   QStringLiteral("a reference needs its sheet, as in \"=Data!$A$1\""));
        auto sheet = wb.findSheet(ref->sheet);
        // A missing sheet or a chart sheet gives a name without a range, as a broken reference
        // does.
        if (sheet && sheet->type() == xlWorksheet)
            name->setReference({sheet, ref->areas}, formula);
        else
            name->setFormula(formula);
        return;
    }
    // Other formulas are kept as text unless they contain "!" without "#REF!" and without "(":
    // "=SUM(Data!A1:A3)" is kept for its "(", "=42" for having no "!".
    if (formula.contains('!') && !formula.contains(QLatin1String("#REF!")) &&
        !formula.contains('('))
        n.fail(QStringLiteral("refersTo"), QStringLiteral("bad reference \"%1\"").arg(formula));
    name->setFormula(formula);
}

// sourceType defaults to range, and the sheet must already exist, so publish objects are read
// after all sheets; each gets xlHtmlStatic, and autoRepublish defaults to false.
void loadPublishObjects(const Node& n, WorkbookImpl& wb) {
    const QJsonArray list = n.array(QStringLiteral("publishObjects"));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Node p = n.element(list, QStringLiteral("publishObjects"), i);
        p.allow({"sourceType", "fileName", "sheet", "source", "title", "divId", "autoRepublish"});
        const QString type = p.string(QStringLiteral("sourceType"), QStringLiteral("range"));
        if (type != QLatin1String("range") && type != QLatin1String("chart"))
            p.fail(QStringLiteral("sourceType"), QStringLiteral("expected range or chart"));
        const QString sheet = p.required(QStringLiteral("sheet"));
        if (!wb.findSheet(sheet))
            p.fail(QStringLiteral("sheet"), QStringLiteral("names no sheet: \"%1\"").arg(sheet));
        auto object = wb.addPublishObject(
            type == QLatin1String("chart") ? xlSourceChart : xlSourceRange,
            p.required(QStringLiteral("fileName")), sheet, p.string(QStringLiteral("source")),
            xlHtmlStatic, p.string(QStringLiteral("divId")), p.string(QStringLiteral("title")));
        object->setAutoRepublish(p.boolean(QStringLiteral("autoRepublish"), false));
    }
}

// With no path the workbook is an open one and its name is required; with a path it is a file, its
// name defaulting to the path's file name and fullName to the path, so "C:/data/Book.xlsx" gives
// name "Book.xlsx". The steps run in order: sheets, the active sheet, selections that need it
// known, names and publish objects that look up sheets, and read-only last.
std::shared_ptr<WorkbookImpl> loadWorkbook(const Node& n, ExcelApp& excel,
                                           const QString& path = {}) {
    n.allow({"name", "fullName", "protectStructure", "readOnly", "activeSheet", "selection",
             "sheets", "names", "publishObjects"});
    const QString name = path.isEmpty()
                             ? n.required(QStringLiteral("name"))
                             : n.string(QStringLiteral("name"), QFileInfo(path).fileName());
    auto wb =
        excel.newWorkbook(name, n.string(QStringLiteral("fullName"), path.isEmpty() ? name : path));
    wb->setProtectStructure(n.boolean(QStringLiteral("protectStructure"), false));

    const QJsonArray sheets = n.array(QStringLiteral("sheets"));
    if (sheets.isEmpty())
        n.fail(QStringLiteral("sheets"), QStringLiteral("a workbook holds at least one sheet"));
    // Each sheet is kept with its Node, so selections can be read in a second pass once the active
    // sheet is settled.
    std::vector<std::pair<std::shared_ptr<SheetImpl>, Node>> loaded;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const Node s = n.element(sheets, QStringLiteral("sheets"), i);
        const QString type = s.string(QStringLiteral("type"), QStringLiteral("worksheet"));
        const bool chart = type == QLatin1String("chart");
        if (!chart && type != QLatin1String("worksheet"))
            s.fail(QStringLiteral("type"), QStringLiteral("expected worksheet or chart"));
        // Chart sheets and worksheets allow different keys, so cells on a chart sheet or a chart
        // object on it are refused.
        if (chart)
            s.allow({"name", "type", "visible", "chart"});
        else
            s.allow({"name", "type", "visible", "cells", "numberFormats", "hiddenRows",
                     "hiddenColumns", "charts", "selection"});
        const QString sheetName = s.required(QStringLiteral("name"));
        if (!validSheetName(sheetName))
            s.fail(QStringLiteral("name"),
                   QStringLiteral("\"%1\" is not a valid sheet name").arg(sheetName));
        // The sheet is sought in the workbook before it is appended, so a repeated name is caught
        // here.
        if (wb->findSheet(sheetName))
            s.fail(QStringLiteral("name"),
                   QStringLiteral("duplicate sheet name \"%1\"").arg(sheetName));
        auto sheet = wb->appendSheet(sheetName, chart ? xlChart : xlWorksheet);
        const QJsonValue v = s.raw().value(QStringLiteral("visible"));
        // A missing value gives xlSheetVisible; a number is cut to int and must then equal the
        // original and be one of the three constants, so 2.5 fails as 2 differs from it; any other
        // type becomes 1, which the list -1, 0 or 2 leaves out.
        const int visible = v.isUndefined() ? xlSheetVisible
                            : v.isDouble()  ? static_cast<int>(v.toDouble())
                                            : 1;
        if ((visible != xlSheetVisible && visible != xlSheetHidden &&
             visible != xlSheetVeryHidden) ||
            (v.isDouble() && v.toDouble() != visible))
            s.fail(QStringLiteral("visible"), QStringLiteral("expected -1, 0 or 2"));
        sheet->loadVisible(visible);
        if (chart) {
            // The presence check is needed because object on a missing key yields an empty object,
            // which loadChartData would accept with its defaults.
            if (!s.has(QStringLiteral("chart")))
                s.fail(QStringLiteral("chart"), QStringLiteral("missing"));
            const Node c = s.object(QStringLiteral("chart"));
            c.allow({"kind", "title", "source"});
            sheet->setChart(loadChartData(c));
        } else {
            loadWorksheetParts(s, *sheet);
        }
        loaded.emplace_back(sheet, s);
    }

    std::shared_ptr<SheetImpl> active;
    // A null or missing activeSheet picks the first visible sheet in sheet order; a named one must
    // exist and be visible, and with no visible sheet at all the load fails.
    if (auto a = n.nullableString(QStringLiteral("activeSheet"))) {
        active = wb->findSheet(*a);
        if (!active)
            n.fail(QStringLiteral("activeSheet"), QStringLiteral("names no sheet: \"%1\"").arg(*a));
        if (active->visible() != xlSheetVisible)
            n.fail(QStringLiteral("activeSheet"),
                   QStringLiteral("the sheet \"%1\" is hidden").arg(*a));
    } else {
        for (const auto& s : wb->sheetList())
            if (!active && s->visible() == xlSheetVisible) active = s;
        if (!active) n.fail(QStringLiteral("sheets"), QStringLiteral("no sheet is visible"));
    }
    wb->setActiveSheet(active);

    // The active sheet's selection may come only from the workbook-level "selection" key, so the
    // two sources never compete; other sheets keep the default selection when they give none.
    for (auto& [sheet, s] : loaded) {
        if (!s.has(QStringLiteral("selection"))) continue;
        if (sheet == active)
            s.fail(QStringLiteral("selection"),
                   QStringLiteral("the active sheet's selection is the workbook's \"selection\""));
        sheet->selection = loadSelection(s.object(QStringLiteral("selection")), *sheet);
    }
    if (n.has(QStringLiteral("selection")))
        active->selection = loadSelection(n.object(QStringLiteral("selection")), *active);

    const QJsonArray names = n.array(QStringLiteral("names"));
    // Names are read after every sheet exists, since sheet-level names and references look sheets
    // up.
    for (qsizetype i = 0; i < names.size(); ++i)
        loadName(n.element(names, QStringLiteral("names"), i), *wb);
    loadPublishObjects(n, *wb);
    // Last: the workbook is built through the members a read-only workbook refuses.
    wb->setReadOnly(n.boolean(QStringLiteral("readOnly"), false));
    return wb;
}

// Application settings come first, with version and windowState defaulting to the app's current
// values; then open workbooks in list order, the active workbook, the file to open, files on disk
// and recorded macro calls.
void loadExcel(const Node& n, ExcelApp& excel) {
    n.allow({"running", "version", "displayAlerts", "screenUpdating", "windowState",
             "activeWorkbook", "workbooks", "openFilename", "files", "macroCalls"});
    excel.running = n.boolean(QStringLiteral("running"), true);
    excel.version_ = n.string(QStringLiteral("version"), excel.version_);
    excel.displayAlerts_ = n.boolean(QStringLiteral("displayAlerts"), true);
    excel.screenUpdating_ = n.boolean(QStringLiteral("screenUpdating"), true);
    excel.windowState_ = n.integer(QStringLiteral("windowState"), excel.windowState_);

    const QJsonArray books = n.array(QStringLiteral("workbooks"));
    for (qsizetype i = 0; i < books.size(); ++i) {
        const Node b = n.element(books, QStringLiteral("workbooks"), i);
        auto wb = loadWorkbook(b, excel);
        // The check runs after loading, against workbooks added earlier, so the second of two
        // names differing only in case is the one reported.
        for (const auto& other : excel.workbookList())
            if (same(other->name(), wb->name()))
                b.fail(QStringLiteral("name"),
                       QStringLiteral("duplicate workbook name \"%1\"").arg(wb->name()));
        excel.addWorkbook(wb);
    }
    if (auto active = n.nullableString(QStringLiteral("activeWorkbook"))) {
        // The active workbook is matched ignoring case, as the duplicate check above is.
        for (const auto& wb : excel.workbookList())
            if (same(wb->name(), *active)) excel.setActiveWorkbook(wb);
        if (!excel.activeWorkbookImpl())
            n.fail(QStringLiteral("activeWorkbook"),
                   QStringLiteral("names no open workbook: \"%1\"").arg(*active));
    }

    if (n.has(QStringLiteral("openFilename"))) {
        // openFilename takes a non-empty path or false; false leaves excel.openFilename as it was,
        // while true, null, "" or a number fails.
        const auto v = n.raw()[QStringLiteral("openFilename")];
        if (v.isString() && !v.toString().isEmpty())
            excel.openFilename = v.toString();
        else if (!(v.isBool() && !v.toBool()))
            n.fail(QStringLiteral("openFilename"), QStringLiteral("expected a path or false"));
    }
    const Node files = n.object(QStringLiteral("files"));
    // Files are workbooks keyed by path and stored apart from the open list, so the open-workbook
    // duplicate check does not apply to them.
    for (auto it = files.raw().begin(); it != files.raw().end(); ++it)
        excel.files[it.key()] =
            loadWorkbook(n.member(QStringLiteral("files"), it.key()), excel, it.key());

    const QJsonArray calls = n.array(QStringLiteral("macroCalls"));
    for (qsizetype i = 0; i < calls.size(); ++i) {
        // Each call must be a string; they are appended in list order.
        if (!calls[i].isString())
            n.failAt(QStringLiteral("%1[%2]").arg(n.at(QStringLiteral("macroCalls"))).arg(i),
                     QStringLiteral("expected a string"));
        excel.macroCalls_.push_back(calls[i].toString());
    }
}

void loadMacros(const Node& n, ExcelApp& excel) {
    // Each key is a macro name mapped to an object with only an optional "opens" string; the node
    // comes from root.object, so a missing "macros" gives no keys and no macros, and paths read as
    // macros["Name"].
    for (auto it = n.raw().begin(); it != n.raw().end(); ++it) {
        const QString where = QStringLiteral("%1[\"%2\"]").arg(n.path(), it.key());
        if (!it.value().isObject()) n.failAt(where, QStringLiteral("expected an object"));
        const Node m(n.file(), it.value().toObject(), where);
        m.allow({"opens"});
        excel.macros[it.key()] = Macro{m.optionalString(QStringLiteral("opens"))};
    }
}

// --- clipboard, shapes ---

ClipSource loadSource(const Node& n) {
    // Every part defaults to an empty string.
    n.allow({"workbook", "sheet", "item"});
    return {n.string(QStringLiteral("workbook")), n.string(QStringLiteral("sheet")),
            n.string(QStringLiteral("item"))};
}

void loadClipboard(const Node& root, Clipboard& clipboard) {
    // A missing or null clipboard leaves the clipboard as it was; a missing source gives an
    // all-empty source.
    if (!root.hasValue(QStringLiteral("clipboard"))) return;
    const Node n = root.object(QStringLiteral("clipboard"));
    n.allow({"kind", "source"});
    const QString kind = n.required(QStringLiteral("kind"));
    static const QStringList kinds{QStringLiteral("chart"), QStringLiteral("chartPicture"),
                                   QStringLiteral("range"), QStringLiteral("rangePicture")};
    if (!kinds.contains(kind))
        n.fail(QStringLiteral("kind"),
               QStringLiteral("expected chart, chartPicture, range or rangePicture"));
    clipboard.put({kind, loadSource(n.object(QStringLiteral("source")))});
}

// Positions may be negative and sizes start at 0, lockAspectRatio defaults to true, and optional
// parts stay unset when missing. "source", "shadowFormat" and "reflectionFormat" accept null as
// missing through hasValue, while "font", "autoShapeType" and "adjustments" use has, so a null
// there fails.
Shape loadShape(const Node& n) {
    n.allow({"name", "kind", "source", "left", "top", "width", "height", "lockAspectRatio",
             "shadow", "reflection", "autoShapeType", "adjustments", "text", "font", "wordWrap",
             "shadowFormat", "reflectionFormat"});
    Shape s;
    s.name = n.string(QStringLiteral("name"));
    s.kind = n.required(QStringLiteral("kind"));
    static const QStringList kinds{QStringLiteral("bitmap"),   QStringLiteral("metafile"),
                                   QStringLiteral("editable"), QStringLiteral("embedded"),
                                   QStringLiteral("linked"),   QStringLiteral("table"),
                                   QStringLiteral("label")};
    if (!kinds.contains(s.kind))
        n.fail(QStringLiteral("kind"),
               QStringLiteral(
                   "expected bitmap, metafile, editable, embedded, linked, table or label"));
    if (n.hasValue(QStringLiteral("source")))
        s.source = loadSource(n.object(QStringLiteral("source")));
    s.left = n.points(QStringLiteral("left"), 0, -MaxPoints);
    s.top = n.points(QStringLiteral("top"), 0, -MaxPoints);
    s.width = n.points(QStringLiteral("width"), 0, 0);
    s.height = n.points(QStringLiteral("height"), 0, 0);
    s.lockAspectRatio = n.boolean(QStringLiteral("lockAspectRatio"), true);
    s.shadow = n.optionalBool(QStringLiteral("shadow"));
    s.reflection = n.optionalBool(QStringLiteral("reflection"));
    // The integer is read only when present, so the 0 fallback is never used.
    if (n.has(QStringLiteral("autoShapeType")))
        s.autoShapeType = n.integer(QStringLiteral("autoShapeType"), 0);
    // The presence check keeps a missing list distinct from an empty one: s.adjustments is
    // assigned only when the key is there.
    if (n.has(QStringLiteral("adjustments"))) {
        std::vector<double> adj;
        const QJsonArray a = n.array(QStringLiteral("adjustments"));
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!a[i].isDouble())
                n.failAt(QStringLiteral("%1[%2]").arg(n.at(QStringLiteral("adjustments"))).arg(i),
                         QStringLiteral("expected a number"));
            adj.push_back(a[i].toDouble());
        }
        s.adjustments = adj;
    }
    s.text = n.optionalString(QStringLiteral("text"));
    if (n.has(QStringLiteral("font"))) {
        const Node f = n.object(QStringLiteral("font"));
        f.allow({"name", "size", "bold", "italic", "color"});
        // A font size, when given, must be at least 1 point; every part of the font may be
        // missing.
        s.font = Font{
            f.optionalString(QStringLiteral("name")), f.optionalPoints(QStringLiteral("size"), 1),
            f.optionalBool(QStringLiteral("bold")), f.optionalBool(QStringLiteral("italic")),
            f.optionalString(QStringLiteral("color"))};
    }
    s.wordWrap = n.optionalBool(QStringLiteral("wordWrap"));
    if (n.hasValue(QStringLiteral("shadowFormat"))) {
        const Node f = n.object(QStringLiteral("shadowFormat"));
        f.allow({"blur", "size", "offsetX", "offsetY", "color"});
        // Blur and size start at 0, while the offsets may be negative.
        s.shadowFormat = ShadowFormat{f.optionalPoints(QStringLiteral("blur"), 0),
                                      f.optionalPoints(QStringLiteral("size"), 0),
                                      f.optionalPoints(QStringLiteral("offsetX"), -MaxPoints),
                                      f.optionalPoints(QStringLiteral("offsetY"), -MaxPoints),
                                      f.optionalString(QStringLiteral("color"))};
    }
    if (n.hasValue(QStringLiteral("reflectionFormat"))) {
        const Node f = n.object(QStringLiteral("reflectionFormat"));
        f.allow({"offset", "size"});
        s.reflectionFormat =
            ReflectionFormat{f.optionalPoints(QStringLiteral("offset"), -MaxPoints),
                             f.optionalPoints(QStringLiteral("size"), 0)};
    }
    return s;
}

std::vector<Shape> loadShapes(const Node& n) {
    std::vector<Shape> out;
    const QJsonArray shapes = n.array(QStringLiteral("shapes"));
    for (qsizetype i = 0; i < shapes.size(); ++i)
        out.push_back(loadShape(n.element(shapes, QStringLiteral("shapes"), i)));
    return out;
}

// --- PowerPoint ---

std::shared_ptr<PresentationImpl> loadPresentation(const Node& n, const QString& path = {}) {
    n.allow({"name", "fullName", "slideWidth", "slideHeight", "window", "slides"});
    auto p = std::make_shared<PresentationImpl>();
    p->name_ = path.isEmpty() ? n.required(QStringLiteral("name"))
                              : n.string(QStringLiteral("name"), QFileInfo(path).fileName());
    p->fullName_ = n.string(QStringLiteral("fullName"), path.isEmpty() ? p->name_ : path);
    // Slide sizes default to the presentation's own values and must be at least 1 point.
    p->slideWidth_ = n.points(QStringLiteral("slideWidth"), p->slideWidth_, 1);
    p->slideHeight_ = n.points(QStringLiteral("slideHeight"), p->slideHeight_, 1);

    const QJsonArray slides = n.array(QStringLiteral("slides"));
    for (qsizetype i = 0; i < slides.size(); ++i) {
        const Node s = n.element(slides, QStringLiteral("slides"), i);
        s.allow({"layout", "title", "shapes"});
        Slide slide;
        // The layout defaults to Slide's own value.
        slide.layout = s.integer(QStringLiteral("layout"), slide.layout);
        // A null or missing title leaves slide.title unset; a given one starts from
        // TitlePlaceholder's defaults for each missing key.
        if (s.hasValue(QStringLiteral("title"))) {
            const Node t = s.object(QStringLiteral("title"));
            t.allow({"left", "top", "width", "height", "text"});
            TitlePlaceholder title;
            title.left = t.points(QStringLiteral("left"), title.left, -MaxPoints);
            title.top = t.points(QStringLiteral("top"), title.top, -MaxPoints);
            title.width = t.points(QStringLiteral("width"), title.width, 0);
            title.height = t.points(QStringLiteral("height"), title.height, 0);
            title.text = t.string(QStringLiteral("text"));
            slide.title = title;
        }
        slide.shapes = loadShapes(s);
        p->slides.push_back(std::make_shared<Slide>(std::move(slide)));
    }

    // The window is read after the slides, since slideIndex is checked against their count.
    if (n.hasValue(QStringLiteral("window"))) {
        const Node w = n.object(QStringLiteral("window"));
        w.allow({"viewType", "slideIndex", "title", "showState"});
        WindowData window;
        window.viewType = w.integer(QStringLiteral("viewType"), window.viewType);
        window.slideIndex = w.nullableInteger(QStringLiteral("slideIndex"));
        // slideIndex runs from 1 to the slide count, so with 3 slides 4 fails, and with none any
        // number fails; null or missing means no slide.
        if (window.slideIndex &&
            (*window.slideIndex < 1 || *window.slideIndex > static_cast<int>(p->slides.size())))
            w.fail(QStringLiteral("slideIndex"),
                   QStringLiteral("expected a slide number from 1 to %1").arg(p->slides.size()));
        // The title defaults to the name plus " - PowerPoint", as in "Deck.pptx - PowerPoint".
        window.title =
            w.string(QStringLiteral("title"), p->name_ + QStringLiteral(" - PowerPoint"));
        if (w.hasValue(QStringLiteral("showState")))
            window.showState = w.integer(QStringLiteral("showState"), 1);
        p->window = window;
    }
    return p;
}

// Presentation names are checked with pp.find, the same lookup activePresentation uses; files
// keyed by path are stored apart and skip that check.
void loadPowerPoint(const Node& n, PowerPointApp& pp) {
    n.allow(
        {"running", "version", "activePresentation", "slideShowRunning", "presentations", "files"});
    pp.running = n.boolean(QStringLiteral("running"), true);
    pp.version_ = n.string(QStringLiteral("version"), pp.version_);
    pp.slideShowRunning = n.boolean(QStringLiteral("slideShowRunning"), false);
    const QJsonArray list = n.array(QStringLiteral("presentations"));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Node p = n.element(list, QStringLiteral("presentations"), i);
        auto presentation = loadPresentation(p);
        if (pp.find(presentation->name_))
            p.fail(QStringLiteral("name"),
                   QStringLiteral("duplicate presentation name \"%1\"").arg(presentation->name_));
        pp.add(presentation);
    }
    if (auto active = n.nullableString(QStringLiteral("activePresentation"))) {
        auto p = pp.find(*active);
        if (!p)
            n.fail(QStringLiteral("activePresentation"),
                   QStringLiteral("names no open presentation: \"%1\"").arg(*active));
        pp.setActive(p);
    }
    const Node files = n.object(QStringLiteral("files"));
    for (auto it = files.raw().begin(); it != files.raw().end(); ++it)
        pp.files[it.key()] =
            loadPresentation(n.member(QStringLiteral("files"), it.key()), it.key());
}

// --- Word ---

std::optional<int> loadAlignment(const Node& n) {
    // When present, alignment must be a whole number from 0 to 3.
    if (!n.has(QStringLiteral("alignment"))) return std::nullopt;
    const int a = n.integer(QStringLiteral("alignment"), 0);
    if (a < 0 || a > 3) n.fail(QStringLiteral("alignment"), QStringLiteral("expected 0 to 3"));
    return a;
}

Block loadBlock(const Node& n) {
    Block b;
    static const char* kinds[] = {"paragraph", "inlineShape", "floatingShape", "table", "caption"};
    int found = 0;
    // Counting the kind keys makes both extra and missing ones fail: an object with "paragraph"
    // and "table" counts 2, one with neither counts 0.
    for (const char* k : kinds) found += n.has(QLatin1String(k)) ? 1 : 0;
    if (found != 1)
        n.failHere(QStringLiteral(
            "expected one of paragraph, inlineShape, floatingShape, table or caption"));
    // Alignment is read before the branch, and every branch's allow list includes it.
    b.alignment = loadAlignment(n);
    if (n.has(QStringLiteral("paragraph"))) {
        n.allow({"paragraph", "pageBreakBefore", "alignment"});
        b.kind = Block::Kind::Paragraph;
        b.text = n.string(QStringLiteral("paragraph"));
        b.pageBreakBefore = n.boolean(QStringLiteral("pageBreakBefore"), false);
    } else if (n.has(QStringLiteral("inlineShape")) || n.has(QStringLiteral("floatingShape"))) {
        const bool inlined = n.has(QStringLiteral("inlineShape"));
        // This block-level "shadowFormat" holds type, size and blur and is read with has, so a
        // null fails; it is separate from the shadowFormat inside the shape object itself.
        n.allow({inlined ? "inlineShape" : "floatingShape", "alignment", "shadowFormat"});
        b.kind = inlined ? Block::Kind::InlineShape : Block::Kind::FloatingShape;
        b.shape = loadShape(
            n.object(inlined ? QStringLiteral("inlineShape") : QStringLiteral("floatingShape")));
        if (n.has(QStringLiteral("shadowFormat"))) {
            const Node f = n.object(QStringLiteral("shadowFormat"));
            f.allow({"type", "size", "blur"});
            office::ShadowFormat shadow;
            shadow.type = f.integer(QStringLiteral("type"), shadow.type);
            shadow.size = f.points(QStringLiteral("size"), shadow.size, 0);
            shadow.blur = f.points(QStringLiteral("blur"), shadow.blur, 0);
            b.shadowFormat = shadow;
        }
    } else if (n.has(QStringLiteral("table"))) {
        n.allow({"table", "alignment"});
        b.kind = Block::Kind::Table;
        // Each row is a list of strings; rows may differ in length, and a bad cell is reported at
        // its row's path.
        const QJsonArray rows = n.array(QStringLiteral("table"));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString where =
                QStringLiteral("%1[%2]").arg(n.at(QStringLiteral("table"))).arg(i);
            if (!rows[i].isArray()) n.failAt(where, QStringLiteral("expected a list of texts"));
            std::vector<QString> row;
            for (const auto& cell : rows[i].toArray()) {
                if (!cell.isString()) n.failAt(where, QStringLiteral("expected a list of texts"));
                row.push_back(cell.toString());
            }
            b.table.push_back(std::move(row));
        }
    } else {
        n.allow({"caption", "alignment"});
        b.kind = Block::Kind::Caption;
        // The caption key is present here, but object still refuses a non-object; label defaults
        // to "Figure" and number to 1.
        const Node c = n.object(QStringLiteral("caption"));
        c.allow({"label", "number", "title"});
        b.captionLabel = c.string(QStringLiteral("label"), QStringLiteral("Figure"));
        b.captionNumber = c.integer(QStringLiteral("number"), 1);
        b.text = c.string(QStringLiteral("title"));
    }
    return b;
}

// The selection: its text, found in the paragraph given (or the first that holds it), or an
// insertion point at "start" of that paragraph; without either, the start of the document.
void loadSelection(const Node& sel, DocumentImpl& doc) {
    sel.allow({"text", "paragraph", "start"});
    const QString text = sel.string(QStringLiteral("text"));
    auto& s = doc.selection;
    // Counted after every block was added, since the checks below index into doc.content.
    const int blocks = static_cast<int>(doc.content.size());
    std::optional<int> paragraph;
    if (sel.has(QStringLiteral("paragraph"))) {
        paragraph = sel.integer(QStringLiteral("paragraph"), 0);
        // The paragraph must index an existing block; with empty content only 0 passes, through
        // std::max(blocks, 1), so an empty document can still hold a caret.
        if (*paragraph < 0 || *paragraph >= std::max(blocks, 1))
            sel.fail(QStringLiteral("paragraph"), QStringLiteral("no such block in content"));
    }
    if (sel.has(QStringLiteral("start"))) {
        const int block = paragraph.value_or(0);
        // With no blocks the length is 0, so only start 0 with empty text passes and doc.content
        // is never indexed.
        const int length = blocks ? doc.content[static_cast<size_t>(block)].length() : 0;
        s.block = block;
        s.start = sel.integer(QStringLiteral("start"), 0);
        // The selection spans the text from start: with paragraph "Hello world", text "world" and
        // start 6, end is 11, equal to the length, and the text matches.
        s.end = s.start + static_cast<int>(text.size());
        if (s.start < 0 || s.end > length ||
            (!text.isEmpty() &&
             doc.content[static_cast<size_t>(block)].text.mid(s.start, text.size()) != text))
            sel.fail(QStringLiteral("start"),
                     QStringLiteral("the selection's text is not at this place"));
        return;
    }
    // Without text or start the caret sits in the given block, or block 0, with start and end left
    // as they were.
    if (text.isEmpty()) {
        s.block = paragraph.value_or(0);
        return;
    }
    // Only the given paragraph is searched when one is named, otherwise every block in order;
    // non-paragraph blocks are skipped and the first match wins, so "an" in "a banana" selects 3
    // to 5.
    for (int i = paragraph.value_or(0); i < (paragraph ? *paragraph + 1 : blocks); ++i) {
        const auto& b = doc.content[static_cast<size_t>(i)];
        const auto at = b.isParagraph() ? b.text.indexOf(text) : -1;
        if (at >= 0) {
            s = {i, static_cast<int>(at), static_cast<int>(at + text.size()), {}};
            return;
        }
    }
    sel.fail(QStringLiteral("text"), QStringLiteral("not found in the document's paragraphs"));
}

void loadWord(const Node& n, WordApp& word) {
    // Caption labels come before documents; each document is loaded in full, content before
    // selection, and then the active document is chosen.
    n.allow({"running", "activeDocument", "documents", "visible", "activations", "captionLabels"});
    word.running = n.boolean(QStringLiteral("running"), true);
    word.visible = n.boolean(QStringLiteral("visible"), true);
    word.activations = n.integer(QStringLiteral("activations"), 0);
    const QJsonArray labels = n.array(QStringLiteral("captionLabels"));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // A label must be a string with more than blanks, so "  " fails.
        if (!labels[i].isString() || labels[i].toString().trimmed().isEmpty())
            n.failAt(QStringLiteral("%1[%2]").arg(n.at(QStringLiteral("captionLabels"))).arg(i),
                     QStringLiteral("expected a label name"));
        word.addCaptionLabel(labels[i].toString());
    }
    const QJsonArray docs = n.array(QStringLiteral("documents"));
    for (qsizetype i = 0; i < docs.size(); ++i) {
        const Node d = n.element(docs, QStringLiteral("documents"), i);
        d.allow({"name", "fullName", "pageSetup", "content", "selection"});
        auto doc = std::make_shared<DocumentImpl>();
        doc->name_ = d.required(QStringLiteral("name"));
        // Names are checked against documents loaded earlier, ignoring case, before any content is
        // read.
        for (const auto& other : word.list)
            if (same(other->name_, doc->name_))
                d.fail(QStringLiteral("name"),
                       QStringLiteral("duplicate document name \"%1\"").arg(doc->name_));
        doc->fullName_ = d.string(QStringLiteral("fullName"), doc->name_);
        // A missing pageSetup gives an empty node, so every size keeps its default; page sizes
        // start at 1 point, margins at 0.
        const Node ps = d.object(QStringLiteral("pageSetup"));
        ps.allow(
            {"pageWidth", "pageHeight", "leftMargin", "rightMargin", "topMargin", "bottomMargin"});
        auto& p = doc->pageSetup;
        p.pageWidth = ps.points(QStringLiteral("pageWidth"), p.pageWidth, 1);
        p.pageHeight = ps.points(QStringLiteral("pageHeight"), p.pageHeight, 1);
        p.leftMargin = ps.points(QStringLiteral("leftMargin"), p.leftMargin, 0);
        p.rightMargin = ps.points(QStringLiteral("rightMargin"), p.rightMargin, 0);
        p.topMargin = ps.points(QStringLiteral("topMargin"), p.topMargin, 0);
        p.bottomMargin = ps.points(QStringLiteral("bottomMargin"), p.bottomMargin, 0);
        const QJsonArray content = d.array(QStringLiteral("content"));
        for (qsizetype j = 0; j < content.size(); ++j)
            doc->addBlock(loadBlock(d.element(content, QStringLiteral("content"), j)));
        // The selection is read last, because its checks look at the loaded content; a missing
        // selection puts the caret at the start of block 0.
        loadSelection(d.object(QStringLiteral("selection")), *doc);
        word.list.push_back(doc);
    }
    if (auto active = n.nullableString(QStringLiteral("activeDocument"))) {
        // Matched ignoring case, like the duplicate check.
        for (const auto& d : word.list)
            if (same(d->name_, *active)) word.setActive(d);
        if (!word.activeDocumentImpl())
            n.fail(QStringLiteral("activeDocument"),
                   QStringLiteral("names no open document: \"%1\"").arg(*active));
    }
}

QString syntaxError(const QByteArray& json, const QJsonParseError& e) {
    int line = 1, column = 1;
    for (int i = 0; i < e.offset && i < json.size(); ++i) {
        if (json[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2 (offset %3): %4")
        .arg(line)
        .arg(column)
        .arg(e.offset)
        .arg(e.errorString());
}

}  // namespace

// Any fault throws DesktopError, and the Office built so far is freed with its unique_ptr, so a
// bad file yields no partial office.
std::unique_ptr<Office> Office::fromJson(const QByteArray& json, const QString& nameForMessages) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw DesktopError(
            QStringLiteral("%1: %2").arg(nameForMessages, syntaxError(json, error)).toStdString());
    if (!doc.isObject())
        throw DesktopError(
            QStringLiteral("%1: expected an object at the top").arg(nameForMessages).toStdString());

    auto office = std::make_unique<Office>();
    // The root node points at nameForMessages, which outlives it within this call.
    const Node root(nameForMessages, doc.object(), {});
    root.allow({"excel", "powerpoint", "word", "macros", "clipboard"});
    // Each section is optional and read with has, so a null section fails as not an object; excel,
    // powerpoint and word load in that order.
    if (root.has(QStringLiteral("excel")))
        loadExcel(root.object(QStringLiteral("excel")), *office->excel_);
    if (root.has(QStringLiteral("powerpoint")))
        loadPowerPoint(root.object(QStringLiteral("powerpoint")), *office->powerPoint_);
    if (root.has(QStringLiteral("word")))
        loadWord(root.object(QStringLiteral("word")), *office->word_);
    // Macros belong to the Excel app and are read after the sections, with a missing "macros"
    // giving none.
    loadMacros(root.object(QStringLiteral("macros")), *office->excel_);
    loadClipboard(root, *office->clipboard_);
    return office;
}

}  // namespace office::memory
