#include "StructureInventoryWindows.h"

#include "StructDirectConfirm.h"
#include "StructImageConfirm.h"
#include "StructOptionalConfirm.h"
#include "StructStagesConfirm.h"
#include "StructureFilterDlg.h"
#include "StructureInventoryDialog.h"
#include "StructureNameDlg.h"

#include "ClassRegistry.h"

void registerStructureInventoryWindows()
{
    using kit::registerClass;
    registerClass<StructureInventoryDialog>(
        "StructureInventoryDialog", "Dialog",
        {{"StructureInventory"},
         {"Notebook", "Form", "Table", "ComboContainer", "DamageCategoryName", "StreamName", "OccupancyType",
          "ModuleName", "StructureName", "StationID", "Bank", "Left", "Right", "StructureValue", "ContentValue",
          "OtherValue", "svalLabel", "cvalLabel", "ovalLabel", "DefineUncertainty", "FirstFloorStageSurveyError",
          "FFSLabel", "DepthDollar", "recordnavigate", "StructureTable", "structEdit", "menubar"},
         {"Add", "CancelCmd", "fileClose", "editFirst", "editLast", "editNext", "editPrevious", "editInsertRecord",
          "ClearRecord", "editDeleteRecord", "editClipCopy", "viewAll", "FormCmd", "TableCmd", "StructureFilter",
          "sortID", "sortName", "sortStation", "sortStream", "sortCategory", "sortModule", "sortModStat", "sortAll",
          "OptionalInfo", "OptionalCheck", "StructureStages", "StructureStagesCheck", "DepthDollarStructureButton",
          "DepthDollarContentButton", "DepthDollarOtherButton", "DepthDollarStructureCheck", "DepthDollarContentCheck",
          "DepthDollarOtherCheck", "editFirstFloorErrCmd", "editStructDamageCmd", "editContentDamageCmd",
          "editOtherDamageCmd"},
         {"ChangesLost", "NeedStructureName", "Duplicate", "CannotDelete", "DeleteStructure", "Delete", "Add",
          "Update", "NoValidStreamName", "InvalidDamageReachName", "StructInventoryTableNewError", "EnglishDistance",
          "OtherDistance", "WSPEC10.2", "WSPEC10.3", "WSPEC_AN2", "WSPEC_INTEGER10", "WSPEC_INTEGER4", "WSPEC_YEAR"}});
    registerClass<StructureNameDlg>("StructureNameDlg", "Dialog", {{"NameDlg"}, {"Name"}, {"OKCmd", "CancelCmd"}, {}});
    registerClass<StructureFilterDlg>(
        "StructureFilterDlg", "Dialog",
        {{"StructureFilter"},
         {"CatOcctypeList", "StreamList", "ModuleList", "FilterCategory", "FilterStream", "FilterModule"},
         {"OKCmd", "CancelCmd"},
         {}});
    registerClass<StructStagesConfirm>(
        "StructStagesConfirm", "Confirm",
        {{"StructureStages"},
         {"FloorGroup", "FirstFloor", "GroundStage", "FirstFloorContainer", "GroundStageContainer", "Stage",
          "Beginning", "Foundation", "OK", "Cancel"},
         {},
         {}});
    registerClass<StructOptionalConfirm>(
        "StructOptionalConfirm", "Confirm",
        {{"OptionalStructureInfo"},
         {"Street", "City", "State", "ZIP", "Container", "Northing", "Easting", "Zone", "NumStructures", "Year",
          "NotesCheck", "ImageCheck", "SID", "DamageReachID", "RefFloodElev", "OK", "Cancel"},
         {"Notes", "Image"},
         {"NoValidStreamName", "InvalidDamageReachName"}});
    registerClass<StructNotesConfirm>("StructNotesConfirm", "Confirm",
                                      {{"StructureNotes"}, {"notes_textitemNotes", "OK", "Cancel"}, {}, {}});
    registerClass<StructImageConfirm>("StructImageConfirm", "Confirm",
                                      {{"Image"}, {"Image", "OK", "Cancel"}, {"Import", "ClearCmd"}, {"PickImage"}});
    registerClass<ImageItem>("ImageItem", "vdialogBoxItem");
    registerClass<StructDirectConfirm>(
        "StructDirectConfirm", "Confirm",
        {{"DirectDepthDollar"},
         {"Container", "Type", "None", "Normal", "LogNormal", "Triangular", "Uniform", "DirectDepthDollarTable",
          "DepthError", "OK", "Cancel"},
         {"InsertRow", "DeleteRow"},
         {"StdDev", "LogStdDev", "MaxLimit", "MinLimit", "WSPEC10.2"}});
}
