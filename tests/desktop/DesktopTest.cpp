// Corvane beside a LibreOffice with its windows, as a user has it: an X display with a window
// manager, the Corvane extension installed in LibreOffice's profile, a workbook with charts and
// ranges, a presentation and a text document open. Corvane's real windows are driven in this
// process; what they did is read back over UNO and from the X server.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <com/sun/star/accessibility/AccessibleEventId.hpp>
#include <com/sun/star/accessibility/AccessibleEventObject.hpp>
#include <com/sun/star/accessibility/AccessibleRole.hpp>
#include <com/sun/star/accessibility/XAccessible.hpp>
#include <com/sun/star/accessibility/XAccessibleComponent.hpp>
#include <com/sun/star/accessibility/XAccessibleContext.hpp>
#include <com/sun/star/accessibility/XAccessibleEventBroadcaster.hpp>
#include <com/sun/star/accessibility/XAccessibleEventListener.hpp>
#include <com/sun/star/accessibility/XAccessibleExtendedComponent.hpp>
#include <com/sun/star/accessibility/XAccessibleTable.hpp>
#include <com/sun/star/awt/PosSize.hpp>
#include <com/sun/star/awt/XExtendedToolkit.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XLayoutManager.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/presentation/XPresentationSupplier.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XViewPane.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/ui/XUIElement.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <cppuhelper/implbase1.hxx>
#include <mutex>
#include <rtl/ref.hxx>
#include <set>
#include <utility>

#include <xcb/xcb.h>

#include "Desktop.h"
#include "chrome/DropShadow.h"
#include "libreoffice/Soffice.h"
#include "libreoffice/UnoNames.h"
#include "mainform/ListCharts.h"
#include "mainform/UserformObj.h"
#include "office/libreoffice/LibreOffice.h"
#include "platform/Prompt.h"
#include "platform/widgets/Compositor.h"
#include "platform/widgets/DialogPrompt.h"
#include "startup/Dispatch.h"
#include "startup/Program.h"
#include "statesheet/StateSheet.h"
#include "support/TestRun.h"
#include "support/XDisplay.h"

namespace {

// Generous bounds for work LibreOffice and the window manager do in other processes.
constexpr int LongWaitMs = 120000;

const char* const ToolbarUrl = "private:resource/toolbar/custom_corvane";

// One run of the program over the suite's LibreOffice, with the given message boxes.
struct DesktopRun : test::TestRun {
    DesktopRun(const QString& pipe, platform::Prompt& shown)
        : TestRun(lo::makeHost(pipe), &shown), shown(shown) {
        features = startup::standardFeatures();
    }
    ~DesktopRun() {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
    }
    mainform::UserformObj* startBatchMode() {
        startup::startUp(QStringLiteral("/112"), run);
        form = run.mainForm;
        return form;
    }
    int rowOf(const QString& text) const {
        for (int i = 0; i < form->list()->rowCount(); ++i)
            if (form->list()->row(i).text == text) return i;
        return -1;
    }
    // Types a caption for a row, as the user does: select the row, type into the caption box.
    void typeCaption(int row, const QString& caption) {
        form->list()->selectRow(row);
        auto* box = form->findChild<QLineEdit*>(QStringLiteral("SlideTitle"));
        ASSERT_TRUE(box);
        box->clear();
        QTest::keyClicks(box, caption);
    }
    bool waitUntilFormCloses() {
        return QTest::qWaitFor([&] { return !form || !form->isVisible(); }, LongWaitMs);
    }
    int end() { return startup::endRun(*host, shown, 0, false); }

