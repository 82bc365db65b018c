/*
 * Gives exports a run::MainForm view of the main form. FormView forwards each step to the
 * UserformObj through a QPointer, so once the form is destroyed each step does nothing and list()
 * returns the always-empty NoRows. formForExports hands out a view only for a form that exists and
 * is visible.
 */
#include "mainform/FormForExports.h"

#include "mainform/ListCharts.h"
#include "mainform/UserformObj.h"

namespace mainform {

namespace {

class NoRows : public run::ItemList {
  public:
    int rowCount() const override { return 0; }
    run::ListRow row(int) const override { return {}; }
    // -1 stands for no selected row, as it does in the real list.
    int selectedRow() const override { return -1; }
    void selectRow(int) override {}
};

class FormView : public run::MainForm {
  public:
    explicit FormView(UserformObj* form) : form_(form) {}
    run::ItemList& list() override {
        if (form_) return *form_->list();
        return none_;
    }
    bool predefinedSlides() const override { return form_ && form_->predefinedSlides(); }
    void minimise() override {
        if (form_) form_->showMinimized();
    }
    void restore() override {
        if (form_) form_->showNormal();
    }
    void unload() override {
        if (form_) form_->close();
    }
    void setActiveFile(const QString& name) override {
        if (form_) form_->setActiveFile(name);
    }

  private:
    QPointer<UserformObj> form_;
    NoRows none_;
};

}  // namespace

std::shared_ptr<run::MainForm> formForExports(const QPointer<UserformObj>& form) {
    if (!form || !form->isVisible()) return nullptr;
    return std::make_shared<FormView>(form);
}

}  // namespace mainform
