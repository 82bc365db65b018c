/*
 * Builds and runs the main window: the item list with its caption and slide-number boxes, a
 * preview of the chosen item taken through the clipboard, and the destination, format and mode
 * controls that hand a launch to Exports. The constructor builds the widgets, Form_Load fills the
 * list from the state sheet, and closeEvent runs Form_Unload once to save the list and restore the
 * host settings. Five timers only move width counters (preview, caption panel, slide panel,
 * destination badge). applyPanelSizes turns those counters into widget sizes, and enableTimers
 * picks which animation runs.
 */
#include "mainform/UserformObj.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <cmath>

#include "chrome/DropShadow.h"
#include "chrome/HelpWindow.h"
#include "chrome/SwitchKnob.h"
#include "chrome/ThemedButton.h"
#include "chrome/TitleBar.h"
#include "chrome/Twips.h"
#include "inventory/Items.h"
#include "inventory/Locate.h"
#include "mainform/Exports.h"
#include "mainform/HelpTexts.h"
#include "mainform/ListCharts.h"
#include "mainform/ListRules.h"
#include "numbers/Numbers.h"
#include "office/Clipboard.h"
#include "office/Error.h"

namespace mainform {

namespace {

using chrome::twips;

const QString MultipleRange = QStringLiteral("You can't check a multiple range");
const QString MultipleSelection =
    QStringLiteral("Corvane does not support multiple selection. This item could not be pasted");
const QString PleaseContinue = QStringLiteral("Please continue");
const QString ItemGone = QStringLiteral("This item could not be found in the workbook any more.");
const QString NoPowerPoint = QStringLiteral(
    "No open PowerPoint found. \r Please open an existing presentation or create a new one");

// Limits and steps are in twips and become pixels only in applyPanelSizes. The preview opens from
// 0 in 29 ticks (4296 / 150 = 28.6, clamped on the last), and its height is fixed at three
// quarters of the limit.
constexpr int PreviewLimit = 4296, PreviewStep = 150, PreviewAfterClick = 336;
constexpr int CaptionPanelLimit = 3615, PanelStep = 150;
// From shut, the slide panel opens in 21 ticks (3135 / 150 = 20.9), while the slide column grows
// 15 per tick from 850 to 1165 twips.
constexpr int SlidePanelLimit = 3135, SlideColumnStep = 15;
// The destination badge grows from 0 to 612 twips in 31 ticks of 20, the last one clamped.
constexpr int IconLimit = 612, IconStep = 20;
constexpr int PanelHeight = 900;       // twips
constexpr int ListMinimumWidth = 480;  // pixels

// Index i is knob position i and badge Image1_[i]. SwitchKnob4_Change compares knob positions
// directly with Destination values, so these two arrays must keep the knob's order.
const QColor SwitchColors[5] = {QColor(0, 0, 255), QColor(255, 255, 255), QColor(0, 255, 0),
                                QColor(255, 0, 0), QColor(255, 255, 0)};
const char* SwitchLabels[5] = {"Ppt", "Word", "Html", "Pdf", "Image"};

using office::ignoreErrors;

// A tri-state box whose clicks only check or clear it; grey is set by the program alone.
class SelectAllBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    // Cycles only between checked and cleared. The grey state is skipped even after
    // setSelectAllSilently made the box tristate.
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

class ClickableLabel : public QLabel {
  public:
    using QLabel::QLabel;
    std::function<void()> onClick, onDoubleClick;

  protected:
    // The callback runs before the base handler. A label without callbacks behaves as a plain
    // QLabel.
    void mousePressEvent(QMouseEvent* e) override {
        if (onClick && e->button() == Qt::LeftButton) onClick();
        QLabel::mousePressEvent(e);
    }
    // Any button's double click fires onDoubleClick; only the single click is limited to the left
    // button.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (onDoubleClick) onDoubleClick();
        QLabel::mouseDoubleClickEvent(e);
    }
};

// A bitmap wins when present. Otherwise the SVG is drawn on white, at 480×320 when it states no
// size of its own. An invalid SVG gives a null pixmap, which callers treat as no picture.
QPixmap toPixmap(const office::Picture& picture) {
    if (!picture.bitmap.isNull()) return QPixmap::fromImage(picture.bitmap);
    QSvgRenderer svg(picture.svg);
    if (!svg.isValid()) return {};
    QSize size = svg.defaultSize();
    if (size.isEmpty()) size = QSize(480, 320);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    svg.render(&p);
    return QPixmap::fromImage(image);
}

// ClipboardToPicture: 2 asks for the bitmap, any other format for the vector picture.
QPixmap ClipboardToPicture(office::Clipboard& clipboard, int excelFormat) {
    const auto format =
        excelFormat == 2 ? office::Clipboard::Format::Bitmap : office::Clipboard::Format::Metafile;
    // A missing format and a failed read both give a null pixmap; nothing is thrown here.
    if (!clipboard.hasFormat(format)) return {};
    auto picture = clipboard.picture(format);
    return picture ? toPixmap(*picture) : QPixmap();
}

// Relative luminance, 0 for black to 1 for white.
double luminance(const QColor& c) {
    auto channel = [](double v) {
        // Each 0..1 channel is linearised before weighting: small values scale linearly, the rest
        // follow the 2.4 power curve.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Black or white, whichever stands out more on the colour.
QColor readableTextOn(const QColor& background) {
    const double l = luminance(background);
    // Compares the contrast against black, (l+0.05)/0.05, with the contrast against white,
    // 1.05/(l+0.05). Yellow has l ≈ 0.93, giving 19.6 against 1.07, so it gets black text. Blue
    // has l ≈ 0.07, giving 2.4 against 8.6, so it gets white.
    return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? QColor(Qt::black) : QColor(Qt::white);
}

// The largest bold size at which every destination's label fits inside its grown badge.
double badgeFontPoints(QFont font) {
    font.setBold(true);
    const int room = twips(IconLimit) - 6;  // border and a little air
    double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    // Starts at the font's point size, or 9 when it has none in points, and drops half a point
    // until all five labels fit. When nothing fits down to 5.5, the loop ends at 5 without testing
    // it.
    for (; points > 5; points -= 0.5) {
        font.setPointSizeF(points);
        const QFontMetrics metrics(font);
        bool fits = true;
        for (const char* label : SwitchLabels)
            fits = fits && metrics.horizontalAdvance(QString::fromLatin1(label)) <= room;
        if (fits) break;
    }
    return points;
}

// Keeps room for the widest caption a button will carry, drawn bold, so that a change of
// caption or weight never widens the window.
void reserveWidth(QAbstractButton* button, const QStringList& captions) {
    // The button briefly carries each caption in bold so its size hint can be measured. Its own
    // text and font are then put back, and only the minimum width stays.
    const QString text = button->text();
    const QFont font = button->font();
    QFont bold = font;
    bold.setBold(true);
    button->setFont(bold);
    int width = 0;
    for (const QString& caption : captions) {
        button->setText(caption);
        width = std::max(width, button->sizeHint().width());
    }
    button->setText(text);
    button->setFont(font);
    button->setMinimumWidth(width);
}

QLabel* helpIcon(QWidget* parent, int index) {
    // The object name carries the index. Clicks reach HelpMe_Click through the form's event
    // filter, not through the label's callbacks.
    auto* l = new ClickableLabel(QStringLiteral("?"), parent);
    l->setObjectName(QStringLiteral("HelpMe_%1").arg(index));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(16, 16);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral(
        "QLabel { background: #2f6fb5; color: white; border-radius: 8px; font-weight: bold; }"));
    return l;
}

}  // namespace

// The list side of the fill: rows arrive one by one and are put into the list together.
class UserformObj::Fill : public statesheet::ListSink {
  public:
    // Buffers rows until the fill asks a question that needs the list. flush then hands them all
    // to addStoredRows in one call.
    explicit Fill(UserformObj& form) : form_(form) {}
    void addRow(const statesheet::StoredRow& row) override { rows_.push_back(row); }
    int checkedCount() const override {
        // Every query flushes first, so counts and the select-all state see every row handed
        // before it.
        flush();
        return run::countChecked(*form_.listCharts_);
    }
    void setSelectAll(int state) override {
        flush();
        // Goes through setSelectAllSilently so setting the box during the fill does not act as a
        // user's select-all.
        form_.setSelectAllSilently(state);
    }
    void showPreview() override {
        flush();
        // The preview is not taken during the fill. Form_Load schedules it once loadForm has
        // returned.
        form_.firstPreviewDue_ = true;
    }