    platform::Prompt& shown;
    QPointer<mainform::UserformObj> form;
};

// The window ids of an EWMH root property ("... window id # 0x1, 0x2"), in order.
std::vector<unsigned long> rootWindows(const char* property) {
    const QString out = test::runOnDisplay(desktop::display(), QStringLiteral("xprop"),
                                           {QStringLiteral("-root"), QLatin1String(property)});
    std::vector<unsigned long> ids;
    const int hash = out.indexOf('#');
    if (hash < 0) return ids;
    for (const QString& part : out.mid(hash + 1).split(',', Qt::SkipEmptyParts))
        ids.push_back(part.trimmed().toULong(nullptr, 16));
    return ids;
}

// Where a window shows on the screen, as its accessible component tells.
QRect onScreen(const Reference<css::accessibility::XAccessibleContext>& context) {
    Reference<css::accessibility::XAccessibleComponent> c(context, UNO_QUERY_THROW);
    const auto at = c->getLocationOnScreen();
    const auto size = c->getSize();
    return QRect(at.X, at.Y, size.Width, size.Height);
}

// The first accessible of a role under a window (a table is not walked into: Calc's grid has
// a million cells); null when there is none.
Reference<css::accessibility::XAccessibleContext> findAccessible(
    const Reference<css::awt::XWindow>& window, sal_Int16 role) {
    namespace a11y = css::accessibility;
    std::vector<Reference<a11y::XAccessibleContext>> todo{
        Reference<a11y::XAccessible>(window, UNO_QUERY_THROW)->getAccessibleContext()};
    while (!todo.empty()) {
        const auto context = todo.back();
        todo.pop_back();
        if (!context.is()) continue;
        if (context->getAccessibleRole() == role) return context;
        if (context->getAccessibleRole() == a11y::AccessibleRole::TABLE) continue;
        // Toolbars and bars hold few children.
        for (sal_Int32 i = 0, n = std::min<sal_Int64>(context->getAccessibleChildCount(), 64);
             i < n; ++i)
            if (auto child = context->getAccessibleChild(i); child.is())
                todo.push_back(child->getAccessibleContext());
    }
    return {};
}

// Where Calc's grid shows the cells from (top, left) to (bottom, right) of the active sheet,
// found through the accessible table of its view; empty when there is none.
QRect cellsOnScreen(const Reference<css::awt::XWindow>& window, int top, int left, int bottom,
                    int right) {
    Reference<css::accessibility::XAccessibleTable> table(
        findAccessible(window, css::accessibility::AccessibleRole::TABLE), UNO_QUERY);
    if (!table.is()) return {};
    auto cell = [&](int row, int column) {
        return onScreen(table->getAccessibleCellAt(row, column)->getAccessibleContext());
    };
    return cell(top, left).united(cell(bottom, right));
}

// The screen's pixels in a rectangle, read from the X server.
QImage grabScreen(const QRect& r) {
    xcb_connection_t* c = xcb_connect(desktop::display().toLocal8Bit().constData(), nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto* reply = xcb_get_image_reply(c,
                                      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                                    r.x(), r.y(), r.width(), r.height(), ~0u),
                                      nullptr);
    QImage out;
    if (reply && xcb_get_image_data_length(reply) == r.width() * r.height() * 4)
        out = QImage(xcb_get_image_data(reply), r.width(), r.height(), r.width() * 4,
                     QImage::Format_RGB32)
                  .copy();
    free(reply);
    xcb_disconnect(c);
    return out;
}

// Moves the pointer to a point of the screen, as the user's mouse does.
void movePointer(const QPoint& to) {
    xcb_connection_t* c = xcb_connect(desktop::display().toLocal8Bit().constData(), nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_warp_pointer(c, XCB_NONE, screen->root, 0, 0, 0, 0, static_cast<int16_t>(to.x()),
                     static_cast<int16_t>(to.y()));
    xcb_flush(c);
    xcb_disconnect(c);
}

// How many colours a picture holds.
int colours(const QImage& image) {
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

// The screen's pixels in a rectangle once Calc has painted it: its cells' texts in, and the same
// twice running; a null picture when that never came.
QImage settledScreen(const QRect& r) {
    QImage now, last;
    const bool settled = QTest::qWaitFor(
        [&] {
            last = std::exchange(now, grabScreen(r));
            return !now.isNull() && now == last && colours(now) > 2;
        },
        LongWaitMs);
    return settled ? now : QImage();
}

class Desktop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (desktop::display().isEmpty()) return;
        soffice_ = test::Soffice::start(&why_, test::Soffice::Mode::Windows).release();
        if (!soffice_) return;
        try {
            // Installed as a user does, then LibreOffice started again to load its toolbar.
            test::addExtension(*soffice_->session(), CORVANE_EXTENSION);
            if (!soffice_->restart(&why_)) return;
            test::buildFixture(*soffice_->session(), fixture());
            Reference<css::frame::XComponentLoader> loader(soffice_->session()->desktop(),
                                                           UNO_QUERY_THROW);
            loader->loadComponentFromURL(ous("private:factory/simpress"), ous("_blank"), 0, {});
            loader->loadComponentFromURL(ous("private:factory/swriter"), ous("_blank"), 0, {});
            ready_ = true;
        } catch (const std::exception& e) {
            why_ = QString::fromLocal8Bit(e.what());
        }
    }
    static void TearDownTestSuite() {
        delete soffice_;
        soffice_ = nullptr;
    }
    static QString fixture() { return QDir(soffice_->folder()).filePath("fixture.ods"); }

    void SetUp() override {
        if (desktop::display().isEmpty())
            GTEST_SKIP() << "Skipped: no X server could be started ("
                         << desktop::whyNoDisplay().toStdString() << ")";
        ASSERT_TRUE(ready_) << "LibreOffice with its windows: " << why_.toStdString();
        // A fresh copy of the workbook for each test, opened last so that it is the active one.
        path = QDir(soffice_->folder())
                   .filePath(QString::fromLatin1(
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                             ".ods");
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(fixture(), path));
        lo::makeHost(soffice_->pipe())->attachExcel()->openWorkbook(path);
    }
    void TearDown() override {
        if (!soffice_ || !ready_) return;
        // The workbook goes; the presentation and the text document stay for the next test.
        try {
            auto e = soffice_->session()->desktop()->getComponents()->createEnumeration();
            while (e->hasMoreElements()) {
                Reference<css::frame::XModel> m(e->nextElement(), UNO_QUERY);
                if (m.is() && m->getURL() == ous(QUrl::fromLocalFile(path).toString()))
                    Reference<css::util::XCloseable>(m, UNO_QUERY_THROW)->close(true);
            }
        } catch (const std::exception&) {
        }
    }

    // Batch mode with the item's row selected, which its preview copies, then closed as the user
    // closes it.
    void previewThenClose(const QString& item) {
        platform::RecordingPrompt prompt;
        DesktopRun run(soffice_->pipe(), prompt);
        auto* form = run.startBatchMode();
        ASSERT_TRUE(form);
        const int row = run.rowOf(item);
        ASSERT_GE(row, 0) << item.toStdString();
        form->list()->selectRow(row);
        QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("ThemedButton1")),
                          Qt::LeftButton);
        ASSERT_TRUE(run.waitUntilFormCloses());
        EXPECT_EQ(run.end(), 0);
    }

    // The state sheet as a new run reads it.
    std::vector<statesheet::StoredRow> storedRows() {
        auto host = lo::makeHost(soffice_->pipe());
        office::OfficeContext ctx;
        startup::attachOffice(*host, ctx);
        if (!ctx.workbook) throw std::runtime_error("no active workbook");
        return statesheet::readStoredRows(*ctx.workbook);
    }
    Reference<css::frame::XModel> model(const char* service) {
        auto e = soffice_->session()->desktop()->getComponents()->createEnumeration();
        while (e->hasMoreElements()) {
            Reference<css::lang::XServiceInfo> info(e->nextElement(), UNO_QUERY);
            if (info.is() && info->supportsService(ous(service)))
                return Reference<css::frame::XModel>(info, UNO_QUERY_THROW);
        }
        throw std::runtime_error(std::string("no document of ") + service);
    }
    // The title of each slide of the presentation, in order ("" for a slide without one).
    QStringList slideTitles() {
        Reference<css::drawing::XDrawPagesSupplier> deck(
            model("com.sun.star.presentation.PresentationDocument"), UNO_QUERY_THROW);
        auto pages = deck->getDrawPages();
        QStringList titles;
        for (int i = 0; i < pages->getCount(); ++i) {
            Reference<css::container::XIndexAccess> shapes(pages->getByIndex(i), UNO_QUERY_THROW);
            QString title;
            for (int k = 0; k < shapes->getCount(); ++k) {
                Reference<css::drawing::XShape> shape(shapes->getByIndex(k), UNO_QUERY_THROW);
                if (shape->getShapeType() == "com.sun.star.presentation.TitleTextShape")
                    title = qs(Reference<css::text::XText>(shape, UNO_QUERY_THROW)->getString());
            }
            titles << title;
        }
        return titles;
    }

    static inline test::Soffice* soffice_ = nullptr;
    static inline bool ready_ = false;
    static inline QString why_;
    QString path;
};

