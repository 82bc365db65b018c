#pragma once

// The PowerPoint export dialog `Dialog`: what will be pasted where, the presentation to paste
// into, the style and layout windows, the three options, and the start of the batch export.

#include <QTimer>
#include <QWidget>
#include <memory>

#include "powerpoint/BatchExport.h"
#include "run/RunState.h"
#include "run/Services.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QAbstractButton;

namespace powerpoint {

class Dialog : public QWidget {
    Q_OBJECT
  public:
    Dialog(run::Services& services, run::RunState& state, std::shared_ptr<run::MainForm> form,
           QWidget* parent = nullptr);

    void Form_Load();
    void ContinueOk_Click();
    // The confirm button's work with these options, the window shown or not.
    void confirm(const SlideExportOptions& options);
    // The options as the dialog's check boxes hold them.
    SlideExportOptions options() const;
    // What stops the confirm as the dialog stands (its red status, or nothing to export); empty
    // when it can go ahead.
    QString refusal() const;
    void CreateBlankPPT_Click();
    void ThemedButton1_Click();
    void Styles_Click();
    void PositionSlide_Click();
    void SonicClick2_Click();
    void Timer1_Timer();
    void Timer2_Timer();

    // The status text of `Label1` as the program wrote it, carriage returns included.
    QString status() const { return status_; }
    // The status label's width in twips, as the timers reveal it.
    int label1WidthTwips() const { return label1Width_; }
    bool timerEnabled(int index) const;
    // The format phrase of a paste format.
    static QString formatPhrase(int pasteFormat);

  private:
    QString summary(const QString& presentationName) const;
    void setStatus(const QString& text, bool red);
    void setLabel1Width(int twips);
    void widen(QTimer& timer);

    run::Services& services_;
    run::RunState& state_;
    std::shared_ptr<run::MainForm> form_;  // null when no form is open
    QLabel* Label1_ = nullptr;
    QLabel* Label7_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QAbstractButton* CreateBlankPPT_ = nullptr;
    QAbstractButton* ThemedButton1_ = nullptr;
    QAbstractButton* Styles_ = nullptr;
    QAbstractButton* PositionSlide_ = nullptr;
    QCheckBox* SlideTitle_ = nullptr;
    QCheckBox* SourceInc_ = nullptr;
    QCheckBox* CheckShadow_ = nullptr;
    QAbstractButton* ContinueOk_ = nullptr;
    QAbstractButton* SonicClick2_ = nullptr;
    QTimer Timer1_;
    QTimer Timer2_;
    int label1Width_ = 7692;
    QString status_;
    bool statusRed_ = false;
};

// Opens the dialog for the main form's "Continue".
Dialog* openDialog(run::Services& services, run::RunState& state,
                   std::shared_ptr<run::MainForm> form);

// Closes the windows of the PowerPoint export that are open.
void closeWindows(run::RunState& state);

}  // namespace powerpoint
