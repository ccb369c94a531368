// The structure inventory editor's companions: the filter window, the elevations confirm, the
// optional-data and notes confirms and the picture confirm with its picture item.

#include "inventory_fixture.h"

#include "StructImageConfirm.h"
#include "StructOptionalConfirm.h"
#include "StructStagesConfirm.h"
#include "StructureFilterDlg.h"

#include "FileChooser.h"

#include "DamageReachList.h"

#include "paste_routes.h"

#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>

#include <cstdint>

using namespace testsupport;

namespace {

// A GIF file of the picture, which must hold at most two colours: codes of three bits, a clear
// code before every second pixel so the code table never grows (Qt reads GIF but does not write
// it).
void writeGif(const QImage& picture, const fs::path& file)
{
    // The first pixel's colour takes table index 0 and a colour that differs from it takes index
    // 1. A picture of one colour leaves both entries equal, which is still a valid table. The
    // picture must not be empty, since pixel (0, 0) is read without a check.
    const QRgb first = picture.pixel(0, 0);
    QRgb second = first;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != first) second = picture.pixel(x, y);
    std::vector<unsigned char> out;
    // GIF stores its 16-bit numbers with the low byte first, so a width of 40 goes out as 0x28,
    // 0x00.
    auto put16 = [&out](int v) {
        out.push_back(static_cast<unsigned char>(v & 0xff));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    for (char c : std::string("GIF89a")) out.push_back(static_cast<unsigned char>(c));
    put16(picture.width());
    put16(picture.height());
    out.insert(out.end(), {0x80, 0, 0});  // a global table of two colours
    for (QRgb colour : {first, second}) out.insert(out.end(), {static_cast<unsigned char>(qRed(colour)),
                                                                static_cast<unsigned char>(qGreen(colour)),
                                                                static_cast<unsigned char>(qBlue(colour))});
    // The comma opens the image block. Its offset of 0, 0 and the full width and height make it
    // cover the whole canvas, and the zero flag byte after them means no colour table of its own
    // and no interlacing.
    out.push_back(',');
    put16(0);
    put16(0);
    put16(picture.width());
    put16(picture.height());
    out.push_back(0);
    // GIF does not allow less than 2 here, even for two colours. With 2, the codes start at three
    // bits, 4 is the clear code and 5 the end code, while 0 and 1 stay the plain colour indices.
    out.push_back(2);  // the least code size
    std::vector<unsigned char> data;
    std::uint32_t bits = 0;
    int count = 0;
    // Packs a three-bit code above the bits still waiting, then moves out a full byte. The codes
    // 4, 0, 1 give 4 + (0 << 3) + (1 << 6) = 68 with nine bits waiting: 0x44 is written and one
    // bit stays. At most seven bits wait between calls, so the 32-bit store cannot overflow.
    auto code = [&](int value) {
        bits |= static_cast<std::uint32_t>(value) << count;
        count += 3;
        while (count >= 8) {
            data.push_back(static_cast<unsigned char>(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // A decoder adds a table entry for each code after the first one that follows a clear.
            // Clearing before pixels 0, 2, 4 and so on leaves room for one new entry at most, so
            // the code width stays at three bits and no real compression is needed.
            if (n++ % 2 == 0) code(4);
            code(picture.pixel(x, y) == first ? 0 : 1);
        }
    code(5);
    // The end code rarely finishes on a byte boundary. The last bits go out in a byte padded with
    // zeros, or the end code could be cut off.
    if (count > 0) data.push_back(static_cast<unsigned char>(bits & 0xff));
    // GIF data travel in blocks of at most 255 bytes, each led by its length. A picture of 40 by
    // 20 makes 800 pixel codes, 400 clears and one end code: 3603 bits, or 451 bytes, sent as
    // blocks of 255 and 196.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t size = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<unsigned char>(size));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    // A block of length zero ends the image data, and the semicolon ends the file.
    out.push_back(0);
    out.push_back(';');
    // Binary mode keeps bytes that look like line ends from being translated. The stream is a
    // temporary, so the file is flushed and closed when this statement ends and can be read as
    // soon as the function returns.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                static_cast<std::streamsize>(out.size()));
}

class InventoryConfirmsTest : public InventoryTest {
protected:
    // Runs the editor's filter command with the window acted on while it runs.
    void filter(StructureInventoryDialog* w, std::function<void(StructureFilterDlg*)> act)
    {
        // The handler is set before the command is issued, because the command runs the window
        // modally and comes back only after the window is closed. Each action must therefore end
        // by closing it with OKCmd or CancelCmd.
        whenModalOf<StructureFilterDlg>([act](StructureFilterDlg* window) {
            ASSERT_NE(window, nullptr);
            act(window);
        });
        w->IssueCommand("StructureFilter");
    }
    // Selects rows by their exact text, each of which must occur once in the list. Earlier
    // selections are not cleared here, so an action that wants a fresh choice calls clearSelection
    // first. A failed assertion leaves this helper only, not the calling test.
    static void select(StructureFilterDlg* window, const char* list, const QStringList& rows)
    {
        auto* view = window->FindItem<QListWidget>(list);
        for (const QString& row : rows) {
            const QList<QListWidgetItem*> found = view->findItems(row, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << row.toStdString();
            found.first()->setSelected(true);
        }
    }
    // Clicks only when the state differs, so asking for the present state does nothing. A click is
    // used rather than setChecked because only a click also emits the clicked signal, as a user's
    // action would.
    static void toggle(StructureFilterDlg* window, const char* tag, bool on)
    {
        auto* button = window->FindItem<QAbstractButton>(tag);
        if (button->isChecked() != on) button->click();
    }
    static int namesShown(StructureInventoryDialog* w) { return w->GetNameList()->GetValueCount(); }
};

TEST_F(InventoryConfirmsTest, TheFilterWindowRestrictsTheInventoryByWhatItsSwitchedOnListsSelect)
{
    openDemoInventory();
    // Two public structures with functions of their own.
    for (const char* name : {"B006", "B030"}) {
        // The function is added to the study before the structure takes its id, so the structure
        // refers to a stored record. The structure is a copy: seekId finds the record that
        // replaceStructure then writes over.
        DamageFunction own;
        ASSERT_EQ(own.setNameAndDirect("", 1), 0);
        ASSERT_EQ(own.setCategoryByName("Public"), 0);
        ASSERT_EQ(getStudy()->mp_damageFunctionList->addDamageFunction(own), 0);
        Structure s = stored(name);
        ASSERT_EQ(s.setCategoryByName("Public"), 0);
        s.setOccupancyTypeIdRaw(own.getId());
        ASSERT_EQ(getStudy()->mp_structureList->seekId(s.getId()), 0);
        ASSERT_EQ(getStudy()->mp_structureList->replaceStructure(s), 0);
    }
    // The expected numbers are counted from the stored structures instead of being fixed. This has
    // to come after the loop above, because B006 and B030 have left their earlier types there and
    // must not be counted under them.
    int res1Residential = 0;
    int com1 = 0;
    for (int i = 1; i <= 90; ++i) {
        Structure s = stored(QString::asprintf("B%03d", i).toStdString());
        const std::string type = s.getOccupancyTypeName();
        if (type == "RES1" && s.getCategoryName() == "Residential") ++res1Residential;
        if (type == "COM1") ++com1;
    }
    StructureInventoryDialog* w = openEditor();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(namesShown(w), 90);

    struct Case {
        const char* what;
        std::function<void(StructureFilterDlg*)> act;
        int shown;
    };
    // The cases share one editor and build on each other: the filters one case leaves are what the
    // next one finds when the window opens again. They cannot be reordered or run singly without
    // new expected counts.
    const std::vector<Case> cases = {
        {"a list switched on with nothing selected does not restrict",
         [](StructureFilterDlg* f) {
             toggle(f, "FilterCategory", true);
             f->IssueCommand("OKCmd");
         },
         90},
        {"category X with Direct: its structures with functions of their own",
         [](StructureFilterDlg* f) {
             // PairText builds the text of a list row from a category and a type, so the test need
             // not repeat the column padding. The two structures expected are B006 and B030,
             // prepared above.
             select(f, "CatOcctypeList", {StructureFilterDlg::PairText({"Public", "Direct"})});
             f->IssueCommand("OKCmd");
         },
         2},
        {"cancelling keeps the filters",
         [](StructureFilterDlg* f) {
             // The window opens with the choice accepted by the case before. Switching the list
             // off and cancelling must leave that choice in force, so the count stays at 2.
             EXPECT_TRUE(f->FindItem<QAbstractButton>("FilterCategory")->isChecked());
             EXPECT_EQ(f->FindItem<QListWidget>("CatOcctypeList")->selectedItems().size(), 1);
             toggle(f, "FilterCategory", false);
             f->IssueCommand("CancelCmd");
         },
         2},
        {"categories and types filter each on their own",
         [](StructureFilterDlg* f) {
             // The Public pair is still selected from the earlier case and would add its two
             // structures to the count. The two new pairs widen each other: a structure passes
             // when it matches either one.
             f->FindItem<QListWidget>("CatOcctypeList")->clearSelection();
             select(f, "CatOcctypeList",
                    {StructureFilterDlg::PairText({"Residential", "RES1"}), StructureFilterDlg::PairText({"Commercial", "COM1"})});
             f->IssueCommand("OKCmd");
         },
         res1Residential + com1},
        {"a stream and a module on top",
         [](StructureFilterDlg* f) {
             // The stream and module restrict the result of the category list further. The count
             // stays the same because the structures it holds lie on Bear Creek and in the module
             // Base.
             toggle(f, "FilterStream", true);
             toggle(f, "FilterModule", true);
             select(f, "StreamList", {"Bear Creek"});
             select(f, "ModuleList", {"Base"});
             f->IssueCommand("OKCmd");
         },
         res1Residential + com1},
        {"every list switched off removes every filter",
         [](StructureFilterDlg* f) {
             // Switching a list off also disables it and drops its selection, so a filter switched
             // on again later starts from nothing selected.
             for (const char* tag : {"FilterCategory", "FilterStream", "FilterModule"}) toggle(f, tag, false);
             EXPECT_FALSE(f->FindItem("CatOcctypeList")->isEnabled());
             EXPECT_TRUE(f->FindItem<QListWidget>("CatOcctypeList")->selectedItems().isEmpty());
             f->IssueCommand("OKCmd");
         },
         90},
    };
    // The form's name list and the grid must agree on the filter, so both are counted. FormCmd
    // goes back to the form, where the next case starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        filter(w, c.act);
        EXPECT_EQ(namesShown(w), c.shown);
        showTable(w);
        EXPECT_EQ(w->GetTable()->GetRowCount(), c.shown);
        w->IssueCommand("FormCmd");
    }
    // The rows: each category with "Direct" first, then its types in name order.
    filter(w, [](StructureFilterDlg* f) {
        // The category is padded to 31 characters and followed by a blank, so the second column
        // starts at the same place in every row: "Public" gets 25 blanks of padding and
        // "Commercial" 21.
        auto* list = f->FindItem<QListWidget>("CatOcctypeList");
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        EXPECT_EQ(rows, (QStringList{QString("Commercial").leftJustified(31) + " Direct",
                                     QString("Commercial").leftJustified(31) + " COM1",
                                     QString("Public").leftJustified(31) + " Direct",
                                     QString("Public").leftJustified(31) + " PUB1",
                                     QString("Residential").leftJustified(31) + " Direct",
                                     QString("Residential").leftJustified(31) + " RES1",
                                     QString("Residential").leftJustified(31) + " RES2"}));
        // In a window just opened, with nothing changed in it, OK is disabled, so this one is left
        // by Cancel.
        EXPECT_FALSE(f->IsCommandEnabled("OKCmd"));
        f->IssueCommand("CancelCmd");
    });
}

TEST_F(InventoryConfirmsTest, TheElevationsConfirmWritesTheChosenWayIntoTheStructure)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    w->GetNameList()->GetValueCount();
    show(w, "B002");  // first floor 100.29 given
    // This is a reference to the structure the editor is working on, so the checks below see what
    // the confirm wrote without fetching it again. The depth is set on it directly, which does not
    // mark the editor as modified; the check after Cancel relies on that.
    Structure& s = w->CurrentStructure();
    ASSERT_EQ(s.setElevation(Structure::kZeroDamageDepth, -0.5), 0);
    auto run = [&](std::function<void(StructStagesConfirm*)> act) {
        whenModalOf<StructStagesConfirm>([act](StructStagesConfirm* c) {
            ASSERT_NE(c, nullptr);
            act(c);
        });
        w->IssueCommand("StructureStages");
    };
    // Both containers have an item tagged "Stage", so the lookup goes through the container. A
    // search of the whole confirm could return the one of the other way.
    auto text = [](StructStagesConfirm* c, const char* container, const char* tag) {
        return c->FindItem(container)->findChild<QLineEdit*>(tag);
    };
    // Cancelled: nothing changes; the indicator is shown again all the same.
    w->FindItem<QAbstractButton>("StructureStagesCheck")->setChecked(false);
    run([&](StructStagesConfirm* c) {
        EXPECT_TRUE(c->FindItem<QAbstractButton>("FirstFloor")->isChecked());
        EXPECT_FALSE(c->FindItem("GroundStageContainer")->isVisible());
        EXPECT_EQ(text(c, "FirstFloorContainer", "Stage")->text(), "100.290");
        EXPECT_EQ(text(c, "FirstFloorContainer", "Beginning")->text(), "-0.500");
        c->Answer(kit::kAnswerCancel);
    });
    EXPECT_FALSE(w->IsModified());
    EXPECT_TRUE(w->FindItem<QAbstractButton>("StructureStagesCheck")->isChecked());
    EXPECT_EQ(s.elevation(Structure::kFirstFloor), 100.29);

    // To the ground-and-foundation way, the depth emptied.
    run([&](StructStagesConfirm* c) {
        c->FindItem<QAbstractButton>("GroundStage")->click();
        EXPECT_TRUE(c->FindItem("GroundStageContainer")->isVisible());
        EXPECT_FALSE(c->FindItem("FirstFloorContainer")->isVisible());
        typeInto(text(c, "GroundStageContainer", "Stage"), "98.5");
        typeInto(text(c, "GroundStageContainer", "Foundation"), "1.75");
        c->Answer(kit::kAnswerOk);
    });
    EXPECT_TRUE(w->IsModified());
    // The two ways exclude each other: flag 0 means ground stage plus foundation height, and the
    // first floor elevation is unset along with it. The earlier depth of -0.5 goes too, since none
    // was typed for this way.
    EXPECT_EQ(s.getFirstFloorFlag(), 0);
    EXPECT_EQ(s.elevation(Structure::kGround), 98.5);
    EXPECT_EQ(s.elevation(Structure::kFoundationHeight), 1.75);
    EXPECT_EQ(s.elevation(Structure::kFirstFloor), Structure::kUnset);
    EXPECT_EQ(s.elevation(Structure::kZeroDamageDepth), Structure::kUnset);

    // And back: ground stage and foundation height go.
    run([&](StructStagesConfirm* c) {
        // The confirm opens on the way the structure now uses, filled from the values just
        // accepted.
        EXPECT_EQ(text(c, "GroundStageContainer", "Stage")->text(), "98.500");
        c->FindItem<QAbstractButton>("FirstFloor")->click();
        typeInto(text(c, "FirstFloorContainer", "Stage"), "101");
        c->Answer(kit::kAnswerOk);
    });
    EXPECT_EQ(s.getFirstFloorFlag(), 1);
    EXPECT_EQ(s.elevation(Structure::kFirstFloor), 101.0);
    EXPECT_EQ(s.elevation(Structure::kGround), Structure::kUnset);
    EXPECT_EQ(s.elevation(Structure::kFoundationHeight), Structure::kUnset);
    // Up to here only the editor's own structure has changed. "Add" stores it, and stored() reads
    // the record back from the study.
    press(w, "Add");
    EXPECT_EQ(stored("B002").elevation(Structure::kFirstFloor), 101.0);
}

TEST_F(InventoryConfirmsTest, OptionalDataAreWrittenOnlyWhenTheDamageReachIsAccepted)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    // A refused OK leaves the confirm open, and the command would then never return. The runner
    // cancels a confirm that is still visible after the action, so an action may end with a
    // refusal.
    auto run = [&](std::function<void(StructOptionalConfirm*)> act) {
        whenModalOf<StructOptionalConfirm>([act](StructOptionalConfirm* c) {
            ASSERT_NE(c, nullptr);
            act(c);
            if (c->isVisible()) c->Answer(kit::kAnswerCancel);
        });
        w->IssueCommand("OptionalInfo");
    };
    auto field = [](StructOptionalConfirm* c, const char* tag) { return c->findChild<QLineEdit*>(tag); };

    // A new structure has no stream yet: a damage reach is refused, and what was typed before it
    // stays out of the structure.
    w->IssueCommand("editInsertRecord");
    run([&](StructOptionalConfirm* c) {
        EXPECT_EQ(field(c, "NumStructures")->text(), "1");
        EXPECT_EQ(field(c, "Year")->text(), "1900");
        typeInto(field(c, "Street"), "1 New Street");
        typeInto(field(c, "DamageReachID"), "Upper");
        // The count is reset right before the answer, so the single beep expected belongs to this
        // refusal and not to earlier typing.
        kit::resetBeepCount();
        c->Answer(kit::kAnswerOk);
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(kit::beepCount(), 1);
        EXPECT_TRUE(lastNotice().startsWith("A damage reach can be chosen only for a structure on a stream"));
    });
    // The street was valid in itself but was not written, which shows that the confirm checks the
    // reach before it writes a field.
    EXPECT_EQ(w->CurrentStructure().getStreet(), "");
    EXPECT_FALSE(w->IsModified());

    w->GetNameList()->GetValueCount();
    show(w, "B040");
    Structure& s = w->CurrentStructure();
    run([&](StructOptionalConfirm* c) {
        EXPECT_EQ(field(c, "Street")->text(), "178 Bridge Street");
        typeInto(field(c, "Street"), "9 Changed Road");
        typeInto(field(c, "DamageReachID"), "Nowhere");
        c->Answer(kit::kAnswerOk);
        EXPECT_TRUE(c->isVisible());
        EXPECT_TRUE(lastNotice().startsWith("\"Nowhere\" is not a damage reach of the stream Bear Creek"));
    });
    EXPECT_EQ(s.getStreet(), "178 Bridge Street");
    // A ZIP code longer than its field (the street and city items take no more than theirs) is
    // refused the same way, before anything is written.
    const std::string zipBefore = s.getZipCode();
    run([&](StructOptionalConfirm* c) {
        typeInto(field(c, "Street"), "9 Changed Road");
        // The item lets these twelve characters be typed, so the length is caught only on OK. The
        // changed street beside it shows that a valid field is held back as well.
        typeInto(field(c, "ZIP"), "12345-678901");
        kit::resetBeepCount();
        c->Answer(kit::kAnswerOk);
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(kit::beepCount(), 1);
        EXPECT_TRUE(lastNotice().startsWith("\"12345-678901\" is too long"));
    });
    EXPECT_EQ(s.getStreet(), "178 Bridge Street");
    EXPECT_EQ(s.getZipCode(), zipBefore);

    // A reach is looked up by name within the structure's own stream, the same condition the
    // confirm applies to what is typed.
    const int upper = getStudy()->mp_damageReachList->findIdByNameInStream(s.getStreamId(), "Upper");
    run([&](StructOptionalConfirm* c) {
        typeInto(field(c, "Street"), "9 Changed Road");
        typeInto(field(c, "DamageReachID"), "Upper");
        typeInto(field(c, "Year"), "1650");
        typeInto(field(c, "NumStructures"), "");
        typeInto(field(c, "Northing"), "12.5");
        c->Answer(kit::kAnswerOk);
        EXPECT_FALSE(c->isVisible());
    });
    EXPECT_TRUE(w->IsModified());
    EXPECT_EQ(s.getStreet(), "9 Changed Road");
    EXPECT_EQ(s.getUserReachId(), upper);
    // The typed year 1650 is not refused but stored as 1900, the value a new structure shows. An
    // emptied number of structures is stored as unset, and the next opening of the confirm shows
    // it as "1" again.
    EXPECT_EQ(s.getYearInPlace(), 1900);
    EXPECT_EQ(s.numberOfStructures, static_cast<int>(Structure::kUnset));
    EXPECT_EQ(s.northing, 12.5);

    // Notes are written by their confirm; switching the toggle off deletes them; an emptied reach
    // clears the structure's choice.
    s.setMetaData("Built on a slab.");
    run([&](StructOptionalConfirm* c) {
        EXPECT_TRUE(c->FindItem<QAbstractButton>("NotesCheck")->isChecked());
        EXPECT_EQ(field(c, "NumStructures")->text(), "1");
        EXPECT_EQ(field(c, "DamageReachID")->text(), "Upper");
        // The notes confirm opens from inside the optional-data confirm, so its handler is set
        // here, while the outer one is running and before the command that opens it.
        whenModalOf<StructNotesConfirm>([](StructNotesConfirm* notes) {
            ASSERT_NE(notes, nullptr);
            EXPECT_EQ(notes->findChild<QPlainTextEdit*>("notes_textitemNotes")->toPlainText(), "Built on a slab.");
            notes->Answer(kit::kAnswerCancel);
        });
        c->IssueCommand("Notes");
        EXPECT_TRUE(c->FindItem<QAbstractButton>("NotesCheck")->isChecked());
        // The toggle is still on after the cancelled notes, so this click switches it off. The
        // notes are checked as gone after OK has closed the confirm.
        c->FindItem<QAbstractButton>("NotesCheck")->click();
        typeInto(field(c, "DamageReachID"), "");
        c->Answer(kit::kAnswerOk);
    });
    EXPECT_TRUE(s.getMetaData().empty());
    // An id of -1 stands for no reach chosen by the user; it must also survive the store, as the
    // record read back below shows.
    EXPECT_EQ(s.getUserReachId(), -1);
    press(w, "Add");
    const Structure back = stored("B040");
    EXPECT_EQ(back.getStreet(), "9 Changed Road");
    EXPECT_EQ(back.getUserReachId(), -1);
    EXPECT_EQ(back.getYearInPlace(), 1900);
}

// A paste with nothing on the clipboard does nothing in the structure notes, by Ctrl+V,
// Shift+Insert and the middle click (where the platform has a selection); text still pastes, and
// the structure takes it.
TEST_F(InventoryConfirmsTest, StructureNotesPasteNothingFromAnEmptyClipboardAndTextAsBefore)
{
    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    show(w, "B040");
    Structure& s = w->CurrentStructure();
    // Filled by the innermost handler and read after the command returns. Capturing it by
    // reference works because both handlers run before this function goes on.
    QString pasted;
    whenModalOf<StructOptionalConfirm>([&pasted](StructOptionalConfirm* c) {
        ASSERT_NE(c, nullptr);
        whenModalOf<StructNotesConfirm>([&pasted](StructNotesConfirm* notes) {
            ASSERT_NE(notes, nullptr);
            pasted = expectPasteRoutes(notes->findChild<QPlainTextEdit*>("notes_textitemNotes"));
            notes->Answer(kit::kAnswerOk);
        });
        c->IssueCommand("Notes");
        // The text passes through two confirms, and both must be accepted for it to reach the
        // structure. If this OK were refused, the Cancel after it would still close the window and
        // let the command return.
        c->Answer(kit::kAnswerOk);
        if (c->isVisible()) c->Answer(kit::kAnswerCancel);
    });
    w->IssueCommand("OptionalInfo");
    // The beginning of the text is checked first, so the comparison after it cannot succeed with
    // two empty strings.
    EXPECT_TRUE(pasted.startsWith("From the survey, pasted")) << pasted.toStdString();
    EXPECT_EQ(s.getMetaData(), pasted.toStdString());
}

TEST_F(InventoryConfirmsTest, ThePictureIsReadByThePictureReadersAloneAndKeptAsAPath)
{
    TempFolder files("zebpictures");
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The red line runs two pixels along for each one down, from (0, 0) to (39, 19), and so stays
    // inside the picture. It passes through (10, 5), the pixel checked after reading, and keeps to
    // the two colours writeGif allows.
    for (int x = 0; x < 40; ++x) picture.setPixel(x, x / 2, qRgb(200, 0, 0));
    const fs::path gif = files.path() / "house.gif";
    writeGif(picture, gif);
    const fs::path ppm = files.path() / "house.ppm";
    ASSERT_TRUE(picture.save(QString::fromStdString(ppm.string()), "PPM"));
    // Qt itself can read this valid picture, so its refusal below comes from the choice of readers
    // and not from a damaged file.
    const fs::path png = files.path() / "house.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(png.string()), "PNG"));
    const fs::path text = files.path() / "notes.txt";
    std::ofstream(text) << "not a picture\n";

    struct Case {
        const char* what;
        fs::path file;
        bool shown;
    };
    for (const Case& c : {Case{"GIF", gif, true}, Case{"portable pixmap", ppm, true},
                          Case{"PNG is none of the readers", png, false}, Case{"a text file", text, false}}) {
        SCOPED_TRACE(c.what);
        // A file that none of the readers takes gives a null image. The formats accepted here lose
        // no colour, so the pixel can be compared exactly.
        const QImage read = readStructurePicture(QString::fromStdString(c.file.string()));
        EXPECT_EQ(!read.isNull(), c.shown);
        if (c.shown) {
            EXPECT_EQ(read.size(), QSize(40, 20));
            EXPECT_EQ(read.pixel(10, 5), qRgb(200, 0, 0));
        }
    }

    StructureInventoryDialog* w = openDemoEditor();
    ASSERT_NE(w, nullptr);
    w->GetNameList()->GetValueCount();
    show(w, "B050");
    Structure& s = w->CurrentStructure();
    ASSERT_EQ(s.setImageFileName(gif.string()), 0);
    whenModalOf<StructOptionalConfirm>([&](StructOptionalConfirm* c) {
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->FindItem<QAbstractButton>("ImageCheck")->isChecked());
        // The picture confirm shows the GIF at its size; a small one leaves the item 400 by 300.
        whenModalOf<StructImageConfirm>([&](StructImageConfirm* image) {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->GetImageFile(), QString::fromStdString(gif.string()));
            ASSERT_TRUE(image->GetImageItem()->HasImage());
            EXPECT_EQ(image->GetImageItem()->GetImage().size(), QSize(40, 20));
            EXPECT_EQ(image->GetImageItem()->sizeHint(), QSize(400, 300));
            // "Import" picks another picture in a chooser that deletes, renames and makes nothing.
            bool readOnly = false;
            // The chooser is a third modal window inside the other two, so its handler too is set
            // before the command. The flag starts as false, so the check after "Import" fails if
            // the handler never gets to read the option.
            whenModalOf<kit::FileChooserDialog>([&](kit::FileChooserDialog* chooser) {
                ASSERT_NE(chooser, nullptr) << "no chooser";
                readOnly = chooser->testOption(QFileDialog::ReadOnly);
                typeFileName(chooser, QString::fromStdString(ppm.string()));
                chooser->accept();
            });
            image->IssueCommand("Import");
            EXPECT_TRUE(readOnly);
            EXPECT_EQ(image->GetImageFile(), QString::fromStdString(ppm.string()));
            EXPECT_TRUE(image->GetImageItem()->HasImage());
            // Cleared, OK is refused with the beep.
            image->IssueCommand("ClearCmd");
            EXPECT_FALSE(image->GetImageItem()->HasImage());
            kit::resetBeepCount();
            image->Answer(kit::kAnswerOk);
            EXPECT_TRUE(image->isVisible());
            EXPECT_EQ(kit::beepCount(), 1);
            // A text file stays the picture file, with no picture shown.
            image->SetImageFile(QString::fromStdString(text.string()));
            // SetImageFile gives the path and Open tries to read it. A failed read leaves no image
            // but keeps the path, and that is enough for OK; the refusal above came with the path
            // cleared.
            image->Open();
            EXPECT_FALSE(image->GetImageItem()->HasImage());
            image->Answer(kit::kAnswerOk);
        });
        c->IssueCommand("Image");
        EXPECT_TRUE(c->FindItem<QAbstractButton>("ImageCheck")->isChecked());
        c->Answer(kit::kAnswerOk);
    });
    w->IssueCommand("OptionalInfo");
    EXPECT_EQ(s.getImageFileName(), text.string());
    press(w, "Add");
    EXPECT_EQ(stored("B050").getImageFileName(), text.string());
    showTable(w);
    // The grid's picture column tells whether a picture file is named, not whether it can be read:
    // the text file counts as "True".
    EXPECT_EQ(w->GetTable()->FindCellText(rowOf(w, "B050"), StructureInventoryDialog::kPicture), "True");
}

} // namespace