// A caption typed on the second row only, then Close: LibreOffice used to die writing the
// caption column, taking the captions with it.
TEST_F(Desktop, CaptionOnTheSecondRowIsStoredAndLibreOfficeLives) {
    platform::RecordingPrompt prompt;
    DesktopRun run(soffice_->pipe(), prompt);
    auto* form = run.startBatchMode();
    ASSERT_TRUE(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form, LongWaitMs));
    EXPECT_TRUE(chrome::shadowMargins(form).isNull())
        << "no compositor under openbox: no shadow band";
    ASSERT_GE(form->list()->rowCount(), 2);
    // Sheet order as the workbook's own sheets count, the user's hidden "Hidden" among them; the
    // state sheet, just inserted before the user's active sheet, is not one of them.
    QStringList orders;
    for (int i = 0; i < form->list()->rowCount(); ++i)
        orders << form->list()->row(i).sheet() + '=' + form->list()->row(i).sheetOrder();
    orders.removeDuplicates();
    EXPECT_EQ(orders, QStringList({"Data=1", "Trend=2", "My data=4"}));
    const QString key = form->list()->row(1).key();
    run.typeCaption(1, QStringLiteral("Second row only"));

    QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("ThemedButton1")),
                      Qt::LeftButton);
    ASSERT_TRUE(run.waitUntilFormCloses());

    EXPECT_NO_THROW(lo::makeHost(soffice_->pipe())->attachExcel()->version())
        << "LibreOffice no longer answers";
    EXPECT_EQ(run.end(), 0);
    const auto rows = storedRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].caption, "");
    EXPECT_EQ(rows[1].key, key);
    EXPECT_EQ(rows[1].caption, "Second row only");
    EXPECT_TRUE(prompt.messages().empty()) << prompt.texts().join('|').toStdString();

    // The user's undo list holds nothing of it but the state sheet's creation (kept so that the
    // user's earlier steps stay on their sheets): no Ctrl+Z brings the state sheet into view.
    auto undo = Reference<css::document::XUndoManagerSupplier>(
                    model("com.sun.star.sheet.SpreadsheetDocument"), UNO_QUERY_THROW)
                    ->getUndoManager();
    QStringList steps;
    for (const auto& title : undo->getAllUndoActionTitles()) steps << qs(title);
    EXPECT_LE(steps.size(), 1) << steps.join('|').toStdString();
}

