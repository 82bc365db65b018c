// The Corvane extension as LibreOffice reads it: the toolbar's name, place, buttons, tooltips and
// icons in LibreOffice's configuration, and a button starting the program the extension was built
// with.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSvgRenderer>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <map>
#include <stdexcept>

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/container/XIndexContainer.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/script/provider/XScriptProviderFactory.hpp>
#include <com/sun/star/script/provider/theMasterScriptProviderFactory.hpp>
#include <com/sun/star/ui/ItemType.hpp>
#include <com/sun/star/ui/XModuleUIConfigurationManagerSupplier.hpp>
#include <com/sun/star/ui/XUIConfigurationPersistence.hpp>
#include <com/sun/star/ui/theModuleUIConfigurationManagerSupplier.hpp>
#include <com/sun/star/util/theMacroExpander.hpp>
#include <rtl/uri.hxx>

#include "Soffice.h"
#include "UnoNames.h"

namespace {

using css::container::XNameAccess;

const QString Toolbar = QStringLiteral("private:resource/toolbar/custom_corvane");

QString macro(const QString& code) {
    return QStringLiteral(
               "vnd.sun.star.script:Corvane.Corvane.Code%1?language=Basic&location=application")
        .arg(code);
}

// The toolbar's buttons in order, one per command code, "-" where a group ends.
const QStringList Codes = {"112", "-", "212", "312", "3122", "412", "-",   "512", "612", "712",
                           "812", "-", "111", "006", "-",    "001", "002", "003", "004"};

QStringList expectedToolbar() {
    QStringList urls;
    for (const QString& code : Codes)
        urls << (code == QLatin1String("-") ? QStringLiteral("private:separator") : macro(code));
    return urls;
}

Reference<XNameAccess> configuration(lo::Session& session, const QString& path) {
    auto provider = css::configuration::theDefaultProvider::get(session.context());
    const Any node(css::beans::NamedValue(ous("nodepath"), Any(ous(path))));
    try {
        return Reference<XNameAccess>(provider->createInstanceWithArguments(
                                          ous("com.sun.star.configuration.ConfigurationAccess"),
                                          css::uno::Sequence<Any>(&node, 1)),
                                      UNO_QUERY_THROW);
    } catch (const css::uno::Exception& e) {
        throw std::runtime_error("no configuration node " + path.toStdString() + ": " +
                                 qs(e.Message).toStdString());
    }
}

QString text(const Reference<XNameAccess>& node, const char* name) {
    return qs(node->getByName(ous(name)).get<OUString>());
}

Reference<XNameAccess> child(const Reference<XNameAccess>& node, const QString& name) {
    if (!node->hasByName(ous(name)))
        throw std::runtime_error("no configuration node " + name.toStdString());
    return Reference<XNameAccess>(node->getByName(ous(name)), UNO_QUERY_THROW);
}

struct Entry {
    QString url, title;
};

// The entries of an add-on submenu, in the order of their node names, as LibreOffice
// shows them.
std::vector<Entry> entries(const Reference<XNameAccess>& set) {
    auto names = set->getElementNames();
    std::vector<OUString> sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<Entry> out;
    for (const auto& name : sorted) {
        auto item = child(set, qs(name));
        out.push_back({text(item, "URL"), text(item, "Title")});
    }
    return out;
}

Reference<css::ui::XUIConfigurationManager> calcConfiguration(lo::Session& session) {
    return css::ui::theModuleUIConfigurationManagerSupplier::get(session.context())
        ->getUIConfigurationManager(ous("com.sun.star.sheet.SpreadsheetDocument"));
}

// The toolbar's buttons as the user's Calc configuration holds them (the separators with the
// URL "private:separator"), each with its own label (none: Calc takes the command's); empty when
// there is no Corvane toolbar.
std::vector<Entry> toolbarEntries(lo::Session& session) {
    auto config = calcConfiguration(session);
    std::vector<Entry> out;
    if (!config->hasSettings(ous(Toolbar))) return out;
    auto items = config->getSettings(ous(Toolbar), false);
    for (sal_Int32 i = 0; i < items->getCount(); ++i) {
        css::uno::Sequence<css::beans::PropertyValue> item;
        items->getByIndex(i) >>= item;
        Entry e;
        sal_Int16 type = 0;
        for (const auto& p : item) {
            if (p.Name == "CommandURL") e.url = qs(p.Value.get<OUString>());
            if (p.Name == "Label") e.title = qs(p.Value.get<OUString>());
            if (p.Name == "Type") p.Value >>= type;
        }
        if (type != css::ui::ItemType::DEFAULT) e.url = QStringLiteral("private:separator");
        out.push_back(e);
    }
    return out;
}

QStringList urls(const std::vector<Entry>& list) {
    QStringList out;
    for (const auto& e : list) out << e.url;
    return out;
}

// The local file behind an image URL of an extension's configuration
// ("vnd.sun.star.expand:$UNO_USER_PACKAGES_CACHE/...").
QString imageFile(lo::Session& session, const QString& url) {
    const QString prefix = QStringLiteral("vnd.sun.star.expand:");
    QString expanded = url;
    if (url.startsWith(prefix)) {
        const OUString macros = rtl::Uri::decode(ous(url.mid(prefix.size())),
                                                 rtl_UriDecodeWithCharset, RTL_TEXTENCODING_UTF8);
        expanded = qs(css::util::theMacroExpander::get(session.context())->expandMacros(macros));
    }
    return QUrl(expanded).toLocalFile();
}

void runMacro(lo::Session& session, const QString& url) {
    auto factory = css::script::provider::theMasterScriptProviderFactory::get(session.context());
    auto provider = factory->createScriptProvider(Any(OUString()));
    css::uno::Sequence<sal_Int16> outIndex;
    css::uno::Sequence<Any> out;
    provider->getScript(ous(url))->invoke({}, outIndex, out);
}

// Whether `needle` shows up in the file within a generous bound: the program a macro starts runs
// on its own, after the macro has returned.
bool appears(const QString& path, const QByteArray& needle) {
    for (int i = 0; i < 600; ++i) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle)) return true;
        QThread::msleep(100);
    }
    return false;
}

