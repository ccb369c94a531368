#include "EconCalcParameters.h"

EconCalcParameters::EconCalcParameters()
    : mp_econParm(std::make_unique<EconGlobalParameters>()), mp_econPy(std::make_unique<EconPyParameters>())
{
}

EconCalcParameters::~EconCalcParameters() = default;

void EconCalcParameters::setDirectory(const std::string& folder)
{
    mp_econParm->set(folder, EconGlobalParameters::kTableName);
    mp_econPy->set(folder, EconPyParameters::kTableName);
}

int EconCalcParameters::open(int)
{
    const int parmRc = mp_econParm->open();
    const int pyRc = mp_econPy->open();
    return parmRc != 0 ? parmRc : pyRc;
}

int EconCalcParameters::close(int mode)
{
    // A record that holds the values already is not written again: a program that only reads the
    // study leaves its tables as they were.
    const int storeRc = mp_econParm->changedSinceStored() ? mp_econParm->saveAndClose(mode) : mp_econParm->close();
    const int pyRc = mp_econPy->close();
    return pyRc != 0 ? pyRc : storeRc;
}
