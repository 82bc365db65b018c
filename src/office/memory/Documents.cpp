/*
 * An in-memory word-processor model: each DocumentImpl keeps a flat vector of Blocks (paragraphs,
 * inline and floating shapes, tables, captions) and one selection, and WordApp edits the active
 * document through it. Range and shape handles hold the document weakly and look it up again on
 * every call, so a closed document or removed block makes them throw instead of dangling. Pasting
 * reads the shared clipboard, builds either a picture block or a table of formatted cells taken
 * from the spreadsheet application, and places it inline at the selection or as a floating shape.
 * Captions are numbered per label in document order after each insertion.
 */
#include "office/memory/Documents.h"

#include <QSvgRenderer>
#include <algorithm>

#include "office/Error.h"
#include "office/memory/Render.h"
#include "office/memory/Spreadsheet.h"

namespace office::memory {

namespace {

// Throws the generic application error; being noreturn, it can end a branch that would otherwise
// need a return value.
[[noreturn]] void refuse(const QString& text) {
    throw Error(errors::Application, text);
}

// Raised when a handle outlives its document or its block.
[[noreturn]] void gone() {
    throw Error(errors::ObjectRequired, QStringLiteral("The object has been deleted."));
}

// Case-insensitive equality, used both for workbook names and for caption labels.
bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A pasted picture is as large as its pixels at 96 dpi.
constexpr double PointsPerPixel = 0.75;
// Size in points kept when the clipboard has no picture or the picture's size is empty.
constexpr double DefaultWidth = 360, DefaultHeight = 216;

// A span between two (block index, offset) positions; because they are indexes and not block ids,
// they do not follow blocks that are later inserted or removed before them.
class MemoryRange : public office::TextRange {
  public:
    MemoryRange(std::weak_ptr<DocumentImpl> doc, TextPosition start, TextPosition end)
        : doc_(std::move(doc)), start_(start), end_(end) {}

    // Only the two collapse directions are accepted; any other value is refused as a bad
    // parameter.
    void collapse(int direction) override {
        if (direction == wdCollapseEnd)
            start_ = end_;
        else if (direction == wdCollapseStart)
            end_ = start_;
        else
            refuse(QStringLiteral("Bad parameter"));
    }

    // The split happens at end_, and end_ then moves to the start of the new paragraph, while
    // start_ stays where it was. The call to ensureParagraph comes first so that an empty document
    // has a block to split.
    void insertParagraphAfter() override {
        auto& d = live();
        d.ensureParagraph();
        const int added = d.splitAt(end_);
        end_ = {added, 0};
    }

    // The loop stops at the last existing block, so a stale range cannot index past content;
    // shapes, tables and captions are skipped.
    void setPageBreakBefore(bool on) override {
        auto& d = live();
        d.ensureParagraph();
        for (int i = start_.block; i <= end_.block && i < static_cast<int>(d.content.size()); ++i)
            if (d.content[static_cast<size_t>(i)].isParagraph())
                d.content[static_cast<size_t>(i)].pageBreakBefore = on;
    }

    // The selection always lies in the end block; the start offset is kept only when the range
    // sits in one block, otherwise it becomes 0. For example, the range {1,3}–{2,5} selects
    // offsets 0 to 5 of block 2.
    void select() override {
        auto& d = live();
        d.ensureParagraph();
        d.selection = {end_.block, start_.block == end_.block ? start_.offset : 0, end_.offset, {}};
    }

  private:
    // Locks the weak pointer on each call, so the range never keeps a closed document alive.
    DocumentImpl& live() const {
        auto d = doc_.lock();
        if (!d) gone();
        return *d;
    }
    std::weak_ptr<DocumentImpl> doc_;
    TextPosition start_, end_;
};

// Refers to its block by id rather than index, so it stays valid when other blocks are inserted;
// every accessor looks the block up again.
class MemoryShape : public office::DocumentShape {
  public:
    MemoryShape(std::weak_ptr<DocumentImpl> doc, int id) : doc_(std::move(doc)), id_(id) {}

