// The settings record that survives a restart. The main window saves it whole to TVX.INI;
// the fields are in file order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace programstate {

struct SysSetRecord {
    int32_t TestMode = 0;     // 0 RISK, any other value LOVE
    int16_t RevPolarity = 0;  // -1 reversed polarity (the left input carries the tester)
    int16_t Reserved1 = 0;
    int16_t ActorSet = 0;     // 1 second actor frame set
    std::array<std::string, 5> Reserved2{};
    int16_t VornOn = 0;       // -1 Vorn analysis on
    std::string Reserved3;
};

}  // namespace programstate
