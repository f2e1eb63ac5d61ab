#pragma once

// Sets the numeric locale to one with a decimal comma for as long as it
// lives (the C library's conversions then read "0.5" as 0). A system without
// such a locale installed gets one built from its locale sources into a
// folder of the test process; `active` is false when neither is possible.
class IllustratorDecimalComma
{
public:
    IllustratorDecimalComma();
    ~IllustratorDecimalComma();
    IllustratorDecimalComma(const IllustratorDecimalComma&) = delete;
    IllustratorDecimalComma& operator=(const IllustratorDecimalComma&) = delete;

    bool active = false;
};
