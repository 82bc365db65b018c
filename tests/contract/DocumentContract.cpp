// The word-processor side of the office host: the active document, its page and pastes.

#include <cmath>

#include "Offices.h"

namespace contract {
namespace {

class Document : public Contract {
  protected:
    void SetUp() override {
        Contract::SetUp();
        if (IsSkipped()) return;
        open(Book::WithDocument);
        word = host->attachWord();
        doc = word->activeDocument();
        ASSERT_TRUE(doc);
    }
    std::shared_ptr<office::Chart> chart() {
        return workbook().sheet("Data")->chartObjects().at(0)->chart();
    }

    std::shared_ptr<office::Word> word;
    std::shared_ptr<office::Document> doc;
};
CONTRACT_OFFICES(Document);

TEST_P(Document, TheActiveDocumentAndItsPage) {
    ASSERT_EQ(word->documents().size(), 1u);
    EXPECT_EQ(word->documents()[0]->name(), doc->name());
    EXPECT_FALSE(doc->name().isEmpty());
    EXPECT_EQ(doc->inlineShapeCount(), 0);
    const auto page = word->selectionPageSetup();
    EXPECT_GT(page.textWidth(), 100);
    EXPECT_GT(page.textHeight(), 100);
    EXPECT_LT(page.textWidth(), page.pageWidth);
    EXPECT_LT(page.textHeight(), page.pageHeight);
}

TEST_P(Document, APicturePastesInlineAtTheInsertionPoint) {
    chart()->copyPicture();
    word->paste();
    ASSERT_EQ(doc->inlineShapeCount(), 1);
    auto shape = doc->inlineShape(1);
    EXPECT_GT(shape->width(), 10);
    EXPECT_GT(shape->height(), 10);
    const double ratio = shape->height() / shape->width();
    shape->setWidth(200);
    shape->setHeight(200 * ratio);
    EXPECT_NEAR(shape->width(), 200, 0.5);
    EXPECT_NEAR(shape->height(), 200 * ratio, 0.5);
    EXPECT_NE(errorOf([&] { doc->inlineShape(2); }), 0);

    // A range pastes as a table (no shape) in Word, as an embedded spreadsheet in Writer.
    word->typeParagraph();
    workbook().sheet("Data")->range("A1:C5").copy();
    word->paste();
    EXPECT_EQ(doc->inlineShapeCount(), traits.rangePastesAsTable ? 1 : 2);
}

TEST_P(Document, AnEmptyClipboardPastesNothing) {
    host->clipboard().clear();
    EXPECT_NE(errorOf([&] { word->paste(); }), 0);
    EXPECT_EQ(doc->inlineShapeCount(), 0);
    EXPECT_EQ(doc->shapeCount(), 0);
}

// Each paste special of a copied chart or range: where the item lands, or the refusal with the
// document unchanged.
TEST_P(Document, PasteSpecialOfChartsAndRanges) {
    using office::PasteSpecialOptions;
    auto data = workbook().sheet("Data");
    const auto copyChart = [&] { chart()->copy(); };
    const auto copyRange = [&] { data->range("A1:C5").copy(); };
    struct Case {
        const char* what;
        std::function<void()> copy;
        PasteSpecialOptions options;
        int inlineShapes;  // added
        int floatingShapes;
        bool refused;
    };
    const bool chartLinks = traits.documentLinksCharts;
    const std::vector<Case> cases = {
        {"chart embedded inline",
         copyChart,
         {{}, office::wdPasteOLEObject, office::wdInLine, {}},
         1,
         0,
         false},
        {"chart embedded floating",
         copyChart,
         {{}, office::wdPasteOLEObject, office::wdFloatOverText, {}},
         0,
         1,
         false},
        {"chart picture as an object",
         [&] { chart()->copyPicture(); },
         {{}, office::wdPasteOLEObject, {}, {}},
         traits.pictureCopyEmbeds ? 1 : 0,
         0,
         !traits.pictureCopyEmbeds},
        {"another data type", copyChart, {{}, 3, {}, {}}, 0, 0, true},
        {"as an icon", copyChart, {{}, office::wdPasteOLEObject, {}, true}, 0, 0, true},
        {"range linked",
         copyRange,
         {true, {}, {}, {}},
         traits.linkedRangeAsTable ? 0 : 1,
         0,
         false},
        {"chart linked", copyChart, {true, {}, {}, {}}, chartLinks ? 1 : 0, 0, !chartLinks},
    };
    EXPECT_EQ(word->linkRefusal(office::LinkedItem::Range), QString());
    EXPECT_EQ(word->linkRefusal(office::LinkedItem::Chart).isEmpty(), chartLinks);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        word->typeParagraph();
        c.copy();
        const int inlineBefore = doc->inlineShapeCount();
        const int floatingBefore = doc->shapeCount();
        EXPECT_EQ(errorOf([&] { word->pasteSpecial(c.options); }) != 0, c.refused);
        EXPECT_EQ(doc->inlineShapeCount(), inlineBefore + c.inlineShapes);
        EXPECT_EQ(doc->shapeCount(), floatingBefore + c.floatingShapes);
    }
}

// Pastes one after another, wherever the insertion point stands (after the last item, at the
// start after HomeKey, at the end through the document's range): the shapes count in the order
// they came, so the newest is the last, which is how the program finds what it pasted. A
// floating object comes selected, and only a selected one can be placed.
TEST_P(Document, TheInsertionPointAfterAPaste) {
    const auto range = workbook().sheet("Data")->range("A1:C2");  // wide, the chart far less
    const auto ratioOf = [&](int index) {
        auto s = doc->inlineShape(index);
        return s->height() / s->width();
    };
    const auto pasteRange = [&] {
        range.copyPicture();
        word->paste();
    };
    chart()->copyPicture();
    word->paste();
    EXPECT_EQ(word->selectionText(), QString());
    word->typeParagraph();
    pasteRange();
    ASSERT_EQ(doc->inlineShapeCount(), 2);
    const double chartRatio = ratioOf(1);
    const double rangeRatio = ratioOf(2);
    ASSERT_GT(chartRatio - rangeRatio, 0.1);

    // At the start of the document, yet the last.
    word->homeKey(office::wdStory);
    pasteRange();
    ASSERT_EQ(doc->inlineShapeCount(), 3);
    EXPECT_NEAR(ratioOf(1), chartRatio, 0.01);
    EXPECT_NEAR(ratioOf(3), rangeRatio, 0.01);

    auto end = doc->range();
    end->collapse(office::wdCollapseEnd);
    end->insertParagraphAfter();
    end = doc->range();
    end->collapse(office::wdCollapseEnd);
    end->setPageBreakBefore(true);
    end->select();
    chart()->copyPicture();
    word->paste();
    ASSERT_EQ(doc->inlineShapeCount(), 4);
    EXPECT_NEAR(ratioOf(4), chartRatio, 0.01);

    // Placing needs a selected floating object.
    EXPECT_EQ(errorOf([&] { word->setShapeRangeLeft(0); }), office::errors::Application);
    chart()->copy();
    word->pasteSpecial({{}, office::wdPasteOLEObject, office::wdFloatOverText, {}});
    ASSERT_EQ(doc->shapeCount(), 1);
    EXPECT_EQ(errorOf([&] { word->setShapeRangeLeft(0); }), 0);
    word->moveDown(office::wdLine, 1);
    EXPECT_EQ(errorOf([&] { word->setShapeRangeLeft(0); }), office::errors::Application);

    struct Bad {
        const char* what;
        std::function<void()> call;
    };
    for (const auto& b :
         std::vector<Bad>{{"MoveDown by a unit of no line", [&] { word->moveDown(99, 1); }},
                          {"HomeKey by a unit of no line", [&] { word->homeKey(99); }},
                          {"an alignment that is none", [&] { word->setParagraphAlignment(9); }}}) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(errorOf(b.call), office::errors::Application);
    }
    EXPECT_EQ(errorOf([&] { word->setParagraphAlignment(office::wdAlignParagraphCenter); }), 0);
}

