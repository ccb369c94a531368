#pragma once
// A stream: it carries damage reaches, structures and the functions assigned to its reaches.

#include "ZbObjectData.h"

class Stream : public ZbObjectData {
public:
    static constexpr int kShortNameWidth = 0;

    Stream() = default;
    ~Stream() override = default;

    [[nodiscard]] int setNames(std::string_view name, std::string_view shortName, int length) override;
    // A negative length means the stream short-name width, 0: a stream read from its
    // table has an empty short name.
    [[nodiscard]] int setShortName(std::string_view text, int length) override;
};
