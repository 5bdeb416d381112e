// components.reg as creation by class name reads it, then rewritten by an
// unregistration as the registration step does.
#include "fuzz/fuzz_support.h"
#include "platform/component/class_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv_fuzz::put_file(qv_fuzz::scratch() / platform::component::kRegistrationFile, data, size);
    platform::component::ClassRegistry registry(qv_fuzz::scratch());
    qv_fuzz::refusal_ok([&] {
        registry.library_of("DUOWAV.DuoWavCtrl.1");
        registry.library_of("ONLINEANALYSIS.OnlineAnalysisCtrl.1");
        registry.unregister_library(qv_fuzz::scratch() / "libnone.so");
    });
    return 0;
}
