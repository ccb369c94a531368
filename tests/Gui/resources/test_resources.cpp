// The resource file against the code: every window file loads as the registered class it names,
// and its class finds every item it binds (the fixture fails a test during which a lookup of an
// item, a command or a message missed); menus have their access keys; the dictionaries the
// start-up reads are there.

#include "gui_test_support.h"

#include "ClassRegistry.h"
#include "KitFailure.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <map>

using testsupport::GuiTest;

namespace {

class ResourcesTest : public GuiTest {};

TEST_F(ResourcesTest, EveryWindowFileLoadsAsTheRegisteredClassItNames)
{
    const QStringList files = QDir(kit::resourceRoot() + "/windows").entryList({"*.ui"});
    EXPECT_GE(files.size(), 100);
    for (const QString& file : files) {
        const QString tag = file.chopped(3);
        std::unique_ptr<QWidget> form(kit::loadForm(tag));
        const QString name = form->property("class").toString();
        EXPECT_TRUE(kit::ClassRegistry::instance().isRegistered(name)) << file.toStdString() << " names " << name.toStdString();
        EXPECT_FALSE(form->windowTitle().isEmpty()) << file.toStdString() << " has no title";
        // The window is made as its class and takes its form, binding its items.
        std::unique_ptr<kit::Window> window;
        EXPECT_NO_THROW(window.reset(kit::loadWindow(tag))) << tag.toStdString();
        if (window) {
            EXPECT_TRUE(kit::isKindOf(window.get(), name)) << tag.toStdString();
        }
    }
}

// A typed menu path (Alt and a letter, then a letter) opens the one menu and item it names: every
// menu title of a window has an access key of its own, and so has every item within a menu.
TEST_F(ResourcesTest, EveryMenuTitleAndMenuItemHasAnAccessKeyOfItsOwn)
{
    auto checkKeys = [](const QList<QAction*>& actions, const std::string& where) {
        std::map<QString, QString> taken;
        for (const QAction* action : actions) {
            if (action->isSeparator() || !action->isVisible()) continue;
            const QString key = QKeySequence::mnemonic(action->text()).toString();
            EXPECT_FALSE(key.isEmpty()) << where << ": \"" << action->text().toStdString() << "\" has no access key";
            if (key.isEmpty()) continue;
            const auto [holder, added] = taken.emplace(key, action->text());
            EXPECT_TRUE(added) << where << ": \"" << action->text().toStdString() << "\" and \""
                               << holder->second.toStdString() << "\" share " << key.toStdString();
        }
    };
    const QStringList files = QDir(kit::resourceRoot() + "/windows").entryList({"*.ui"});
    int menus = 0;
    for (const QString& file : files) {
        const QString tag = file.chopped(3);
        std::unique_ptr<kit::Window> window(kit::loadWindow(tag));
        for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) checkKeys(bar->actions(), tag.toStdString());
        for (const QMenu* menu : window->findChildren<QMenu*>()) {
            ++menus;
            checkKeys(menu->actions(), tag.toStdString() + " " + menu->title().toStdString());
        }
    }
    EXPECT_GE(menus, 50);
}

TEST_F(ResourcesTest, TheDictionariesOfStartUpAreThere)
{
    EXPECT_FALSE(kit::dictionaryText("Preferences", "KOV-ZEB Version").isEmpty());
    for (const char* format : {"10", "10.2", "10.3", "10.4", "10.5"})
        EXPECT_NO_THROW(kit::NumberFormat::fromResource(format)) << format;
    EXPECT_EQ(kit::NumberFormat::fromResource("10.3").format(1234.5), "1234.500");
    EXPECT_TRUE(kit::dictionary("File Types").value("Study").isObject());
    EXPECT_NO_THROW(kit::dictionary("KTABLES"));
    EXPECT_TRUE(kit::hasImage("Application Icon"));
    for (const char* arrow : {"First", "Previous", "Next", "Last"}) EXPECT_TRUE(kit::hasImage(arrow)) << arrow;
    EXPECT_FALSE(kit::resourceText("help/index.html").isEmpty());
}

} // namespace
