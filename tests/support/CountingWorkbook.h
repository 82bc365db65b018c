/*
 * Wraps a workbook and passes every member straight to it, except that names() wraps each name so
 * that each call to refersToRange() on a returned name adds one to a counter. The workbook and all
 * the name wrappers it has handed out share that counter, and rangeReads() reads it. name(),
 * visible() and refersTo() on a wrapped name pass through without counting.
 */
#pragma once

// A workbook that hands every call to the one it wraps and counts the reads of names' ranges:
// what tells whether a step read the names again, or at all.

#include <memory>

#include "office/Excel.h"

namespace test {

class CountingWorkbook : public office::Workbook {
  public:
    explicit CountingWorkbook(std::shared_ptr<office::Workbook> inner) : inner_(std::move(inner)) {}

    // Starts at 0. Reads through any name wrapper count, even one made by an earlier names() call
    // that is still held.
    int rangeReads() const { return *reads_; }

    QString name() const override { return inner_->name(); }
    QString fullName() const override { return inner_->fullName(); }
    std::vector<std::shared_ptr<office::Sheet>> sheets() const override { return inner_->sheets(); }
    std::vector<std::shared_ptr<office::Name>> names() const override {
        std::vector<std::shared_ptr<office::Name>> out;
        // Each call makes new wrappers, so two calls return different pointers for the same inner
        // names. All of them still add to the one counter.
        for (auto& n : inner_->names()) out.push_back(std::make_shared<Counted>(n, reads_));
        return out;
    }
    void addName(const QString& name, const QString& refersToR1C1) override {
        inner_->addName(name, refersToR1C1);
    }
    bool protectStructure() const override { return inner_->protectStructure(); }
    std::shared_ptr<office::Sheet> activeSheet() const override { return inner_->activeSheet(); }
    std::shared_ptr<office::Sheet> addWorksheet() override { return inner_->addWorksheet(); }

  private:
    class Counted : public office::Name {
      public:
        Counted(std::shared_ptr<office::Name> inner, std::shared_ptr<int> reads)
            : inner_(std::move(inner)), reads_(std::move(reads)) {}
        QString name() const override { return inner_->name(); }
        bool visible() const override { return inner_->visible(); }
        QString refersTo() const override { return inner_->refersTo(); }
        office::Range refersToRange() const override {
            // The count goes up before the inner call, so a read that throws is still counted.
            ++*reads_;
            return inner_->refersToRange();
        }

      private:
        std::shared_ptr<office::Name> inner_;
        std::shared_ptr<int> reads_;
    };

    std::shared_ptr<office::Workbook> inner_;
    // Shared with each wrapper, so the counter stays alive while any wrapper outlives the
    // workbook.
    std::shared_ptr<int> reads_ = std::make_shared<int>(0);
};

}  // namespace test