// Captions take a label the word processor knows, its own or one added first.
TEST_P(Document, CaptionsOfKnownLabelsOnly) {
    chart()->copyPicture();
    word->paste();
    EXPECT_EQ(errorOf([&] { word->insertCaption("Revenue by region", ""); }),
              office::errors::Application);
    EXPECT_EQ(errorOf([&] { word->addCaptionLabel("  "); }), office::errors::Application);
    word->addCaptionLabel("Revenue by region");
    EXPECT_EQ(errorOf([&] { word->insertCaption("revenue BY region", ""); }), 0);
    EXPECT_EQ(errorOf([&] { word->insertCaption("Figure", ": North and South"); }), 0);
    // The next item comes after the captions, and they add no shape.
    word->typeParagraph();
    chart()->copyPicture();
    word->paste();
    EXPECT_EQ(doc->inlineShapeCount(), 2);
    EXPECT_EQ(doc->shapeCount(), 0);
}

// Copied cells as a table of the document: only cells paste so, and they add no shape. A pasted
// picture takes a shadow and can be selected.
TEST_P(Document, CellsAsATableAndAPicturesShadow) {
    chart()->copyPicture();
    EXPECT_EQ(errorOf([&] { word->pasteExcelTable(false, false, false); }),
              office::errors::Application);
    workbook().sheet("Data")->range("A1:C3").copy();
    EXPECT_EQ(errorOf([&] { word->pasteExcelTable(false, false, false); }), 0);
    EXPECT_EQ(doc->inlineShapeCount(), 0);
    EXPECT_EQ(doc->shapeCount(), 0);

    word->typeParagraph();
    chart()->copyPicture();
    word->paste();
    auto shape = doc->inlineShape(1);
    EXPECT_EQ(errorOf([&] { shape->setShadow({office::msoShadow21, 100, 15}); }), 0);
    EXPECT_EQ(errorOf([&] { shape->select(); }), 0);
}

}  // namespace
}  // namespace contract