  private:
    void flush() const {
        // Runs once. listHoldsStoredRows_ then lets Form_Unload save the list back over the stored
        // rows.
        if (flushed_) return;
        flushed_ = true;
        auto* list = form_.listCharts_;
        list->addStoredRows(rows_);
        form_.listHoldsStoredRows_ = true;
        // The first row filled is the selected one, wherever later rows pushed it.
        if (list->rowCount() > 0) list->selectRow(list->rowCount() - 1);
    }
    UserformObj& form_;
    std::vector<statesheet::StoredRow> rows_;
    mutable bool flushed_ = false;
};

UserformObj::UserformObj(run::Services& services, run::RunState& state, Exports& exports,
                         statesheet::LoadProgress& progress, std::function<void()> closeSplash,
                         QWidget* parent)
    : QWidget(parent),
      services_(services),
      state_(state),
      exports_(exports),
      progress_(progress),
      closeSplash_(std::move(closeSplash)) {
    setObjectName(QStringLiteral("UserformObj"));
    setWindowTitle(QStringLiteral("Corvane 4.5"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Slot 0 is never started. Timer 2 (the preview) ticks every 1 ms, the others every 5 ms. Each
    // timeout calls Timer1_Timer with the timer's own index.
    const int intervals[6] = {0, 5, 1, 5, 5, 5};
    for (int i = 1; i <= 5; ++i) {
        timers_[i].setInterval(intervals[i]);
        connect(&timers_[i], &QTimer::timeout, this, [this, i] { Timer1_Timer(i); });
    }
    build();
}

UserformObj::~UserformObj() = default;

void UserformObj::build() {
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    root->addLayout(body);
    auto* left = buildListPanel();
    buildCaptionPanels(left);
    body->addLayout(left, 3);
    body->addLayout(buildPreviewPanel(), 2);
    body->addLayout(buildDestinationPanel(), 2);

    // HelpWindow is a separate top-level window. The build functions above fill HelpMe_ with
    // indices 0, 1, 2 and 4, so the filter loop must come after them.
    helpForm_ = new chrome::HelpWindow(this);
    helpForm_->setWindowFlag(Qt::Window);
    for (auto& [index, icon] : HelpMe_) icon->installEventFilter(this);
}

// The list, its count and what belongs to it.
QVBoxLayout* UserformObj::buildListPanel() {
    auto* left = new QVBoxLayout;
    auto* countLine = new QHBoxLayout;
    auto* detected = new QLabel(QStringLiteral("Corvane has detected "), this);
    NbCharts_ = new QLabel(this);
    NbCharts_->setObjectName(QStringLiteral("NbCharts"));
    auto* detected2 =
        new QLabel(QStringLiteral("charts/named tables in the active workbook"), this);
    countLine->addWidget(detected);
    countLine->addWidget(NbCharts_);
    countLine->addWidget(detected2);
    countLine->addStretch();
    left->addLayout(countLine);

    listCharts_ = new ListCharts(this);
    listCharts_->setMinimumSize(ListMinimumWidth, 280);
    left->addWidget(listCharts_, 1);

    auto* listLine = new QHBoxLayout;
    Check1_ = new SelectAllBox(QStringLiteral("Select/Deselect all"), this);
    Check1_->setObjectName(QStringLiteral("Check1"));
    NbChecked_ = new QLabel(this);
    NbChecked_->setObjectName(QStringLiteral("NbChecked"));
    auto* up = new chrome::ThemedButton(QStringLiteral("\u25B2"), this);
    up->setObjectName(QStringLiteral("Up"));
    up->setToolTip(QStringLiteral("Move up"));
    auto* down = new chrome::ThemedButton(QStringLiteral("\u25BC"), this);
    down->setObjectName(QStringLiteral("Down"));
    down->setToolTip(QStringLiteral("Move down"));
    listLine->addWidget(Check1_);
    listLine->addWidget(NbChecked_);
    listLine->addStretch();
    listLine->addWidget(up);
    listLine->addWidget(down);
    left->addLayout(listLine);

    connect(listCharts_, &ListCharts::rowCheckToggled, this, &UserformObj::listCharts_ItemCheck);
    // itemClicked carries an item; the row index the form works with comes from its place among
    // the top-level items.
    connect(listCharts_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        listCharts_ItemClick(listCharts_->indexOfTopLevelItem(item));
    });
    // Keys, clicks, sorts and moves: the boxes always edit the row they show.
    connect(listCharts_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                if (current) showRowTexts(listCharts_->indexOfTopLevelItem(current));
            });
    // A click on a column header sorts the whole list by that column.
    connect(listCharts_->header(), &QHeaderView::sectionClicked, this,
            &UserformObj::listCharts_ColumnClick);
    connect(Check1_, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(up, &QAbstractButton::clicked, this, &UserformObj::Up_Click);
    connect(down, &QAbstractButton::clicked, this, &UserformObj::Down_Click);
    return left;
}

// The caption panel and the slide-number panel under the list, and the caption buttons.
void UserformObj::buildCaptionPanels(QVBoxLayout* left) {
    // Kept so applyPanelSizes can add this row's spacing when it reserves room for both panels.
    auto* panels = panelsRow_ = new QHBoxLayout;
    TitlesFrame_ =
        new QGroupBox(QStringLiteral(" Add/Edit caption to selected item in the list"), this);
    TitlesFrame_->setObjectName(QStringLiteral("TitlesFrame"));
    auto* tf = new QHBoxLayout(TitlesFrame_);
    SlideTitle_ = new QLineEdit(TitlesFrame_);
    SlideTitle_->setObjectName(QStringLiteral("SlideTitle"));
    tf->addWidget(SlideTitle_);
    tf->addWidget(HelpMe_[0] = helpIcon(TitlesFrame_, 0));
    SlideNb_ = new QGroupBox(QStringLiteral("Slide number"), this);
    SlideNb_->setObjectName(QStringLiteral("SlideNb"));
    SlideNb_->setStyleSheet(QStringLiteral("QGroupBox#SlideNb { background: #dbe8ff; }"));
    auto* sn = new QVBoxLayout(SlideNb_);
    auto* slideLabel =
        new QLabel(QStringLiteral("Enter slide number for selected item in the list"), SlideNb_);
    slideLabel->setObjectName(QStringLiteral("SlideNbLabel"));
    slideLabel->setWordWrap(true);  // the panel is narrower than the sentence
    sn->addWidget(slideLabel);
    TextBox10_ = new QLineEdit(SlideNb_);
    TextBox10_->setObjectName(QStringLiteral("TextBox10"));
    sn->addWidget(TextBox10_);
    panels->addWidget(TitlesFrame_);
    panels->addWidget(SlideNb_);
    panels->addStretch();
    left->addLayout(panels);
    auto* captionLine = new QHBoxLayout;
    auto* addCaption = new chrome::ThemedButton(QStringLiteral("Captions"), this);
    addCaption->setObjectName(QStringLiteral("AddCaption"));
    addCaption->setToolTip(QStringLiteral("Add captions to the items in the list"));
    Titles_ = new QCheckBox(QStringLiteral("Add/Edit captions to items in the list"), this);
    Titles_->setObjectName(QStringLiteral("Titles"));
    captionLine->addWidget(addCaption);
    captionLine->addWidget(Titles_);
    captionLine->addStretch();
    left->addLayout(captionLine);
    // Both boxes write into the selected row on every change. showRowTexts blocks these signals
    // while it loads a row's texts, so loading a row never writes back into it.
    connect(SlideTitle_, &QLineEdit::textChanged, this, &UserformObj::SlideTitle_Change);
    connect(TextBox10_, &QLineEdit::textChanged, this, &UserformObj::TextBox10_Change);
    connect(addCaption, &QAbstractButton::clicked, this, &UserformObj::AddCaption_Click);
    connect(Titles_, &QCheckBox::clicked, this, &UserformObj::Titles_Click);
}

// The preview and the active files.
QVBoxLayout* UserformObj::buildPreviewPanel() {
    auto* middle = new QVBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("Preview"), this));
    auto* img = new ClickableLabel(this);
    img->setObjectName(QStringLiteral("imgChart"));
    img->setAlignment(Qt::AlignCenter);
    img->setFrameShape(QFrame::Box);
    // A double click on the preview pastes the displayed item; so does a single click on the note
    // below it.
    img->onDoubleClick = [this] { imgChart_DblClick(); };
    imgChart_ = img;
    middle->addWidget(imgChart_);
    auto* express = new ClickableLabel(
        QStringLiteral("*DoubleClick above to paste the displayed item only"), this);
    express->setObjectName(QStringLiteral("PasteExpress"));
    express->onClick = [this] { PasteExpressDisplayed(); };
    PasteExpress_ = express;
    middle->addWidget(PasteExpress_);
    middle->addStretch();
    auto* wbLabel = new QLabel(QStringLiteral("Active Excel file:"), this);
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    Label7_ = new QLabel(QStringLiteral("Active destination file:"), this);
    Label7_->setObjectName(QStringLiteral("Label7"));
    Text2_ = new QLineEdit(this);
    Text2_->setObjectName(QStringLiteral("Text2"));
    Text2_->setReadOnly(true);
    for (QWidget* w : {static_cast<QWidget*>(wbLabel), static_cast<QWidget*>(Text1_),
                       static_cast<QWidget*>(Label7_), static_cast<QWidget*>(Text2_)})
        middle->addWidget(w);
    return middle;
}

