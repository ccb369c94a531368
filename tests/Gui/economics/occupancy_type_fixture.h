#pragma once
// The occupancy type windows' fixture: the economic windows' study with two damage categories
// ("Commercial" without occupancy types, "Residential" with "1-Story"), English units, helpers
// that store occupancy types through the model and read OccType.dbf back, and the occupancy type
// editor opened from the main window.

#include "economics_window_fixture.h"

#include "DepthDamageTableDialogs.h"
#include "DepthPercentDamageDialog.h"
#include "FirstFloorConfirm.h"

#include "RecordNavigator.h"
#include "Table.h"

#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "StudyParameters.h"
#include "UncertainPairedData.h"

#include <QAbstractButton>

namespace testsupport {

class OccupancyTypeTest : public EconomicsWindowTest {
protected:
    void SetUp() override
    {
        EconomicsWindowTest::SetUp();
        ASSERT_EQ(study().mp_studyParameters->setSystemUnits(1), 0);
        addCategory("Residential");
        addCategory("Commercial");
        addType("1-Story", "Residential");
        notices.clear();
    }

    DamageFunctionList& types() { return *study().mp_damageFunctionList; }

    // An occupancy type of the category whose structure table holds two rows without uncertainty.
    void addType(const std::string& name, const std::string& category, int directDollar = 0)
    {
        DamageFunction type;
        if (directDollar) {
            ASSERT_EQ(type.setNameAndDirect("", 1), 0);
        } else {
            ASSERT_EQ(type.setName(name), 0);
        }
        ASSERT_EQ(type.setCategoryByName(category), 0) << category;
        UncertainPairedData& structure = *type.getComponentTable(0);
        ASSERT_EQ(structure.allocate(2, 0), 0);
        ASSERT_EQ(structure.setRow(0, 0.0, 10.0), 0);
        ASSERT_EQ(structure.setRow(1, 4.0, 60.0), 0);
        ASSERT_EQ(types().addDamageFunction(type), 0) << name;
    }
    DamageFunction stored(const std::string& name)
    {
        DamageFunction type;
        EXPECT_EQ(types().readByName(name, type), 0) << name;
        return type;
    }

    DepthPercentDamageDialog* openEditor()
    {
        main->IssueCommand("economicDepthPercent");
        auto* editor = dynamic_cast<DepthPercentDamageDialog*>(main->KeptWindow("DepthPercentFunctionsAssign"));
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    static void chooseCategory(DepthPercentDamageDialog* editor, const QString& name)
    {
        choose(editor->GetCategories(), name);
    }
    static void typeTypeName(DepthPercentDamageDialog* editor, const QString& name)
    {
        type(editor->GetNameList()->lineEdit(), name);
    }
    static QStringList listedNames(DepthPercentDamageDialog* editor)
    {
        QStringList names;
        for (int i = 0; i < editor->GetNameList()->count(); ++i) names << editor->GetNameList()->itemText(i);
        return names;
    }
    static bool isOn(kit::Window* window, const char* toggle)
    {
        auto* button = window->FindItem<QAbstractButton>(toggle);
        return button && button->isChecked();
    }
};

} // namespace testsupport
