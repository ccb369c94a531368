#pragma once
// The set-up windows' fixture: a new study made through the model (the study-creation program
// run as the window program runs it), a window of the study by its resource tag, what a user
// types, and a table of the study read back record by record.

#include "study_window_fixture.h"

#include "Comboboxes.h"
#include "RecordEditorDialog.h"
#include "TextItem.h"

#include "DbfFileZbDataManager.h"

#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Types the text into the line entry as a user would (the entry emptied first), so that the
// window is marked modified.
inline void type(QLineEdit* entry, const QString& text)
{
    ASSERT_NE(entry, nullptr);
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    if (!text.isEmpty()) QTest::keyClicks(entry, text);
}
inline void typeName(RecordEditorDialog* editor, const QString& name)
{
    type(editor->GetNameList()->lineEdit(), name);
}
inline void typeDescription(RecordEditorDialog* editor, const QString& text)
{
    type(editor->GetDescriptionItem(), text);
}
// Chooses the entry of the name list as a user would.
inline void choose(QComboBox* list, const QString& text)
{
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Every record of the table in record order: its name, or "<NEW>" for a record marked new.
inline std::vector<std::string> records(DbfFileZbDataManager& list)
{
    std::vector<std::string> names;
    list.savePosition();
    for (int recordNo = 1; recordNo <= list.getRecordCount(); ++recordNo) {
        ZbObjectData object;
        if (list.readObjectAt(recordNo, object) != 0) {
            names.push_back("<unreadable>");
            continue;
        }
        names.push_back(object.getNewRecord() != 0 ? "<NEW>" : object.getTrimmedName());
    }
    list.restorePosition();
    return names;
}

// One step of a record editor's walk: what the user does, then what the table, the notices and
// the window show afterwards.
struct RecordEditorStep {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> stored;  // the table afterwards, record by record (see records)
    QStringList messages;             // the notices the step showed, by text
    int addMode;                      // 1 add mode, 0 update mode
    QString shown;                    // the name list's text afterwards
};

// The open window of the class (the last one found), none when none is open.
template <class T>
T* openWindowOf()
{
    T* found = nullptr;
    for (kit::Window* window : kit::openWindows())
        if (auto* one = dynamic_cast<T*>(window)) found = one;
    return found;
}

class SetUpWindowTest : public StudyWindowTest {
protected:
    void SetUp() override
    {
        StudyWindowTest::SetUp();
        makeStudy("Creek");
    }

    // A new study of the name in the studies' folder takes the place of the open one.
    void makeStudy(const std::string& name)
    {
        if (Study* open = getStudy()) {
            delete open;
            setStudy(nullptr);
        }
        auto* made = new Study();
        setStudy(made);
        const std::string folder = (studies.path() / name).string();
        ASSERT_EQ(made->createAt(folder, folder + ".sty"), 0);
        notices.clear();
    }

    Study& study() { return *getStudy(); }

    // Walks the record editor through the steps in order, each checked against the table read back
    // and the notices it showed; `after` adds checks of the caller's own after every step.
    void walk(RecordEditorDialog& editor, DbfFileZbDataManager& table, const std::vector<RecordEditorStep>& steps,
              const std::function<void(const RecordEditorStep&)>& after = {})
    {
        for (const RecordEditorStep& step : steps) {
            SCOPED_TRACE(step.what);
            notices.clear();
            step.act();
            EXPECT_EQ(records(table), step.stored);
            EXPECT_EQ(notices.texts(), step.messages);
            EXPECT_EQ(editor.IsAddMode(), step.addMode);
            EXPECT_EQ(editor.GetNameList()->currentText(), step.shown);
            if (after) after(step);
        }
    }

    // The window of the tag as its class, opened.
    template <class T>
    T* open(const QString& tag)
    {
        auto* window = dynamic_cast<T*>(kit::loadWindow(tag));
        EXPECT_NE(window, nullptr) << tag.toStdString();
        if (window) window->Open();
        return window;
    }

};

} // namespace testsupport