// The checked items go to new slides of the open presentation, their captions as the titles.
TEST_F(Desktop, BatchExportToImpressUsesCaptionsAsTitles) {
    const int slidesBefore = static_cast<int>(slideTitles().size());
    platform::RecordingPrompt prompt;
    DesktopRun run(soffice_->pipe(), prompt);
    auto* form = run.startBatchMode();
    ASSERT_TRUE(form);
    QStringList captions;
    for (int i = 0; i < form->list()->rowCount(); ++i) {
        if (!form->list()->isChecked(i)) continue;
        captions << QStringLiteral("Slide of %1").arg(form->list()->row(i).text);
        run.typeCaption(i, captions.back());
    }
    ASSERT_GE(captions.size(), 2);

    QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("PasteIT")), Qt::LeftButton);
    QWidget* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Dialog") && w->isVisible()) dialog = w;
    ASSERT_TRUE(dialog) << prompt.texts().join('|').toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, LongWaitMs));
    auto* titles = dialog->findChild<QCheckBox*>(QStringLiteral("SlideTitle"));
    ASSERT_TRUE(titles);
    // On its box: the row is wider than the box and its text.
    if (!titles->isChecked())
        QTest::mouseClick(titles, Qt::LeftButton, {}, QPoint(8, titles->height() / 2));
    ASSERT_TRUE(titles->isChecked());
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("ContinueOk")),
                      Qt::LeftButton);
    ASSERT_TRUE(run.waitUntilFormCloses());

    const QStringList after = slideTitles();
    ASSERT_EQ(after.size(), slidesBefore + captions.size())
        << prompt.texts().join('|').toStdString();
    EXPECT_EQ(after.mid(slidesBefore), captions);
    EXPECT_EQ(run.end(), 0);
}

