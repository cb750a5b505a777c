// The time service's answer: any bytes through TimeStampOf, and both the stamp
// it finds and the raw bytes through GetTime. A stamp is ten digits, and ten
// digits always give a date that prints.
#include "game/progress/GetTimeFromNetwork.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::SetUpGame();
    using game::GetTimeFromNetwork;
    const std::string_view answer = fuzz_support::Text(data, size);
    if (std::optional<std::string> stamp = GetTimeFromNetwork::TimeStampOf(answer)) {
        MOTODRUM_FUZZ_CHECK(stamp->size() == 10);
        std::optional<game::DateTime> date = GetTimeFromNetwork::GetTime(*stamp);
        MOTODRUM_FUZZ_CHECK(date.has_value());
        MOTODRUM_FUZZ_CHECK(date->ToString().size() >= 19);
    }
    if (std::optional<game::DateTime> date = GetTimeFromNetwork::GetTime(answer)) (void)date->ToString();
    return 0;
}
