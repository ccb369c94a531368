// The resource file against the code: every window file loads as the registered class it names,
// and its class finds every item it binds (the fixture fails a test during which a lookup of an
// item, a command or a message missed); menus have their access keys, and so have the items a
// window shows together and every Close button; the dictionaries the start-up reads are there.

#include "gui_test_support.h"

#include "ClassRegistry.h"
#include "KitFailure.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>

#include <map>

using testsupport::GuiTest;

namespace {

class ResourcesTest : public GuiTest {};

// The tag of every window file of the resource, those in sub-folders ("Exterior/InteriorPlot")
// included.
QStringList windowTags()
{
    const QString root = kit::resourceRoot() + "/windows";
    QStringList tags;
    QDirIterator files(root, {"*.ui"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) tags << QDir(root).relativeFilePath(files.next()).chopped(3);
    tags.sort();
    return tags;
}

TEST_F(ResourcesTest, EveryWindowFileLoadsAsTheRegisteredClassItNames)
{
    const QStringList tags = windowTags();
    EXPECT_GE(tags.size(), 100);
    EXPECT_TRUE(tags.contains("Exterior/InteriorPlot"));
    for (const QString& tag : tags) {
        std::unique_ptr<QWidget> form(kit::loadForm(tag));
        const QString name = form->property("class").toString();
        EXPECT_TRUE(kit::ClassRegistry::instance().isRegistered(name)) << tag.toStdString() << " names " << name.toStdString();
        EXPECT_FALSE(form->windowTitle().isEmpty()) << tag.toStdString() << " has no title";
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
    int menus = 0;
    for (const QString& tag : windowTags()) {
        std::unique_ptr<kit::Window> window(kit::loadWindow(tag));
        for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) checkKeys(bar->actions(), tag.toStdString());
        for (const QMenu* menu : window->findChildren<QMenu*>()) {
            ++menus;
            checkKeys(menu->actions(), tag.toStdString() + " " + menu->title().toStdString());
        }
    }
    EXPECT_GE(menus, 50);
}

// An item's access key within its window, with what it needs to tell clashes: the pages that
// hold it (none: it is shown whatever page is in front).
struct AccessKey {
    QKeySequence key;
    std::string item;
    // Page holder -> the page: a stack (of a tab widget or a stack widget) by its address, or a
    // set of containers that the window shows one at a time (the dynamic property "pageSet" of
    // each container, which names the set) by the set's name.
    std::map<QString, const QWidget*> pages;
};

std::map<QString, const QWidget*> pagesHolding(const QWidget* item, const QWidget* window)
{
    std::map<QString, const QWidget*> pages;
    for (const QWidget* w = item; w && w != window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (qobject_cast<const QStackedWidget*>(parent))
            pages.emplace(QString::number(reinterpret_cast<quintptr>(parent)), w);
        const QString set = w->property("pageSet").toString();
        if (!set.isEmpty()) pages.emplace("set " + set, w);
    }
    return pages;
}

// Whether two items can be shown at the same time: no stack or set holds them on different pages.
bool shownTogether(const AccessKey& a, const AccessKey& b)
{
    for (const auto& [holder, page] : a.pages) {
        const auto other = b.pages.find(holder);
        if (other != b.pages.end() && other->second != page) return false;
    }
    return true;
}

// The access keys of the window: those of its buttons, choices and check boxes, of its labels
// (through their buddies), group titles, tab titles and menu bar titles.
std::vector<AccessKey> accessKeysOf(const QWidget* window, const std::string& tag)
{
    std::vector<AccessKey> keys;
    auto add = [&](const QString& text, const QWidget* holder, const char* kind) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty()) return;
        keys.push_back({key, std::string(kind) + " \"" + text.toStdString() + "\"", pagesHolding(holder, window)});
    };
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) add(button->text(), button, "button");
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (QKeySequence::mnemonic(label->text()).isEmpty()) continue;
        // Without a buddy the key reaches nothing and the label shows its "&".
        EXPECT_NE(label->buddy(), nullptr) << tag << ": label \"" << label->text().toStdString() << "\" has no buddy";
        if (label->buddy()) add(label->text(), label, "label");
    }
    for (const QGroupBox* group : window->findChildren<QGroupBox*>()) add(group->title(), group, "group");
    for (const QTabBar* tabs : window->findChildren<QTabBar*>()) {
        if (tabs->isHidden()) continue;  // a notebook whose pages the window turns itself
        for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i), tabs, "tab");
    }
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (const QAction* action : bar->actions())
            if (!action->isSeparator() && action->isVisible()) add(action->text(), bar, "menu");
    return keys;
}

// Alt and a letter reaches one item: within each window, the items shown at the same time have
// access keys of their own (the same key may serve items on pages never shown together).
TEST_F(ResourcesTest, TheItemsAWindowShowsTogetherHaveAccessKeysOfTheirOwn)
{
    int keys = 0;
    for (const QString& windowTag : windowTags()) {
        const std::string tag = windowTag.toStdString();
        std::unique_ptr<kit::Window> window(kit::loadWindow(windowTag));
        const std::vector<AccessKey> found = accessKeysOf(window.get(), tag);
        keys += static_cast<int>(found.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            for (std::size_t j = i + 1; j < found.size(); ++j)
                if (found[i].key == found[j].key && shownTogether(found[i], found[j]))
                    ADD_FAILURE() << tag << ": " << found[i].item << " and " << found[j].item << " share "
                                  << found[i].key.toString().toStdString();
    }
    EXPECT_GE(keys, 500);
}

// Alt and C (or the letter it shows) closes every window that has a Close button: each Close
// button carries an access key (a clash with another item is the test above's).
TEST_F(ResourcesTest, EveryCloseButtonHasAnAccessKey)
{
    int closes = 0;
    for (const QString& windowTag : windowTags()) {
        std::unique_ptr<kit::Window> window(kit::loadWindow(windowTag));
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const QString shown = QString(button->text()).remove('&');
            const QString tag = button->objectName();
            if (shown != "Close" && !tag.startsWith("Close") && tag != "fileClose") continue;
            ++closes;
            EXPECT_FALSE(QKeySequence::mnemonic(button->text()).isEmpty())
                << windowTag.toStdString() << ": the button \"" << button->text().toStdString() << "\" ("
                << tag.toStdString() << ") has no access key";
        }
    }
    EXPECT_GE(closes, 90);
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
