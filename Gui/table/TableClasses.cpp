/*
 * Enters the table widgets and the item widgets of their editors in the kit's class registry, each
 * under its own name with the name of a second class.
 */
#include "TableClasses.h"

#include "CCPTable.h"
#include "PrintTable.h"
#include "Table.h"

#include "ClassRegistry.h"

void registerTableClasses()
{
    using kit::registerClass;
    registerClass<ktable>("ktable", "vcontainer");
    registerClass<Table>("Table", "ktable");
    registerClass<CCPTable>("CCPTable", "ktable");
    registerClass<PrintTable>("PrintTable", "ktable");
    registerClass<ktableCheck>("ktableCheck", "vcontrolToggle");
    registerClass<ktablePopdown>("ktablePopdown", "vcomboboxPopdown");
    registerClass<ktableTextItem>("ktableTextItem", "vtextitem");
}