// Destination, format, mode and launch.
QVBoxLayout* UserformObj::buildDestinationPanel() {
    auto* right = new QVBoxLayout;
    auto* destGroup = new QGroupBox(QStringLiteral("  1. Select destination"), this);
    auto* dg = new QHBoxLayout(destGroup);
    knob_ = new chrome::SwitchKnob(destGroup);
    knob_->setObjectName(QStringLiteral("SwitchKnob4"));
    dg->addWidget(knob_);
    auto* icons = new QVBoxLayout;
    // Computed once from the group's font, so all five badges share one size.
    const double badgePoints = badgeFontPoints(destGroup->font());
    for (int i = 0; i < 5; ++i) {
        Image1_[i] = new QLabel(QString::fromLatin1(SwitchLabels[i]), destGroup);
        Image1_[i]->setObjectName(QStringLiteral("Image1_%1").arg(i + 1));
        Image1_[i]->setAlignment(Qt::AlignCenter);
        Image1_[i]->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: %2; border: "
                           "1px solid #555; font-weight: bold; "
                           "font-size: %3pt; }")
                .arg(SwitchColors[i].name(), readableTextOn(SwitchColors[i]).name())
                .arg(badgePoints));
        icons->addWidget(Image1_[i]);
    }
    dg->addLayout(icons);
    right->addWidget(destGroup);

    auto* formatGroup = new QGroupBox(QStringLiteral("  2. Export checked items as"), this);
    auto* fg = new QVBoxLayout(formatGroup);
    const char* formatCaptions[4] = {"Picture ", "Edtable objects", "Excel embedded",
                                     "Linked Excel object "};
    const char* formatTips[4] = {
        "Charts and tables are copied as not editable enhanced pictures",
        "Charts and table are copied as Excel editable objects ",
        "Charts and table are copied as Excel editable objects ",
        "Copied charts and tables are editable and automatically updated if Excel source "
        "changes"};
    for (int i = 0; i < 4; ++i) {
        OptionFormat_[i] = new QRadioButton(QString::fromLatin1(formatCaptions[i]), formatGroup);
        OptionFormat_[i]->setObjectName(QStringLiteral("OptionFormat_%1").arg(i));
        OptionFormat_[i]->setToolTip(QString::fromLatin1(formatTips[i]));
        // Measured with its own caption in bold, so bolding the chosen format never widens the
        // window.
        reserveWidth(OptionFormat_[i], {OptionFormat_[i]->text()});
        fg->addWidget(OptionFormat_[i]);
        connect(OptionFormat_[i], &QRadioButton::clicked, this,
                [this, i] { OptionFormat_Click(i); });
    }
    fg->addWidget(HelpMe_[4] = helpIcon(formatGroup, 4));
    // Only the radio is set; state_.pasteFormat is written the first time OptionFormat_Click runs.
    OptionFormat_[0]->setChecked(true);
    right->addWidget(formatGroup);

    modeGroup_ = new QGroupBox(QStringLiteral("  3. Mode"), this);
    modeGroup_->setObjectName(QStringLiteral("ModeGroup"));
    auto* mg = new QVBoxLayout(modeGroup_);
    OptionNewSlides_ =
        new QRadioButton(QStringLiteral("Export to new created  slides "), modeGroup_);
    OptionNewSlides_->setObjectName(QStringLiteral("OptionNewSlides"));
    OptionNewSlides_->setToolTip(
        QStringLiteral("Objects will be copied to automatically new added slides at the end of the "
                       "active PowerPoint file"));
    OptionPredefSlides_ =
        new QRadioButton(QStringLiteral("Export to predefined slides "), modeGroup_);
    OptionPredefSlides_->setObjectName(QStringLiteral("OptionPredefSlides"));
    OptionPredefSlides_->setToolTip(
        QStringLiteral("Objects will be copied to predefined slides according to the \"slide "
                       "number\" in the list above"));
    OptionNewSlides_->setChecked(true);
    // The captions setMode can give are all measured up front, so switching destination never
    // widens the window.
    reserveWidth(OptionNewSlides_,
                 {OptionNewSlides_->text(), QStringLiteral("Paste to new created slides"),
                  QStringLiteral("Paste to new created pages"),
                  QStringLiteral("Paste to new created image files")});
    reserveWidth(OptionPredefSlides_, {OptionPredefSlides_->text()});
    mg->addWidget(OptionNewSlides_);
    mg->addWidget(OptionPredefSlides_);
    mg->addWidget(HelpMe_[2] = helpIcon(modeGroup_, 2));
    right->addWidget(modeGroup_);

    auto* layoutLine = new QHBoxLayout;
    auto* position = new chrome::ThemedButton(QStringLiteral("Layout on slide"), this);
    position->setObjectName(QStringLiteral("PositionSlide"));
    PositionSlide_ = position;
    layoutLine->addWidget(position);
    layoutLine->addWidget(HelpMe_[1] = helpIcon(this, 1));
    right->addLayout(layoutLine);

    auto* paste = new chrome::ThemedButton(QStringLiteral("Continue"), this);
    paste->setObjectName(QStringLiteral("PasteIT"));
    paste->setToolTip(QStringLiteral("A dialog form will be displayed for further customisation"));
    right->addWidget(paste);
    right->addStretch();
    Gif89a2_ = new QLabel(QStringLiteral("Saving your choices..."), this);
    Gif89a2_->setObjectName(QStringLiteral("Gif89a2"));
    Gif89a2_->hide();
    right->addWidget(Gif89a2_);
    auto* close = new chrome::ThemedButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("ThemedButton1"));
    right->addWidget(close);
    // loadForm blocks the knob's signals while it sets it up, so only the user's turns, or
    // chooseExport, run SwitchKnob4_Change.
    connect(knob_, &chrome::SwitchKnob::positionChanged, this,
            [this](int) { SwitchKnob4_Change(); });
    connect(OptionNewSlides_, &QRadioButton::clicked, this, &UserformObj::OptionNewSlides_Click);
    connect(OptionPredefSlides_, &QRadioButton::clicked, this,
            &UserformObj::OptionPredefSlides_Click);
    connect(paste, &QAbstractButton::clicked, this, &UserformObj::PasteIT_Click);
    connect(position, &QAbstractButton::clicked, this, &UserformObj::PositionSlide_Click);
    // Close goes through closeEvent, which saves the list and then closes every other visible
    // window.
    connect(close, &QAbstractButton::clicked, this, &QWidget::close);
    return right;
}

