#pragma once
// The console body of the host services: prints notices and status lines, answers every
// question yes and never cancels.

#include "HostServices.h"

#include <iosfwd>

class ConsoleHost : public HostServices {
public:
    // Prints to standard output.
    ConsoleHost();
    // Prints to the given stream, which must outlive the host.
    explicit ConsoleHost(std::ostream& out);

    void showNotice(std::string_view text) override;
    void showNoticeOverMain(std::string_view text) override;
    [[nodiscard]] int showCaution(std::string_view text) override;
    void conversionStatusMessage(std::string_view text) override;
    void conversionStatusPercent(float percent) override;
    void conversionStatusPercentInt(int percent) override;
    void progressLine(std::string_view text) override;
    int importStatusAppend(std::string_view text) override;
    int exportStatusAppend(std::string_view text) override;
    bool cancelRequested() override;

private:
    void printLine(std::string_view text);

    std::ostream* m_out;
};