// A message the main form raises comes up above it, as the active window, with the real message
// boxes under a real window manager.
TEST_F(Desktop, MessageOfTheMainFormIsTheActiveWindowAboveIt) {
    platform::DialogPrompt prompt;
    DesktopRun run(soffice_->pipe(), prompt);
    auto* form = run.startBatchMode();
    ASSERT_TRUE(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, LongWaitMs));
    const int pair = run.rowOf(QStringLiteral("Pair"));  // two areas: refused with a message
    ASSERT_GE(pair, 0);

    QString text;
    bool active = false;
    long boxAt = -1, formAt = -1;
    QTimer::singleShot(0, [&] {
        QPointer<QMessageBox> box;
        (void)QTest::qWaitFor(
            [&] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible()) return false;
                const auto activeIds = rootWindows("_NET_ACTIVE_WINDOW");
                active = !activeIds.empty() && activeIds[0] == box->winId();
                return active;
            },
            LongWaitMs);
        if (!box) return;
        text = box->text();
        const auto stacking = rootWindows("_NET_CLIENT_LIST_STACKING");  // bottom to top
        for (size_t i = 0; i < stacking.size(); ++i) {
            if (stacking[i] == box->winId()) boxAt = static_cast<long>(i);
            if (stacking[i] == form->winId()) formAt = static_cast<long>(i);
        }
        box->button(QMessageBox::Ok)->click();
    });
    // The user ticks the row.
    form->list()->rowItem(pair)->setCheckState(0, Qt::Checked);
    QApplication::processEvents();  // the check above, had no message come up

    EXPECT_TRUE(text.contains(QLatin1String("range"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(active) << "the message does not have the focus";
    EXPECT_GE(formAt, 0);
    EXPECT_GT(boxAt, formAt) << "the message is below the main form";
    EXPECT_FALSE(form->list()->isChecked(pair));
}

// The Corvane toolbar is docked at the top of Calc and fits a 1024 px wide window; its buttons
// show short labels and the menu's long texts as tooltips.
TEST_F(Desktop, ToolbarIsDockedAtTheTopAndFits) {
    auto frame =
        model("com.sun.star.sheet.SpreadsheetDocument")->getCurrentController()->getFrame();
    auto window = frame->getContainerWindow();
    window->setPosSize(0, 0, 1024, 768, css::awt::PosSize::POSSIZE);
    Reference<css::frame::XLayoutManager> layout(
        Reference<css::beans::XPropertySet>(frame, UNO_QUERY_THROW)
            ->getPropertyValue(ous("LayoutManager")),
        UNO_QUERY_THROW);
    layout->doLayout();
    ASSERT_TRUE(layout->getElement(ous(ToolbarUrl)).is()) << "no Corvane toolbar in Calc";
    EXPECT_TRUE(layout->isElementVisible(ous(ToolbarUrl)));
    EXPECT_TRUE(layout->isElementDocked(ous(ToolbarUrl)));

    auto accessible = [](const Reference<css::uno::XInterface>& w) {
        return Reference<css::accessibility::XAccessible>(w, UNO_QUERY_THROW)
            ->getAccessibleContext();
    };
    const QRect calc = onScreen(accessible(window));
    const auto toolbar = accessible(layout->getElement(ous(ToolbarUrl))->getRealInterface());
    const QRect bar = onScreen(toolbar);
    EXPECT_LE(bar.width(), 1024);
    EXPECT_LE(bar.right(), calc.left() + 1024) << "runs off the window";
    EXPECT_LT(bar.top() - calc.top(), calc.height() / 4) << "not in the top docking area";

    // The pointer over each button in turn; LibreOffice's tooltip window says what it shows (the
    // accessible tooltip of a button is not it: that is the help system's text or the label).
    auto toolkit = Reference<css::awt::XExtendedToolkit>(
        soffice_->session()->context()->getServiceManager()->createInstanceWithContext(
            ous("com.sun.star.awt.Toolkit"), soffice_->session()->context()),
        UNO_QUERY_THROW);
    // A tooltip window may go while it is read: then none is shown.
    auto tooltip = [&]() -> QString {
        try {
            for (sal_Int32 i = 0; i < toolkit->getTopWindowCount(); ++i) {
                Reference<css::accessibility::XAccessible> w(toolkit->getTopWindow(i), UNO_QUERY);
                if (!w.is()) continue;
                auto c = w->getAccessibleContext();
                if (c.is() &&
                    c->getAccessibleRole() == css::accessibility::AccessibleRole::TOOL_TIP)
                    return qs(c->getAccessibleName());
            }
        } catch (const css::uno::RuntimeException&) {
        } catch (const css::lang::IndexOutOfBoundsException&) {
        }
        return {};
    };
    QStringList buttons;
    // Off the toolbar, over the sheet: no tooltip there.
    const QPoint away = calc.center();
    for (sal_Int64 i = 0; i < toolbar->getAccessibleChildCount(); ++i) {
        const auto button = toolbar->getAccessibleChild(i)->getAccessibleContext();
        if (button->getAccessibleRole() != css::accessibility::AccessibleRole::PUSH_BUTTON)
            continue;
        const QPoint centre = onScreen(button).center();
        // As a user hovers: from off the toolbar onto the button, where the tooltip comes once
        // the pointer has rested a moment. A busy machine may miss it: tried again.
        QString shown;
        for (int attempt = 0; attempt < 5 && shown.isEmpty(); ++attempt) {
            movePointer(away);
            static_cast<void>(QTest::qWaitFor([&] { return tooltip().isEmpty(); }, 5000));
            movePointer(centre);
            static_cast<void>(
                QTest::qWaitFor([&] { return !(shown = tooltip()).isEmpty(); }, 5000));
        }
        buttons << qs(button->getAccessibleName()) + " | " + shown;
    }
    EXPECT_EQ(buttons, QStringList({"Batch | /112 Batch mode: charts and ranges",
                                    "Picture | /212 Selection to the slide in view as a picture",
                                    "Editable | /312 Selection to the slide in view, editable",
                                    "Embed | /3122 Selection to the slide in view, embedded",
                                    "Link | /412 Selection to the slide in view, linked",
                                    "Picture | /512 Selection into the document as a picture",
                                    "Embed | /612 Selection into the document, embedded",
                                    "Link | /712 Selection into the document, linked",
                                    "Table | /812 Selection into the document as a table",
                                    "Image | /111 Selection as an image file",
                                    "Layout | /006 Layout settings", "Help | /001 Help",
                                    "FAQ | /002 Frequently asked questions",
                                    "Buy | /003 Buy Corvane", "About | /004 About Corvane"}));
}

// A range the preview copied keeps no moving outline in Calc once the run is over.
TEST_F(Desktop, CopiedRangeKeepsNoOutlineAfterTheRun) {
    auto book = model("com.sun.star.sheet.SpreadsheetDocument");
    auto controller = book->getCurrentController();
    auto sheet =
        Reference<css::sheet::XSpreadsheetView>(controller, UNO_QUERY_THROW)->getActiveSheet();
    ASSERT_EQ(qs(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName()), "Data");
    // The user's cursor away from the range.
    Reference<css::view::XSelectionSupplier>(controller, UNO_QUERY_THROW)
        ->select(css::uno::Any(sheet->getCellRangeByName(ous("D12"))));
    // "Totals" is A1:B5, with a margin for the outline drawn on its border.
    const QRect totals = cellsOnScreen(controller->getFrame()->getContainerWindow(), 0, 0, 4, 1)
                             .adjusted(-3, -3, 3, 3);
    ASSERT_FALSE(totals.isEmpty());
    const QImage before = settledScreen(totals);
    ASSERT_FALSE(before.isNull());
    ASSERT_NO_FATAL_FAILURE(previewThenClose(QStringLiteral("Totals")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grabScreen(totals) == before; }, 15000))
        << "the range is still outlined";
}

// A first batch mode adds the state sheet and copies an item for its preview: the user's sheet
// looks the same afterwards, scrolled where it was, the cursor alone on its cell (not
// a shaded selection), the charts in view where they were drawn.
TEST_F(Desktop, FirstBatchModeLeavesTheSheetLookingAsItWas) {
    auto book = model("com.sun.star.sheet.SpreadsheetDocument");
    auto controller = book->getCurrentController();
    // The cursor on D30 as a click leaves it, the view from row 16 on: the chart "Costs" in view,
    // "Revenue" above it.
    css::beans::PropertyValue to;
    to.Name = ous("ToPoint");
    to.Value <<= ous("$Data.$D$30");
    css::frame::DispatchHelper::create(soffice_->session()->context())
        ->executeDispatch(
            Reference<css::frame::XDispatchProvider>(controller->getFrame(), UNO_QUERY_THROW),
            ous(".uno:GoToCell"), OUString(), 0, Sequence(&to, 1));
    Reference<css::sheet::XViewPane> pane(controller, UNO_QUERY_THROW);
    pane->setFirstVisibleRow(15);
    pane->setFirstVisibleColumn(0);
    const QRect view = cellsOnScreen(controller->getFrame()->getContainerWindow(), 15, 0, 35, 9);
    ASSERT_FALSE(view.isEmpty());
    const QImage before = settledScreen(view);
    ASSERT_FALSE(before.isNull());
    ASSERT_NO_FATAL_FAILURE(previewThenClose(QStringLiteral("Revenue")));
    EXPECT_EQ(pane->getFirstVisibleRow(), 15);
    QImage after;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (after = grabScreen(view)) == before; }, 15000))
        << "the sheet looks different";
    if (after != before) {
        before.save(QDir::temp().filePath("corvane-sheet-before.png"));
        after.save(QDir::temp().filePath("corvane-sheet-after.png"));
    }
}

