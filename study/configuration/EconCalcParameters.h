#pragma once
// The open study's holder of the computation options: EconParm.dbf and EconPy.dbf.

#include "EconGlobalParameters.h"
#include "EconPyParameters.h"

#include <memory>
#include <string>

class EconCalcParameters {
public:
    EconCalcParameters();
    ~EconCalcParameters();
    EconCalcParameters(const EconCalcParameters&) = delete;
    EconCalcParameters& operator=(const EconCalcParameters&) = delete;

    // The base names "EconParm" and "EconPy" in the study folder.
    void setDirectory(const std::string& folder);
    // Opens both tables (both are tried): the EconParm code when not 0, else the EconPy code.
    [[nodiscard]] int open(int mode = 0);
    // Stores (when a value changed since it was loaded or stored) and closes EconParm.dbf, closes
    // EconPy.dbf: the EconPy close code when not 0, else the code of the store or close.
    [[nodiscard]] int close(int mode = 0);

    EconGlobalParameters* getEconParm() const { return mp_econParm.get(); }
    EconPyParameters* getEconPy() const { return mp_econPy.get(); }

    std::unique_ptr<EconGlobalParameters> mp_econParm;
    std::unique_ptr<EconPyParameters> mp_econPy;
};
