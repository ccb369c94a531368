#pragma once
// The seven lookup tables of a study, one per kind of assigned object.

#include "DbfFileZbLookupManager.h"

// SgrpLook.dbf: structure modules by plan and year.
class StructureModuleLookup : public DbfFileZbLookupManager {
public:
    StructureModuleLookup();
    void defineStructure() override;
};

// WspLook.dbf: water surface profiles by plan, year and stream.
class WspLookup : public DbfFileZbLookupManager {
public:
    WspLookup();
    void defineStructure() override;
};

// ProbLook.dbf: frequency functions by plan, year, stream and reach.
class FrequencyFunctionLookup : public DbfFileZbLookupManager {
public:
    FrequencyFunctionLookup();
    void defineStructure() override;
};

// RatLook.dbf: stage-discharge functions by plan, year, stream and reach.
class RatingCurveLookup : public DbfFileZbLookupManager {
public:
    RatingCurveLookup();
    void defineStructure() override;
};

// LevLook.dbf: levees by plan, year, stream and reach.
class LeveeLookup : public DbfFileZbLookupManager {
public:
    LeveeLookup();
    void defineStructure() override;
};

// EadLook.dbf: expected-annual-damage results by plan, year, stream and reach.
class EadResultLookup : public DbfFileZbLookupManager {
public:
    EadResultLookup();
    void defineStructure() override;
};

// SdmgLook.dbf: aggregated stage-damage functions by plan, year, stream, reach and category.
class AggDamgFuncLookup : public DbfFileZbLookupManager {
public:
    AggDamgFuncLookup();
    void defineStructure() override;
};
