// The word-processor side of the office host: the active document, its page and pastes.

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

}  // namespace
}  // namespace contract