// A LibreOffice of its own whose environment runs Corvane unattended, so the About window a
// button opens is named on LibreOffice's standard error (its soffice.log) and closed at once.
std::unique_ptr<test::Soffice> startUnattended(QString* why) {
    const QByteArray before = qgetenv("CORVANE_UNATTENDED");
    qputenv("CORVANE_UNATTENDED", "1");
    auto soffice = test::Soffice::start(why);
    qputenv("CORVANE_UNATTENDED", before);
    return soffice;
}

// The About button of a LibreOffice started by startUnattended.
void expectAboutButtonStartsCorvane(test::Soffice& soffice) {
    runMacro(*soffice.session(), macro(QStringLiteral("004")));
    EXPECT_TRUE(appears(QDir(soffice.folder()).filePath(QStringLiteral("soffice.log")),
                        "Corvane: window About"));
}

// The checks of the toolbar every installation must pass, whether the extension came from
// `unopkg add` or unpacked under LibreOffice's share/extensions/.
void expectToolbar(lo::Session& session) {
    auto state = child(
        configuration(
            session, QStringLiteral("/org.openoffice.Office.UI.CalcWindowState/UIElements/States")),
        Toolbar);
    EXPECT_EQ(text(state, "UIName"), "Corvane");
    EXPECT_TRUE(state->getByName(ous("Docked")).get<bool>());
    EXPECT_EQ(state->getByName(ous("DockingArea")).get<sal_Int32>(), 0);  // the top
    EXPECT_EQ(state->getByName(ous("Style")).get<sal_Int32>(), 2);        // icon and text

    const auto toolbar = toolbarEntries(session);
    EXPECT_EQ(urls(toolbar), expectedToolbar());

    // Nineteen buttons, icons and labels of up to eight characters measured 930 px wide on
    // LibreOffice 7.4: within a 1024 px window. The tooltip is the menu's long text.
    auto commands = configuration(
        session, QStringLiteral("/org.openoffice.Office.UI.CalcCommands/UserInterface/Commands"));
    // The menu keeps its long texts, the code first, in the same order.
    const auto menu = entries(child(
        configuration(session, QStringLiteral("/org.openoffice.Office.Addons/AddonUI/OfficeMenuBar/"
                                              "app.corvane.extension.menu")),
        QStringLiteral("Submenu")));
    QStringList codes = Codes;
    codes.removeAll(QStringLiteral("-"));
    ASSERT_EQ(menu.size(), size_t(codes.size()));
    std::map<QString, QString> menuText;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(menu[i].url, macro(codes[i]));
        EXPECT_TRUE(menu[i].title.startsWith(QStringLiteral("/%1 ").arg(codes[i])))
            << menu[i].title.toStdString();
        menuText[menu[i].url] = menu[i].title;
    }

    std::map<QString, QString> images;
    auto imageSet =
        configuration(session, QStringLiteral("/org.openoffice.Office.Addons/AddonUI/Images"));
    for (const auto& name : imageSet->getElementNames()) {
        auto image = child(imageSet, qs(name));
        images[text(image, "URL")] =
            text(child(image, QStringLiteral("UserDefinedImages")), "ImageSmallURL");
    }
    for (const auto& e : toolbar) {
        if (e.url == QLatin1String("private:separator")) continue;
        SCOPED_TRACE(e.url.toStdString());
        EXPECT_TRUE(e.title.isEmpty()) << e.title.toStdString();
        const auto command = child(commands, e.url);
        EXPECT_FALSE(text(command, "Label").isEmpty());
        EXPECT_LE(text(command, "Label").size(), 8) << text(command, "Label").toStdString();
        EXPECT_EQ(text(command, "TooltipLabel"), menuText[e.url]);
        ASSERT_TRUE(images.count(e.url));
        const QString file = imageFile(session, images[e.url]);
        EXPECT_TRUE(QSvgRenderer(file).isValid())
            << images[e.url].toStdString() << " -> " << file.toStdString();
    }
}

