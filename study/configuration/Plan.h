#pragma once
// A plan: one alternative of the study. The without-project plan has sort class 0.

#include "ZbObjectData.h"

class Plan : public ZbObjectData {
public:
    static constexpr int kShortNameWidth = 7;

    Plan() = default;
    ~Plan() override = default;

    [[nodiscard]] int setNames(std::string_view name, std::string_view shortName, int length) override;
    // A negative length means the plan short-name width, 7.
    [[nodiscard]] int setShortName(std::string_view text, int length) override;
};