    double width() const override { return block().shape.width; }
    double height() const override { return block().shape.height; }
    void setWidth(double w) override { resize(w, true); }
    void setHeight(double h) override { resize(h, false); }
    // Storing a format also turns the shape's plain shadow flag on.
    void setShadow(const office::ShadowFormat& f) override {
        auto& b = block();
        b.shadowFormat = f;
        b.shape.shadow = true;
    }
    // A floating shape is selected by recording its id while the caret collapses to the current
    // selection end; an inline shape selects its whole one-character block as offsets 0 to 1.
    void select() override {
        auto d = doc_.lock();
        if (!d) gone();
        const int at = d->indexOf(id_);
        if (at < 0) gone();
        if (block().kind == Block::Kind::FloatingShape)
            d->selection = {d->selection.block, d->selection.end, d->selection.end, id_};
        else
            d->selection = {at, 0, 1, {}};
    }

  private:
    // Fails with "deleted" both when the document is gone and when no block has this id any more.
    Block& block() const {
        auto d = doc_.lock();
        Block* b = d ? d->findBlock(id_) : nullptr;
        if (!b) gone();
        return *b;
    }
    // A locked aspect ratio carries the other side along, as the word processor does.
    void resize(double value, bool width) {
        // Zero and negative sizes are refused. For a locked 200×100 shape, setWidth(300) makes the
        // height 100·300/200 = 150. When the current side is 0, the other side is left as it is.
        if (value <= 0) refuse(QStringLiteral("The value is out of range."));
        auto& s = block().shape;
        double& side = width ? s.width : s.height;
        double& other = width ? s.height : s.width;
        if (s.lockAspectRatio && side > 0) other = other * value / side;
        side = value;
    }
    std::weak_ptr<DocumentImpl> doc_;
    int id_;
};

}  // namespace

// ---- DocumentImpl

std::shared_ptr<office::TextRange> DocumentImpl::range() {
    // The range spans the whole document, from its first block to the end of its last.
    return std::make_shared<MemoryRange>(weak_from_this(), TextPosition{0, 0}, endPosition());
}

// The end is the last block's index and length; an empty document gives {0,0}.
TextPosition DocumentImpl::endPosition() const {
    if (content.empty()) return {0, 0};
    return {static_cast<int>(content.size()) - 1, content.back().length()};
}

int DocumentImpl::count(Block::Kind kind) const {
    return static_cast<int>(std::count_if(content.begin(), content.end(),
                                          [&](const Block& b) { return b.kind == kind; }));
}

// In the order the shapes came into the document, as LibreOffice's draw page keeps them: the
// last is the one pasted last, wherever it stands.
std::shared_ptr<office::DocumentShape> DocumentImpl::nth(Block::Kind kind, int index) {
    // Ids come from an ever-increasing counter, so sorting them gives creation order. For example,
    // floating shapes with ids 7, 3 and 9 make shape(1) the one with id 3.
    std::vector<int> ids;
    for (const auto& b : content)
        if (b.kind == kind) ids.push_back(b.id);
    std::sort(ids.begin(), ids.end());
    // The index is 1-based; 0, negatives and anything past the count raise NotFound.
    if (index < 1 || index > static_cast<int>(ids.size()))
        throw Error(errors::NotFound,
                    QStringLiteral("The requested member of the collection does not exist."));
    return std::make_shared<MemoryShape>(weak_from_this(), ids[static_cast<size_t>(index - 1)]);
}

std::shared_ptr<office::DocumentShape> DocumentImpl::inlineShape(int index) {
    return nth(Block::Kind::InlineShape, index);
}

std::shared_ptr<office::DocumentShape> DocumentImpl::shape(int index) {
    return nth(Block::Kind::FloatingShape, index);
}

// Appends at the end; the block gets a fresh id like any other insertion.
void DocumentImpl::addBlock(Block b) {
    insertBlock(static_cast<int>(content.size()), std::move(b));
}

// Any id already in b is overwritten with a new one, which is returned. The index must lie between
// 0 and content.size().
int DocumentImpl::insertBlock(int index, Block b) {
    b.id = nextId_++;
    const int id = b.id;
    content.insert(content.begin() + index, std::move(b));
    return id;
}

// The pointer is into the vector, so any later insertion may move the block and leave the pointer
// dangling.
Block* DocumentImpl::findBlock(int id) {
    const int at = indexOf(id);
    return at < 0 ? nullptr : &content[static_cast<size_t>(at)];
}

// Linear search; returns -1 when no block has the id.
int DocumentImpl::indexOf(int id) const {
    for (size_t i = 0; i < content.size(); ++i)
        if (content[i].id == id) return static_cast<int>(i);
    return -1;
}

// Gives an empty document one empty paragraph and resets the selection, so callers can index
// content[selection.block] safely.
void DocumentImpl::ensureParagraph() {
    if (content.empty()) {
        addBlock(Block{});
        selection = {};
    }
}

// Returns empty text when a shape is selected, the document is empty, or the selected block is not
// a paragraph. For "Hello" with start 1 and end 4, it returns "ell".
QString DocumentImpl::selectedText() const {
    if (selection.shapeId || content.empty()) return {};
    const auto& b = content[static_cast<size_t>(selection.block)];
    if (!b.isParagraph()) return {};
    return b.text.mid(selection.start, selection.end - selection.start);
}

// Drops any shape selection, removes the selected characters only from a paragraph, and collapses
// the selection to its start.
void DocumentImpl::deleteSelectedText() {
    ensureParagraph();
    auto& s = selection;
    s.shapeId.reset();
    auto& b = content[static_cast<size_t>(s.block)];
    if (b.isParagraph()) b.text.remove(s.start, s.end - s.start);
    s.end = s.start;
}

// A paragraph is cut at the offset: the tail goes into a new paragraph right after it, which
// copies its page-break flag and alignment. For example, "Hello" split at offset 2 leaves "He" and
// inserts "llo". The index of the new block is returned.
int DocumentImpl::splitAt(TextPosition at) {
    ensureParagraph();
    const auto index = static_cast<size_t>(at.block);
    const Block& here = content[index];
    Block added;
    if (here.isParagraph()) {
        added.pageBreakBefore = here.pageBreakBefore;
        added.alignment = here.alignment;
        added.text = here.text.mid(at.offset);
        content[index].text.truncate(at.offset);
        insertBlock(at.block + 1, std::move(added));
        return at.block + 1;
    }
    // Before or after a one-character block.
    const int where = at.offset == 0 ? at.block : at.block + 1;
    insertBlock(where, std::move(added));
    return where;
}

// Four placements are possible. An empty paragraph with no page break is replaced by the item.
// Text is split when the caret is inside it, and the item goes between the two halves. At offset 0
// the item goes before the block, except before a paragraph that starts a new page. In every other
// case it goes after the block.
int DocumentImpl::insertAtSelection(Block b) {
    deleteSelectedText();
    const int at = selection.block;
    const Block& here = content[static_cast<size_t>(at)];
    int where;
    if (here.isParagraph() && here.text.isEmpty() && !here.pageBreakBefore) {
        b.id = nextId_++;  // the paragraph now holds the item
        content[static_cast<size_t>(at)] = std::move(b);
        where = at;
    } else if (here.isParagraph() && selection.start > 0 && selection.start < here.length()) {
        where = splitAt({at, selection.start});
        // where is the index of the tail half, so inserting there lands between the two halves.
        insertBlock(where, std::move(b));
    } else if (selection.start == 0 && !(here.isParagraph() && here.pageBreakBefore)) {
        where = at;
        insertBlock(where, std::move(b));
    } else {
        where = at + 1;
        insertBlock(where, std::move(b));
    }
    // The caret ends just after the one-character item.
    selection = {where, 1, 1, {}};
    return where;
}

// Captions with this label get numbers 1 to n in document order; captions of other labels keep
// their numbers.
void DocumentImpl::renumberCaptions(const QString& label) {
    int n = 0;
    for (auto& b : content)
        if (b.kind == Block::Kind::Caption && sameText(b.captionLabel, label))
            b.captionNumber = ++n;
}

// ---- WordApp

std::vector<std::shared_ptr<office::Document>> WordApp::documents() const {
    // Returns a copy of the list, so callers can hold it while documents open or close.
    return {list.begin(), list.end()};
}

// The active document is held weakly; once it is gone, every command that needs it is refused.
DocumentImpl& WordApp::document() const {
    auto d = active_.lock();
    if (!d) refuse(QStringLiteral("This command is not available because no document is open."));
    return *d;
}

QString WordApp::selectionText() const {
    return document().selectedText();
}

PageSetup WordApp::selectionPageSetup() const {
    return document().pageSetup;
}

// Replaces the selection, then splits at the caret and puts the caret at the start of the new
// paragraph.
void WordApp::typeParagraph() {
    auto& d = document();
    d.deleteSelectedText();
    const int added = d.splitAt({d.selection.block, d.selection.start});
    d.selection = {added, 0, 0, {}};
}

void WordApp::moveDown(int unit, int count) {
    // A line of the built-in office is its paragraph.
    if (unit != wdLine && unit != 4 /*wdParagraph*/ && unit != 7 /*wdScreen*/)
        refuse(QStringLiteral("Bad parameter"));
    auto& d = document();
    d.ensureParagraph();
    auto& s = d.selection;
    s.shapeId.reset();
    // Each step moves to the start of the next block; at the last block the caret goes to its end
    // and the loop stops. With 3 blocks, the caret in block 1 and count 5, it reaches block 2 and
    // then the end of block 2.
    for (int i = 0; i < count; ++i) {
        if (s.block + 1 < static_cast<int>(d.content.size())) {
            ++s.block;
            s.start = s.end = 0;
        } else {
            s.start = s.end = d.content.back().length();
            break;
        }
    }
}

// wdLine moves to the start of the current block. wdStory resets to the default selection. Any
// other unit is refused.
void WordApp::homeKey(int unit) {
    auto& d = document();
    d.ensureParagraph();
    if (unit == wdLine)
        d.selection = {d.selection.block, 0, 0, {}};
    else if (unit == wdStory)
        d.selection = {};
    else
        refuse(QStringLiteral("Bad parameter"));
}

// The picture's size comes from the bitmap's pixels, or from the SVG's default size when there is
// no bitmap. For example, a 640×480 image becomes 480×360 points. The aspect ratio is left
// unlocked.
Block WordApp::pictureBlock(const ClipContent& clip, const QString& kind) const {
    Block b;
    b.kind = Block::Kind::InlineShape;
    b.shape.kind = kind;
    b.shape.source = clip.source;
    b.shape.lockAspectRatio = false;
    b.shape.width = DefaultWidth;
    b.shape.height = DefaultHeight;
    if (auto picture = clipboard_->picture(office::Clipboard::Format::Any)) {
        QSizeF size = picture->bitmap.size();
        if (picture->bitmap.isNull()) size = QSvgRenderer(picture->svg).defaultSize();
        if (!size.isEmpty()) {
            b.shape.width = size.width() * PointsPerPixel;
            b.shape.height = size.height() * PointsPerPixel;
        }
    }
    return b;
}

namespace {

// The workbook is matched by name among open workbooks, case-insensitively, and the last match
// wins. The item is parsed as an A1 address and only its first area is used. The copy is refused
// when Excel is absent or when the workbook, sheet or address cannot be resolved.
Block tableOf(const ExcelApp* excel, const ClipSource& source) {
    std::shared_ptr<WorkbookImpl> book;
    if (excel)
        for (const auto& wb : excel->workbookList())
            if (sameText(wb->name(), source.workbook)) book = wb;
    auto sheet = book ? book->findSheet(source.sheet) : nullptr;
    const auto areas = office::parseA1(source.item);
    if (!sheet || !areas || areas->empty())
        refuse(QStringLiteral("The copied cells are no longer available."));
    const CellRect& rect = areas->front();
    Block b;
    b.kind = Block::Kind::Table;
    // values is indexed from 0 relative to the rectangle, while number formats are looked up by
    // absolute sheet row and column.
    const Grid values = sheet->read(rect);
    for (int r = 0; r < rect.rows(); ++r) {
        auto& row = b.table.emplace_back();
        for (int c = 0; c < rect.columns(); ++c)
            row.push_back(
                render::formatValue(values[static_cast<size_t>(r)][static_cast<size_t>(c)],
                                    sheet->numberFormat(rect.top + r, rect.left + c)));
    }
    return b;
}

}  // namespace

// asDefault means a plain paste. Clipboard kinds ending in "Picture" can only be pasted that way.
// An unlinked range becomes a table that is always inline. A default picture becomes a metafile or
// a bitmap, depending on what the clipboard offers. Every other case becomes a picture tagged as
// linked, editable or embedded.
void WordApp::pasteContent(bool asDefault, bool link, bool floating) {
    auto& d = document();
    const auto& clip = clipboard_->content();
    if (!clip)
        refuse(QStringLiteral(
            "This method or property is not available because the Clipboard is empty or not "
            "valid."));
    const bool picture = clip->kind.endsWith(QLatin1String("Picture"));
    const bool range = clip->kind == QLatin1String("range");
    if (!asDefault && picture) refuse(QStringLiteral("The specified data type is unavailable."));
    Block b;
    if (asDefault && range && !link) {
        b = tableOf(excel_.lock().get(), clip->source);  // cells come as a table
        floating = false;
    } else if (asDefault && picture) {
        b = pictureBlock(*clip, clipboard_->hasFormat(office::Clipboard::Format::Metafile)
                                    ? QStringLiteral("metafile")
                                    : QStringLiteral("bitmap"));
    } else {
        const QString kind = link        ? QStringLiteral("linked")
                             : asDefault ? QStringLiteral("editable")
                                         : QStringLiteral("embedded");
        b = pictureBlock(*clip, kind);
    }
    if (!floating) {
        d.insertAtSelection(std::move(b));
        return;
    }
    // A floating object is anchored to the paragraph of the insertion point and comes selected.
    d.deleteSelectedText();
    // The selected text is removed first, then the shape goes right after the caret's block with
    // its aspect ratio locked. The selection records the new shape's id while the caret stays
    // where it was.
    b.kind = Block::Kind::FloatingShape;
    b.shape.lockAspectRatio = true;
    d.selection.shapeId = d.insertBlock(d.selection.block + 1, std::move(b));
}

void WordApp::paste() {
    pasteContent(true, false, false);
}

// Only the OLE-object data type is accepted. Naming it makes the paste non-default, so it yields
// an embedded or linked picture; omitting it pastes as plain Paste would. Only wdFloatOverText
// placement floats.
void WordApp::pasteSpecial(const PasteSpecialOptions& o) {
    if (o.displayAsIcon.value_or(false)) notSupported("PasteSpecial DisplayAsIcon");
    if (o.dataType && *o.dataType != wdPasteOLEObject)
        refuse(QStringLiteral("The specified data type is unavailable."));
    const bool link = o.link.value_or(false);
    const bool floating = o.placement.value_or(wdInLine) == wdFloatOverText;
    pasteContent(!o.dataType.has_value(), link, floating);
}

// The three flags are ignored; only copied cells are accepted, and they always go in as an inline
// table.
void WordApp::pasteExcelTable(bool, bool, bool) {
    auto& d = document();
    const auto& clip = clipboard_->content();
    if (!clip || clip->kind != QLatin1String("range"))
        refuse(QStringLiteral("The clipboard holds no cells to paste as a table."));
    d.insertAtSelection(tableOf(excel_.lock().get(), clip->source));
}

// Accepts 0 to 3 and sets the value on the selection's block, whatever its kind.
void WordApp::setParagraphAlignment(int alignment) {
    if (alignment < 0 || alignment > 3) refuse(QStringLiteral("The value is out of range."));
    auto& d = document();
    d.ensureParagraph();
    d.content[static_cast<size_t>(d.selection.block)].alignment = alignment;
}

// Works only while a floating shape is selected, and only if that shape's block still exists.
void WordApp::setShapeRangeLeft(double left) {
    auto& d = document();
    Block* b = d.selection.shapeId ? d.findBlock(*d.selection.shapeId) : nullptr;
    if (!b)
        refuse(QStringLiteral(
            "This method or property is not available because no shape is selected."));
    b->shape.left = left;
}

// Figure, Table and Equation are always known; added labels are matched case-insensitively.
bool WordApp::knowsCaptionLabel(const QString& name) const {
    static const QStringList builtIn = {"Figure", "Table", "Equation"};
    if (builtIn.contains(name, Qt::CaseInsensitive)) return true;
    return std::any_of(captionLabels.begin(), captionLabels.end(),
                       [&](const QString& l) { return sameText(l, name); });
}

// Blank names are refused, and a name that is already known is not added twice.
void WordApp::addCaptionLabel(const QString& name) {
    if (name.trimmed().isEmpty()) refuse(QStringLiteral("The caption label name is empty."));
    if (!knowsCaptionLabel(name)) captionLabels.push_back(name);
}

// The caption goes right after the selected shape's block, or after the caret's block when no
// shape is selected. Then every caption with that label is renumbered, and the caret is placed at
// the end of the caption.
void WordApp::insertCaption(const QString& label, const QString& title) {
    auto& d = document();
    if (!knowsCaptionLabel(label)) refuse(QStringLiteral("Invalid caption label."));
    d.ensureParagraph();
    Block b;
    b.kind = Block::Kind::Caption;
    b.captionLabel = label;
    b.text = title;
    const int after = d.selection.shapeId ? d.indexOf(*d.selection.shapeId) : d.selection.block;
    d.insertBlock(after + 1, std::move(b));
    d.renumberCaptions(label);
    d.selection = {after + 1, 1, 1, {}};
}

}  // namespace office::memory
