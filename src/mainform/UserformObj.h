#pragma once

// The batch-mode window: the item list with its checks, order, captions and slide numbers,
// the preview, the choice of destination, format and mode, and the launch of an export.

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "mainform/ListRules.h"
#include "run/RunState.h"
#include "run/Services.h"
#include "statesheet/StateSheet.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class QAbstractButton;

namespace chrome {
class SwitchKnob;
class HelpWindow;
}  // namespace chrome

namespace mainform {

class Exports;
class ListCharts;

// Destination codes, as the switch reports them.
enum Destination { PowerPoint = 0, Word = 1, Web = 2, Pdf = 3, Images = 4 };

class UserformObj : public QWidget {
    Q_OBJECT
  public:
    UserformObj(run::Services& services, run::RunState& state, Exports& exports,
                statesheet::LoadProgress& progress, std::function<void()> closeSplash,
                QWidget* parent = nullptr);
    ~UserformObj() override;

    // The load sequence; a failure ends it silently, leaving what was set up. Its last step, the
    // selected item's preview, runs on the next turn of the event loop, once the filled form can
    // be on screen.
    void Form_Load();
    // A LibreOffice gone during the load leaves no list to work on: says so and closes the form.
    // True when it did.
    bool closeIfOfficeGone();

    ListCharts* list() const { return listCharts_; }
    int destination() const;
    bool predefinedSlides() const;
    // The destination file an export works on, as "Active destination file" shows it.
    void setActiveFile(const QString& name);
    QPixmap preview() const { return preview_; }

    // The operations behind the controls, callable as the controls call them.
    void listCharts_ItemCheck(int row);
    void Check1_Click();
    void Up_Click();
    void Down_Click();
    void listCharts_ColumnClick(int column);
    void listCharts_ItemClick(int row);
    void listChartsShowPreview();
    void SlideTitle_Change();
    void TextBox10_Change();
    void AddCaption_Click();
    void Titles_Click();
    void HelpMe_Click(int index);
    void SwitchKnob4_Change();
    void OptionFormat_Click(int index);
    void OptionNewSlides_Click();
    void OptionPredefSlides_Click();
    void PasteIT_Click();
    void PositionSlide_Click();
    void PasteExpressDisplayed();
    void imgChart_DblClick();
    void Timer1_Timer(int index);

    // Destination, paste format and mode chosen as a user chooses them, for a launch without one.
    void chooseExport(int destination, int pasteFormat, bool predefinedSlides);

    // Launch steps.
    void LaunchNewSlides();
    void LaunchPredefinedSlides();
    void CountCheckedRows();

    // Panel sizes in twips, as the animations move them.
    int previewWidthTwips() const { return previewWidth_; }
    int captionPanelWidthTwips() const { return captionPanelWidth_; }
    int slidePanelWidthTwips() const { return slidePanelWidth_; }
    bool timerEnabled(int index) const;
    const std::map<int, QString>& helpTexts() const { return helpTexts_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Fill;
    void build();
    QVBoxLayout* buildListPanel();
    void buildCaptionPanels(QVBoxLayout* left);
    QVBoxLayout* buildPreviewPanel();
    QVBoxLayout* buildDestinationPanel();
    void Form_Unload();
    void loadForm();
    void showFirstPreview();
    void recount(bool exclaim);
    void recolourForMode();
    void paintRow(int row, RowColour colour);
    void setPreview(const QPixmap& pixmap);
    void showPreviewScaled();
    bool copyPreviewItem(int row, bool forClick);
    // Selects the row's item in the workbook; false when it could not be selected.
    bool selectItemInExcel(int row);
    struct UserSelection {
        std::shared_ptr<office::Sheet> sheet;
        office::Selection selection;
    };
    UserSelection userSelection() const;
    void restoreSelection(const UserSelection& selection);
    void showWarningMinimised(const QString& text);
    void applyPanelSizes();
    void enableTimers(std::initializer_list<int> on, std::initializer_list<int> off);
    void setMode(Destination d);
    void setBold(QAbstractButton* button, bool bold);
    void setSelectAllSilently(int state);
    void showRowTexts(int row);

    run::Services& services_;
    run::RunState& state_;
    Exports& exports_;
    statesheet::LoadProgress& progress_;
    std::function<void()> closeSplash_;

    ListCharts* listCharts_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QLabel* NbCharts_ = nullptr;
    QLabel* NbChecked_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLabel* Label7_ = nullptr;
    QLabel* imgChart_ = nullptr;
    QHBoxLayout* panelsRow_ = nullptr;
    QWidget* TitlesFrame_ = nullptr;
    QLineEdit* SlideTitle_ = nullptr;
    QCheckBox* Titles_ = nullptr;
    QWidget* SlideNb_ = nullptr;
    QLineEdit* TextBox10_ = nullptr;
    chrome::SwitchKnob* knob_ = nullptr;
    std::array<QLabel*, 5> Image1_{};
    std::array<QRadioButton*, 4> OptionFormat_{};
    QRadioButton* OptionNewSlides_ = nullptr;
    QRadioButton* OptionPredefSlides_ = nullptr;
    QGroupBox* modeGroup_ = nullptr;
    QAbstractButton* PositionSlide_ = nullptr;
    QLabel* PasteExpress_ = nullptr;
    QLabel* Gif89a2_ = nullptr;
    std::map<int, QLabel*> HelpMe_;
    chrome::HelpWindow* helpForm_ = nullptr;

    std::array<QTimer, 6> timers_;  // 1..5 used
    std::map<int, QString> helpTexts_;
    QPixmap preview_;
    bool listFilled_ = false;
    bool firstPreviewDue_ = false;      // the fill ended; its preview comes after the form shows
    bool listHoldsStoredRows_ = false;  // the fill handed its rows to the list
    bool unloaded_ = false;
    bool iconAnimationAllowed_ = false;
    bool slidePanelOpening_ = false;
    int iconIndex_ = 1;
    int iconSize_ = 612;
    int previewWidth_ = 0;
    int captionPanelWidth_ = 3615;
    int slidePanelWidth_ = 0;
    int slideColumnWidth_ = 0;
};

}  // namespace mainform