// The drop shadow needs a compositor: none under openbox; one that takes the screen's
// compositing selection makes windows get it.
TEST_F(Desktop, DropShadowOnlyWhereTheScreenComposites) {
    EXPECT_FALSE(platform::screenComposites());
    QWidget plain;
    plain.resize(120, 80);
    EXPECT_EQ(chrome::applyDropShadow(&plain), nullptr);
    EXPECT_EQ(plain.size(), QSize(120, 80));
    EXPECT_FALSE(plain.testAttribute(Qt::WA_TranslucentBackground));

    // Stand in for a compositing manager: own _NET_WM_CM_S0 with a window of our own.
    xcb_connection_t* c = xcb_connect(desktop::display().toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_window_t owner = xcb_generate_id(c);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const QByteArray name = "_NET_WM_CM_S0";
    auto* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, name.size(), name.constData()), nullptr);
    ASSERT_TRUE(atom);
    xcb_set_selection_owner(c, owner, atom->atom, XCB_CURRENT_TIME);
    free(atom);
    xcb_flush(c);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // the server has it

    EXPECT_TRUE(platform::screenComposites());
    QWidget shadowed;
    shadowed.resize(120, 80);
    EXPECT_NE(chrome::applyDropShadow(&shadowed), nullptr);
    EXPECT_GT(shadowed.width(), 120);
    xcb_disconnect(c);
}