bool UserformObj::eventFilter(QObject* watched, QEvent* event) {
    // A press on any help icon opens its text and is consumed; every other event goes on as usual.
    if (event->type() == QEvent::MouseButtonPress)
        for (auto& [index, icon] : HelpMe_)
            if (watched == icon) {
                HelpMe_Click(index);
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

void UserformObj::Form_Load() {
    loadForm();
    // Fill::showPreview sets the flag during loadForm. The zero-delay timer lets the window show
    // before the clipboard work of the preview starts.
    if (firstPreviewDue_) QTimer::singleShot(0, this, &UserformObj::showFirstPreview);
}

// Like any failure of the load, a failed preview ends it without a word; a LibreOffice gone
// meanwhile closes the form as it would have during the load.
void UserformObj::showFirstPreview() {
    // A click's preview came first, or the form was closed before it showed.
    if (!firstPreviewDue_ || !isVisible()) return;
    // Cleared first so the preview runs once; listCharts_ItemClick also clears it when a click
    // comes first.
    firstPreviewDue_ = false;
    try {
        listChartsShowPreview();
    } catch (const office::Error&) {
    }
    // Errors are swallowed above, but a lost host still closes the form.
    closeIfOfficeGone();
}

bool UserformObj::closeIfOfficeGone() {
    const auto lost = services_.host.wentAway();
    if (!lost) return false;
    // The host's own description of the loss comes first, then the line about the list.
    services_.prompt.warn(lost->description() + QStringLiteral("\rThe list could not be loaded."));
    state_.officeGoneSaid = true;
    close();
    return true;
}

void UserformObj::loadForm() {
    // Keeps the form above the host's windows. Warnings therefore go through showWarningMinimised,
    // which minimises the form while its message shows.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto& ctx = state_.office;
    // Any office::Error skips the rest of the load. The catch still marks the list filled and
    // closes the splash, so the form stays usable with whatever it got.
    try {
        helpTexts_ = BuildHelpTexts();
        // The slide panel shows only in predefined-slides mode; OptionPredefSlides_Click reveals
        // it.
        SlideNb_->hide();
        // Turned back on in Form_Unload and by imgChart_DblClick.
        ctx.excel->setScreenUpdating(false);
        chrome::installTitleBar(this, QStringLiteral("Corvane"));
        chrome::applyDropShadow(this);

        NbCharts_->setText(QString::number(ctx.itemCount));

        previewWidth_ = 0;
        // Badge 1 (knob position 0) starts at full size. The animation stays disallowed, so timer
        // 1 stops at its first tick until the user turns the knob.
        iconIndex_ = 1;
        iconAnimationAllowed_ = false;
        iconSize_ = IconLimit;
        for (int i = 0; i < 5; ++i) Image1_[i]->setVisible(i == 0);

        // Without the block, setting the labels and position would run SwitchKnob4_Change, which
        // would start timer 1 and reset the mode.
        knob_->blockSignals(true);
        knob_->setPositionCount(5);
        for (int i = 0; i < 5; ++i) {
            knob_->setPositionLabel(i, QString::fromLatin1(SwitchLabels[i]));
            knob_->setPositionColor(i, SwitchColors[i]);
        }
        knob_->setPosition(0);
        knob_->blockSignals(false);
        setBold(OptionNewSlides_, OptionNewSlides_->isChecked());
        setBold(OptionPredefSlides_, OptionPredefSlides_->isChecked());

        // The preview and the caption panel grow in from their zero widths; the slide and badge
        // timers stay off.
        enableTimers({2, 5}, {1, 3, 4});
        // Any format other than 2 asks for the vector picture, so the window opens showing what
        // the clipboard already holds.
        setPreview(ClipboardToPicture(services_.host.clipboard(), -4147));
        slidePanelWidth_ = 0;
        applyPanelSizes();

        // Local to the load. Its buffered rows reach the list only at its first query.
        Fill fill(*this);
        statesheet::Session session{ctx, state_.items, state_.stateSheet, progress_,
                                    state_.names ? &*state_.names : nullptr};
        statesheet::FillListFromStateSheet(session, fill);
        fill.checkedCount();  // a fill that handed no rows still leaves the list ready
        // Enables Check1_Click, which returns early until here.
        listFilled_ = true;

        // On first use the list is sorted by the sheet order column, otherwise by the stored order
        // column.
        listCharts_->SotrListView(state_.stateSheet.firstUse ? column::SheetOrder : column::Order);
        recount(true);
        listCharts_->viewport()->update();
        if (ctx.workbook) Text1_->setText(ctx.workbook->fullName() + ' ');
        Text2_->setText(ctx.presentation ? ctx.presentation->fullName() + ' '
                                         : QStringLiteral("-none-"));

        if (closeSplash_) closeSplash_();
        state_.mainFormOpen = true;
        // Reselects the chart sheet named in the state sheet. When there is none, the load ends
        // here with the form already marked open.
        auto chartSheet = ctx.workbook->sheet(state_.stateSheet.startChartSheetName);
        if (!chartSheet) return;
        chartSheet->select();
    } catch (const office::Error&) {
        listFilled_ = true;
        if (closeSplash_) closeSplash_();
    }
}

// ---- the list: checks, select all, counters, order

void UserformObj::recount(bool exclaim) {
    // The exclamation mark is used after the load and after select-all; a single row toggle uses
    // the plain text.
    const int n = run::countChecked(*listCharts_);
    NbChecked_->setText(QString::number(n) + (exclaim ? QStringLiteral(" Items checked!")
                                                      : QStringLiteral(" Items checked")));
}

// listFilled_ is dropped around the change, so Check1_Click returns early while it is false. State
// 0 clears and 1 checks. 2 makes the box tristate and grey; any other value also shows grey,
// without making the box tristate.
void UserformObj::setSelectAllSilently(int state) {
    const bool was = listFilled_;
    listFilled_ = false;
    Check1_->setTristate(state == 2);
    Check1_->setCheckState(state == 0   ? Qt::Unchecked
                           : state == 1 ? Qt::Checked
                                        : Qt::PartiallyChecked);
    listFilled_ = was;
}

void UserformObj::listCharts_ItemCheck(int row) {
    if (row < 0) return;
    // Red marks a multi-area range. Its check is undone with setChecked, which does not call this
    // method again.
    if (listCharts_->rowColor(row) == colors::Red) {
        services_.prompt.show(
            {MultipleRange, platform::Icon::Exclamation, platform::Buttons::Ok, true});
        listCharts_->setChecked(row, false);
    } else {
        // Checked rows take the button-text colour and cleared ones grey, whatever the mode.
        listCharts_->setRowColor(row,
                                 listCharts_->isChecked(row) ? colors::buttonText() : colors::Grey);
    }
    recount(false);
}

void UserformObj::Check1_Click() {
    if (!listFilled_) return;
    auto& wb = *state_.office.workbook;
    // The select-all box never reaches PartiallyChecked from a click, so anything but Checked
    // clears.
    const bool check = Check1_->checkState() == Qt::Checked;
    // Looked up in the workbook here, not taken from the row's colour.
    const auto changes =
        selectAll(*listCharts_, check, predefinedSlides(), [&](int, const run::ListRow& r) {
            // Only range rows are looked up. Chart rows never count as multi-area, whatever their
            // colour.
            return r.type() == inventory::TypeRange &&
                   inventory::isMultiAreaRange(wb, r.sheet(), r.text);
        });
    for (const auto& change : changes) {
        // setChecked does not run listCharts_ItemCheck, so the colour is painted here and the
        // count is updated once at the end.
        listCharts_->setChecked(change.row, change.checked);
        paintRow(change.row, change.colour);
    }
    recount(true);
}

void UserformObj::Up_Click() {
    listCharts_->moveSelected(-1);
}
void UserformObj::Down_Click() {
    listCharts_->moveSelected(+1);
}
void UserformObj::listCharts_ColumnClick(int column) {
    listCharts_->SotrListView(column);
}

void UserformObj::paintRow(int row, RowColour colour) {
    // Keep leaves the row's colour as it was; Red is never written here.
    if (colour != RowColour::Keep)
        listCharts_->setRowColor(
            row, colour == RowColour::Exported ? colors::buttonText() : colors::Grey);
}

void UserformObj::recolourForMode() {
    const auto colours =
        coloursForMode(*listCharts_, predefinedSlides(),
                       [&](int i, const run::ListRow&) { return listCharts_->isMultiArea(i); });
    for (int i = 0; i < static_cast<int>(colours.size()); ++i)
        paintRow(i, colours[static_cast<size_t>(i)]);
}

// ---- captions and slide numbers

void UserformObj::showRowTexts(int row) {
    // The row's own texts: nothing to write back into it.
    const QSignalBlocker slide(TextBox10_), caption(SlideTitle_);
    TextBox10_->setText(listCharts_->cell(row, column::Slide));
    SlideTitle_->setText(listCharts_->cell(row, column::Caption));
}

void UserformObj::SlideTitle_Change() {
    const int row = listCharts_->selectedRow();
    // With no selected row the typed caption is dropped.
    if (row >= 0) listCharts_->setCell(row, column::Caption, SlideTitle_->text());
}

void UserformObj::TextBox10_Change() {
    const QString text = numbers::Validate_Number_Entry(TextBox10_->text());
    // The cleaned text is written back with signals blocked, so it does not run this method again.
    // The row always receives the cleaned text.
    if (TextBox10_->text() != text) {
        QSignalBlocker block(TextBox10_);
        TextBox10_->setText(text);
    }
    const int row = listCharts_->selectedRow();
    if (row >= 0) listCharts_->setCell(row, column::Slide, text);
}

void UserformObj::AddCaption_Click() {
    // The caption panel restarts from zero width and grows through timer 5; every other animation
    // stops.
    captionPanelWidth_ = 0;
    TitlesFrame_->show();
    applyPanelSizes();
    enableTimers({5}, {1, 2, 3, 4});
}

void UserformObj::Titles_Click() {
    // Timer 3 only stops itself on its first tick, so this halts the other animations. Clearing
    // the box leaves the caption panel as it is.
    enableTimers({3}, {1, 2, 4});
    if (Titles_->isChecked()) TitlesFrame_->show();
}

void UserformObj::HelpMe_Click(int index) {
    auto it = helpTexts_.find(index);
    // Only indices present in the texts BuildHelpTexts gave have help; others do nothing.
    if (it == helpTexts_.end()) return;
    helpForm_->showText(it->second);
}

// ---- preview

void UserformObj::setPreview(const QPixmap& pixmap) {
    preview_ = pixmap;
    showPreviewScaled();
}

// The picture fills the preview as far as its proportions allow.
void UserformObj::showPreviewScaled() {
    // applyPanelSizes fixes the label's size, so maximumSize is the current preview size less the
    // frame. At width 0, as just after a click, the room is empty and the label is cleared.
    const QSize room = imgChart_->maximumSize() - QSize(2, 2) * imgChart_->frameWidth();
    if (preview_.isNull() || room.isEmpty()) {
        imgChart_->clear();
        return;
    }
    imgChart_->setPixmap(preview_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Chart sheets and chart objects copy their chart. Ranges copy the range itself for a click,
// refusing several areas with false, and copy a picture of it for the preview.
bool UserformObj::copyPreviewItem(int row, bool forClick) {
    const auto item = run::locate(state_.office.workbook.get(), listCharts_->row(row));
    if (item.kind == inventory::Located::Kind::ChartSheet) {
        item.sheet->chart()->copy();
        return true;
    }
    if (item.kind == inventory::Located::Kind::ChartObject) {
        item.chartObject->chart()->copy();
        return true;
    }
    const office::Range& range = *item.range;
    if (forClick) {
        if (range.areaCount() > 1) return false;
        range.copy();
    } else {
        range.copyPicture();
    }
    return true;
}

void UserformObj::listChartsShowPreview() {
    const int row = listCharts_->selectedRow();
    if (row < 0) return;
    const auto r = listCharts_->row(row);
    // Every row that is neither a chart sheet nor an embedded chart is treated as a range.
    const bool range = r.text != inventory::ChartSheetText && r.type() != inventory::TypeEmbedded;
    if (range && listCharts_->isMultiArea(row)) {
        setPreview({});  // several areas make no picture of one item
        return;
    }
    if (range) {
        copyPreviewItem(row, false);  // errors reach the load from here on
    } else {
        // A failed chart copy leaves the clipboard as it was, and the preview then shows that.
        ignoreErrors([&] { copyPreviewItem(row, false); });
    }
    auto& clipboard = services_.host.clipboard();
    // The vector picture is read first and then any format; when both exist, the second wins.
    QPixmap first = ClipboardToPicture(clipboard, -4147);
    if (!first.isNull()) setPreview(first);
    if (auto any = clipboard.picture(office::Clipboard::Format::Any)) {
        QPixmap second = toPixmap(*any);
        if (!second.isNull()) setPreview(second);
    }
}

void UserformObj::showWarningMinimised(const QString& text) {
    // The form stays on top, so it is minimised while the message shows and restored afterwards.
    showMinimized();
    services_.prompt.show({text, platform::Icon::Exclamation, platform::Buttons::Ok, true});
    showNormal();
}

void UserformObj::listCharts_ItemClick(int row) {
    if (row < 0) return;
    // A click's preview replaces the one Form_Load scheduled.
    firstPreviewDue_ = false;
    if (listCharts_->selectedRow() != row)
        listCharts_->selectRow(row);  // the boxes edit the clicked row
    // The preview grows again from 336 twips through timer 2, starting empty, while the item is
    // copied.
    enableTimers({2}, {1, 3, 4});
    setPreview({});
    previewWidth_ = PreviewAfterClick;
    applyPanelSizes();
    try {
        // False only for a range of several areas, which cannot be copied as one item.
        if (!copyPreviewItem(row, true)) {
            setPreview({});
            showWarningMinimised(MultipleSelection);
            return;
        }
    } catch (const office::Error&) {
        // A locate or copy error means the row no longer matches anything in the workbook.
        showWarningMinimised(ItemGone);
        return;
    }
    try {
        auto picture = services_.host.clipboard().picture(office::Clipboard::Format::Any);
        // An empty clipboard is turned into an error so it shares the catch's message.
        if (!picture) throw office::Error(office::errors::ObjectRequired, PleaseContinue);
        setPreview(toPixmap(*picture));
    } catch (const office::Error&) {
        showWarningMinimised(PleaseContinue);
    }
}

// ---- destination, format, mode

int UserformObj::destination() const {
    return knob_->position();
}
bool UserformObj::predefinedSlides() const {
    return OptionPredefSlides_->isChecked();
}

void UserformObj::setActiveFile(const QString& name) {
    Text2_->setText(name);
}

void UserformObj::setBold(QAbstractButton* button, bool bold) {
    QFont f = button->font();
    f.setBold(bold);
    button->setFont(f);
}

void UserformObj::SwitchKnob4_Change() {
    enableTimers({1}, {2, 3, 4});
    // The badge regrows from zero through timer 1. iconIndex_ is position + 1, so applyPanelSizes
    // sizes only the chosen badge and shrinks the rest to nothing.
    iconSize_ = 0;
    iconAnimationAllowed_ = true;
    const int position = destination();
    iconIndex_ = position + 1;
    for (int i = 0; i < 5; ++i) Image1_[i]->setVisible(i == position);
    applyPanelSizes();

    HelpMe_[1]->setVisible(position == PowerPoint);
    // The active-file line is shown only for the first two destinations, which setMode's file
    // names serve.
    Label7_->setVisible(position <= Word);
    Text2_->setVisible(position <= Word);
    PositionSlide_->setVisible(position == PowerPoint);
    switch (position) {
        case PowerPoint:
            // setMode leaves " " for the web and PDF destinations; on return to `PowerPoint` that
            // reads as no file.
            if (Text2_->text() == QLatin1String(" ")) Text2_->setText(QStringLiteral("-none-"));
            setMode(PowerPoint);
            break;
        case Word: {
            std::shared_ptr<office::Document> document;
            // A failed attach leaves the document empty, and the line shows "-none-".
            ignoreErrors([&] { document = services_.host.attachWord()->activeDocument(); });
            Text2_->setText(document ? document->name() + ' ' : QStringLiteral("-none-"));
            setMode(Word);
            break;
        }
        default:
            setMode(static_cast<Destination>(position));
            break;
    }
    // Leaving predefined slides stops timer 1 with the other panels; the icon still grows in.
    timers_[1].start();
    Titles_->setEnabled(true);
    modeGroup_->show();
    TitlesFrame_->show();
}

void UserformObj::setMode(Destination d) {
    auto& ctx = state_.office;
    // Without a presentation, the `PowerPoint` destination keeps whatever file name the line
    // already shows.
    if (d == PowerPoint && ctx.presentation) {
        ignoreErrors([&] { Text2_->setText(ctx.presentation->name() + ' '); });
    } else if (d == Web || d == Pdf) {
        Text2_->setText(QStringLiteral(" "));
    }
    PasteExpress_->setVisible(d == PowerPoint || d == Word);
    if (d == PowerPoint || d == Word)
        PasteExpress_->setText(QStringLiteral("*DoubleClick to paste displayed item only"));
    // Only format 0 stays enabled for the other destinations. The checked format is not moved, and
    // neither is state_.pasteFormat.
    for (int i = 1; i < 4; ++i) OptionFormat_[i]->setEnabled(d == PowerPoint || d == Word);
    PositionSlide_->setVisible(d == PowerPoint);
    OptionPredefSlides_->setEnabled(d == PowerPoint);
    OptionNewSlides_->setEnabled(true);
    OptionNewSlides_->setText(d == PowerPoint ? QStringLiteral("Paste to new created slides")
                              : d == Images   ? QStringLiteral("Paste to new created image files")
                                              : QStringLiteral("Paste to new created pages"));
    // Every destination change lands in new-slides mode. setChecked does not emit clicked, so the
    // click handler is run by hand to shut the slide panel and recolour.
    if (!OptionNewSlides_->isChecked()) {
        OptionNewSlides_->setChecked(true);
        OptionNewSlides_Click();
    }
    setBold(OptionNewSlides_, true);
}

void UserformObj::OptionFormat_Click(int index) {
    // The chosen format is bold, the rest plain. state_.pasteFormat is what PasteExpressDisplayed
    // and the export dialogs pass on.
    for (int i = 0; i < 4; ++i) setBold(OptionFormat_[i], i == index);
    state_.pasteFormat = index;
}

void UserformObj::OptionNewSlides_Click() {
    // slidePanelOpening_ false makes timer 4 shrink the panel instead of growing it.
    SlideNb_->hide();
    slidePanelOpening_ = false;
    SlideTitle_->setEnabled(true);
    enableTimers({4}, {1, 2, 3});
    listCharts_->setColumnWidth(column::Caption, twips(3500));
    setBold(OptionPredefSlides_, false);
    setBold(OptionNewSlides_, true);
    recolourForMode();
    // The slide column drops to 1 twip, so slide numbers are nearly hidden in this mode.
    slideColumnWidth_ = 1;
    listCharts_->setColumnWidth(column::Slide, twips(slideColumnWidth_));
}

void UserformObj::OptionPredefSlides_Click() {
    SlideNb_->show();
    slidePanelOpening_ = true;
    enableTimers({4}, {1, 2, 3});
    setBold(OptionPredefSlides_, true);
    setBold(OptionNewSlides_, false);
    // The slide column starts at 850 twips and widens 15 per tick while timer 4 opens the panel.
    slideColumnWidth_ = 850;
    listCharts_->setColumnWidth(column::Slide, twips(slideColumnWidth_));
    // In predefined mode, checked rows without a slide number turn grey.
    recolourForMode();
}

// ---- launch

void UserformObj::CountCheckedRows() {
    state_.exportCount = 0;
    // In predefined mode this leaves the count at 0; setMode forces new slides whenever the
    // destination changes.
    if (OptionNewSlides_->isChecked()) state_.exportCount = run::countChecked(*listCharts_);
}

void UserformObj::LaunchNewSlides() {
    // Alerts stay off through the export; Form_Unload turns them back on.
    ignoreErrors([&] { state_.office.excel->setDisplayAlerts(false); });
    state_.exportCount = run::countChecked(*listCharts_);
    exports_.openPowerPointDialog();
}

void UserformObj::LaunchPredefinedSlides() {
    int slides = -1;  // unknown without a presentation: the dialog reports that when it starts
    ignoreErrors([&] {
        auto pp = services_.host.attachPowerPoint();
        if (auto p = pp->activePresentation()) slides = p->slideCount();
    });
    // The slide count of -1 goes to countPredefinedSlides with the list; its warning and export
    // count go into the run state for the dialog.
    const auto count = run::countPredefinedSlides(*listCharts_, slides);
    state_.exportCount = count.exportCount;
    state_.slideNumberWarning = count.warning;
    exports_.openPowerPointDialog();
}

void UserformObj::PasteIT_Click() {
    // Every panel animation stops before a dialog opens.
    enableTimers({}, {1, 2, 3, 4});
    switch (destination()) {
        case PowerPoint:
            predefinedSlides() ? LaunchPredefinedSlides() : LaunchNewSlides();
            break;
        case Word:
            exports_.startWordExport();
            break;
        case Web:
            CountCheckedRows();
            exports_.openWebDialog();
            break;
        case Pdf:
            CountCheckedRows();
            exports_.openPdfDialog();
            break;
        case Images:
            CountCheckedRows();
            exports_.openImageFilesDialog();
            break;
    }
}

void UserformObj::chooseExport(int destination, int pasteFormat, bool predefinedSlides) {
    // The destination comes first because its change resets the mode to new slides. Predefined
    // slides are set only after it.
    knob_->setPosition(destination);  // a change runs SwitchKnob4_Change
    OptionFormat_[pasteFormat]->setChecked(true);
    // Clicked by hand so the bold caption and state_.pasteFormat follow the radio.
    OptionFormat_Click(pasteFormat);
    if (predefinedSlides) {
        OptionPredefSlides_->setChecked(true);
        OptionPredefSlides_Click();
    }
}

void UserformObj::PositionSlide_Click() {
    exports_.showLayoutForm();
}

bool UserformObj::selectItemInExcel(int row) {
    std::optional<inventory::Located> item;
    // Returns false when the row cannot be found, or when selecting it fails, without touching the
    // user's selection.
    ignoreErrors([&] { item = run::locate(state_.office.workbook.get(), listCharts_->row(row)); });
    if (!item) return false;
    bool selected = false;
    switch (item->kind) {
        case inventory::Located::Kind::ChartSheet:
            ignoreErrors([&] {
                item->sheet->select();
                selected = true;
            });
            break;
        case inventory::Located::Kind::ChartObject:
            ignoreErrors([&] {
                item->sheet->activate();        // a chart activates only on the active sheet
                item->chartObject->activate();  // activating selects its chart area
                selected = true;
            });
            break;
        case inventory::Located::Kind::Range:
            ignoreErrors([&] {
                item->sheet->select();
                selected = true;
            });
            if (selected) item->range->select();  // from here on errors reach the caller
            break;
    }
    return selected;
}

UserformObj::UserSelection UserformObj::userSelection() const {
    // Errors leave the fields empty. restoreSelection then does nothing, since it needs a sheet.
    UserSelection s;
    ignoreErrors([&] {
        s.sheet = state_.office.workbook->activeSheet();
        s.selection = state_.office.excel->selection();
    });
    return s;
}

void UserformObj::restoreSelection(const UserSelection& s) {
    if (!s.sheet) return;
    ignoreErrors([&] { s.sheet->activate(); });
    ignoreErrors([&] {
        using Kind = office::Selection::Kind;
        const auto& sel = s.selection;
        if (sel.kind == Kind::Range && sel.range) {
            sel.range->select();
        } else if (sel.kind == Kind::ChartArea || sel.kind == Kind::ChartPart ||
                   sel.kind == Kind::Shape) {
            const QString name = sel.kind == Kind::Shape ? sel.shapeName : sel.chartName;
            if (s.sheet->type() != office::xlWorksheet) return;  // the sheet is its chart
            for (const auto& co : s.sheet->chartObjects())
                if (co->name() == name) sel.kind == Kind::Shape ? co->select() : co->activate();
        }
    });
}

void UserformObj::PasteExpressDisplayed() {
    auto& ctx = state_.office;
    // A failed attach is ignored here; the `PowerPoint` case below checks on its own.
    ignoreErrors([&] { ctx.powerPoint = services_.host.attachPowerPoint(); });
    const int row = listCharts_->selectedRow();
    if (row < 0) return;
    // Form_Unload reselects this sheet, so the workbook ends where the user was.
    ignoreErrors([&] { ctx.startSheetName = ctx.workbook->activeSheet()->name(); });
    const UserSelection before = userSelection();
    try {
        if (!selectItemInExcel(row)) {
            // Pasting would take whatever was selected before: not the item shown.
            restoreSelection(before);
            showWarningMinimised(ItemGone);
            return;
        }
        switch (destination()) {
            case PowerPoint: {
                bool running = false;
                int windows = 0;
                ignoreErrors([&] {
                    auto pp = services_.host.attachPowerPoint();
                    running = true;
                    windows = pp->windowCount();
                });
                // A host that is not running and one with no open window both get the same
                // message, differing only in the last field.
                if (!running) {
                    services_.prompt.show(
                        {NoPowerPoint, platform::Icon::Exclamation, platform::Buttons::Ok, true});
                } else if (windows == 0) {
                    services_.prompt.show(
                        {NoPowerPoint, platform::Icon::Exclamation, platform::Buttons::Ok, false});
                } else {
                    exports_.exportSelectionToPowerPoint(state_.pasteFormat);
                }
                break;
            }
            case Word:
                exports_.exportSelectionToWord(state_.pasteFormat);
                break;
            case Images:
                // Minimised around the image export, as for warnings, so its dialogs are not under
                // the form.
                showMinimized();
                exports_.exportSelectionToImageFile();
                showNormal();
                break;
            default:
                // This return also skips restoreSelection.
                return;  // web page and PDF: the item stays selected in the workbook
        }
    } catch (const office::Error& e) {
        // Errors from selecting or exporting end up here, and the selection is still restored
        // below.
        services_.prompt.show(
            {e.description(), platform::Icon::Critical, platform::Buttons::Ok, true});
    }
    restoreSelection(before);  // the user's workbook as it was before the paste
}

void UserformObj::imgChart_DblClick() {
    ignoreErrors([&] {
        // The pair ends with screen updating on, which loadForm had turned off.
        state_.office.excel->setScreenUpdating(false);
        state_.office.excel->setScreenUpdating(true);
    });
    PasteExpressDisplayed();
}

// ---- panel animations

bool UserformObj::timerEnabled(int index) const {
    // Indices outside 1..5 count as stopped.
    return index >= 1 && index <= 5 && timers_[index].isActive();
}

void UserformObj::enableTimers(std::initializer_list<int> on, std::initializer_list<int> off) {
    // Stops come before starts, so a timer named in both lists ends up running.
    for (int i : off) timers_[i].stop();
    for (int i : on) timers_[i].start();
}

void UserformObj::applyPanelSizes() {
    // Only the width animates: the height is always 4296 × 3 / 4 = 3222 twips.
    const QSize previewSize(twips(previewWidth_), twips(PreviewLimit * 3 / 4));
    imgChart_->setFixedSize(previewSize);
    showPreviewScaled();

    // Fully open, each panel is as wide as the design says or as its title and texts need;
    // the animations' widths run up to that.
    const int captionFull =
        std::max(twips(CaptionPanelLimit), TitlesFrame_->minimumSizeHint().width());
    const int slideFull = std::max(twips(SlidePanelLimit), SlideNb_->minimumSizeHint().width());
    auto fullHeight = [](QWidget* panel, int width) {
        return panel->hasHeightForWidth() ? panel->heightForWidth(width)
                                          : panel->sizeHint().height();
    };
    const int height = std::max({twips(PanelHeight), fullHeight(TitlesFrame_, captionFull),
                                 fullHeight(SlideNb_, slideFull)});
    // The counters scale the full sizes linearly. A caption counter of 1500 gives captionFull ×
    // 1500 / 3615, about 41 % of the full width, and 0 hides the panel at zero width.
    TitlesFrame_->setFixedSize(captionFull * captionPanelWidth_ / CaptionPanelLimit, height);
    SlideNb_->setFixedSize(slideFull * slidePanelWidth_ / SlidePanelLimit, height);
    // Room for both panels open at once, so that opening one never widens the window.
    listCharts_->setMinimumWidth(
        std::max(ListMinimumWidth, captionFull + slideFull + panelsRow_->spacing()));
    for (int i = 0; i < 5; ++i) {
        // Only the badge at iconIndex_ - 1 gets the animated size; the others are 0 × 0.
        const int size = i + 1 == iconIndex_ ? iconSize_ : 0;
        Image1_[i]->setFixedSize(twips(size), twips(size));
    }
}

void UserformObj::Timer1_Timer(int index) {
    auto stop = [&] { timers_[index].stop(); };
    switch (index) {
        case 1:
            // After the load the animation is disallowed, so a stray start stops without resizing.
            if (!iconAnimationAllowed_) return stop();
            iconSize_ += IconStep;
            if (iconSize_ >= IconLimit) {
                iconSize_ = IconLimit;
                stop();
            }
            break;
        case 2:
            previewWidth_ += PreviewStep;
            if (previewWidth_ >= PreviewLimit) {
                previewWidth_ = PreviewLimit;
                stop();
            }
            break;
        case 3:
            // Timer 3 grows nothing; Titles_Click starts it only for the stops that come with it.
            stop();
            break;
        case 4:
            if (slidePanelOpening_) {
                slidePanelWidth_ += PanelStep;
                slideColumnWidth_ += SlideColumnStep;
                listCharts_->setColumnWidth(column::Slide, twips(slideColumnWidth_));
                if (slidePanelWidth_ >= SlidePanelLimit) {
                    slidePanelWidth_ = SlidePanelLimit;
                    stop();
                }
            } else {
                // Shrinks 150 per tick and snaps to 0 once at 5 twips or less. From fully open
                // that takes 21 ticks.
                slidePanelWidth_ = std::max(0, slidePanelWidth_ - PanelStep);
                if (slidePanelWidth_ <= 5) {
                    slidePanelWidth_ = 0;
                    stop();
                }
            }
            break;
        case 5:
            captionPanelWidth_ += PanelStep;
            if (captionPanelWidth_ >= CaptionPanelLimit) {
                captionPanelWidth_ = CaptionPanelLimit;
                stop();
            }
            break;
        default:
            return;
    }
    applyPanelSizes();
}

// ---- close

void UserformObj::closeEvent(QCloseEvent* event) {
    // The list is saved before the close is accepted.
    Form_Unload();
    event->accept();
    // Every window of the program goes with the form, the newest first.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            QWidgetList windows = QApplication::topLevelWidgets();
            for (auto it = windows.rbegin(); it != windows.rend(); ++it)
                if ((*it)->isVisible()) (*it)->close();
        },
        Qt::QueuedConnection);
}

void UserformObj::Form_Unload() {
    // Runs once, however many close events reach the form.
    if (unloaded_) return;
    unloaded_ = true;
    // Tells the user the state sheet is being written while the steps below run.
    Gif89a2_->show();
    auto& ctx = state_.office;
    // Every step runs, whatever failed before it. A load that failed before the list got its
    // rows must not wipe the stored ones.
    if (listHoldsStoredRows_)
        ignoreErrors(
            [&] { statesheet::SaveListToStateSheet(*ctx.workbook, storedRows(*listCharts_)); });
    ignoreErrors([&] { exports_.closeAll(); });
    ignoreErrors([&] { ctx.excel->setScreenUpdating(true); });
    // Reselects the sheet PasteExpressDisplayed recorded.
    ignoreErrors([&] { ctx.workbook->sheet(ctx.startSheetName)->select(); });
    ignoreErrors([&] { ctx.excel->setDisplayAlerts(true); });
    // Drops the presentation host held in the run state.
    ctx.powerPoint.reset();
}

}  // namespace mainform
