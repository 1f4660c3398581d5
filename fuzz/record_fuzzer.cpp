// libFuzzer target: stored record texts through the loader and the save round trip.
#include <cstdio>

#include "RecordCase.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::core::log::Init({}, /*console=*/false);  // millions of warnings help nobody
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = fuzzing::RunRecordCase(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "record case broken: %s\n", broken.c_str());
        __builtin_trap();
    }
    return 0;
}