// The names of the tabs Calc's tab bar gains, as its accessible page list announces them.
class TabsAdded : public cppu::WeakImplHelper1<css::accessibility::XAccessibleEventListener> {
  public:
    void SAL_CALL notifyEvent(const css::accessibility::AccessibleEventObject& e) override {
        Reference<css::accessibility::XAccessible> tab(e.NewValue, UNO_QUERY);
        if (e.EventId != css::accessibility::AccessibleEventId::CHILD || !tab.is()) return;
        const QString name = qs(tab->getAccessibleContext()->getAccessibleName());
        std::lock_guard lock(mutex_);
        names_ << name;
    }
    void SAL_CALL disposing(const css::lang::EventObject&) override {}
    QStringList names() const {
        std::lock_guard lock(mutex_);
        return names_;
    }

  private:
    mutable std::mutex mutex_;
    QStringList names_;
};

// The state sheet never shows as a tab, not even for the moment between its insertion and its
// hiding: Calc's tab bar gains no tab of its name. Fails on LibreOffice 7.4, which gives every
// sheet inserted through UNO a tab before it can be hidden (docs/libreoffice.md, "the state
// sheet's tab"); run it with --gtest_also_run_disabled_tests to try another way.
TEST_F(Desktop, DISABLED_VeryHiddenSheetNeverGetsATab) {
    auto book = model("com.sun.star.sheet.SpreadsheetDocument");
    auto list = findAccessible(book->getCurrentController()->getFrame()->getContainerWindow(),
                               css::accessibility::AccessibleRole::PAGE_TAB_LIST);
    ASSERT_TRUE(list.is()) << "no sheet tabs in Calc";
    rtl::Reference<TabsAdded> added(new TabsAdded);
    Reference<css::accessibility::XAccessibleEventBroadcaster> broadcaster(list, UNO_QUERY_THROW);
    const Reference<css::accessibility::XAccessibleEventListener> listener(added.get());
    broadcaster->addAccessibleEventListener(listener);

    auto host = lo::makeHost(soffice_->pipe());
    auto workbook = host->attachExcel()->activeWorkbook();
    ASSERT_TRUE(workbook);
    auto hidden = workbook->addVeryHiddenWorksheet(QStringLiteral("Kept out of sight"));
    EXPECT_EQ(hidden->visible(), office::xlSheetVeryHidden);
    // A sheet added in sight afterwards: once its tab is announced, the tab bar has taken in the
    // hidden one's insertion too.
    const QString shown = workbook->addWorksheet()->name();
    EXPECT_TRUE(QTest::qWaitFor([&] { return added->names().contains(shown); }, LongWaitMs));
    broadcaster->removeAccessibleEventListener(listener);
    EXPECT_FALSE(added->names().contains(QStringLiteral("Kept out of sight")))
        << added->names().join(", ").toStdString();
}

}  // namespace