// Installed with `unopkg add` for the user, as the README's per-user installation does.
// LibreOffice started again shows the toolbar, which it never stores in the profile: it goes
// with the extension. A toolbar the user changed is the user's own and stays as changed.
TEST(Extension, ToolbarIsNamedAndDockedWithIconsShortLabelsAndTooltips) {
    QString why;
    auto soffice = test::Soffice::start(&why);
    if (!soffice) GTEST_SKIP() << "Skipped: " << why.toStdString();
    const QString id = QStringLiteral("app.corvane.extension");
    ASSERT_TRUE(test::addExtension(*soffice->session(), CORVANE_EXTENSION).contains(id));
    EXPECT_TRUE(toolbarEntries(*soffice->session()).empty()) << "there before a restart";
    ASSERT_TRUE(soffice->restart(&why)) << why.toStdString();
    expectToolbar(*soffice->session());

    // Taken away again: no toolbar of missing buttons is left behind.
    test::removeExtension(*soffice->session(), id);
    ASSERT_TRUE(soffice->restart(&why)) << why.toStdString();
    EXPECT_TRUE(toolbarEntries(*soffice->session()).empty()) << "left behind";

    // Installed again, the user takes the last button away.
    ASSERT_TRUE(test::addExtension(*soffice->session(), CORVANE_EXTENSION).contains(id));
    ASSERT_TRUE(soffice->restart(&why)) << why.toStdString();
    {
        auto config = calcConfiguration(*soffice->session());
        Reference<css::container::XIndexContainer> items(config->getSettings(ous(Toolbar), true),
                                                         UNO_QUERY_THROW);
        items->removeByIndex(items->getCount() - 1);
        config->replaceSettings(ous(Toolbar),
                                Reference<css::container::XIndexAccess>(items, UNO_QUERY_THROW));
        Reference<css::ui::XUIConfigurationPersistence>(config, UNO_QUERY_THROW)->store();
    }
    ASSERT_TRUE(soffice->restart(&why)) << why.toStdString();
    EXPECT_EQ(toolbarEntries(*soffice->session()).size(), size_t(Codes.size() - 1));
}

// The button starts the program this build made, by the path written into the extension (the
// build folder is not on the tests' PATH).
TEST(Extension, ButtonStartsTheProgramItWasBuiltWith) {
    QString why;
    auto soffice = startUnattended(&why);
    if (!soffice) GTEST_SKIP() << "Skipped: " << why.toStdString();
    ASSERT_TRUE(test::addExtension(*soffice->session(), CORVANE_EXTENSION)
                    .contains("app.corvane.extension"));
    expectAboutButtonStartsCorvane(*soffice);
}

// The extension of an installed Corvane package, unpacked under LibreOffice's share/extensions/,
// in a LibreOffice started with a new profile: nothing added by hand. Run by CI after installing
// the package, with CORVANE_INSTALLED_PACKAGE=1.
TEST(InstalledPackage, ToolbarIsThereInANewProfileAndStartsCorvane) {
    if (qEnvironmentVariable("CORVANE_INSTALLED_PACKAGE") != QLatin1String("1"))
        GTEST_SKIP()
            << "Skipped: checks an installed Corvane package; set CORVANE_INSTALLED_PACKAGE=1 "
               "after installing one";
    QString why;
    auto soffice = startUnattended(&why);
    ASSERT_TRUE(soffice) << why.toStdString();
    for (const auto& url : urls(toolbarEntries(*soffice->session())))
        std::printf("toolbar: %s\n", qPrintable(url));
    expectToolbar(*soffice->session());
    expectAboutButtonStartsCorvane(*soffice);
}

}  // namespace
