// A component library as the host sees one: registration, factory and plain exports.
#include <cstdint>
#include <cstring>

#include "platform/component/component_library.h"
#include "platform/component/tests/test_widget.h"

#ifndef PLUGIN_ANSWER
#define PLUGIN_ANSWER 1
#endif

namespace {

class Widget final : public platform::component::tests::TestWidget {
public:
    int32_t answer() const override { return PLUGIN_ANSWER; }
};

}  // namespace

extern "C" {

void qv_register_server(QvAddClassFn add, void* context) {
    add(context, "QVTEST.Widget.1");
    add(context, "QVTEST.Refused.1");
}

platform::component::Component* qv_create_object(const char* class_name) {
    if (std::strcmp(class_name, "QVTEST.Widget.1") == 0) return new Widget;
    return nullptr;
}

int32_t test_answer() { return PLUGIN_ANSWER; }

// A by-reference argument, as the analysis libraries take them.
int32_t test_scale(double* value, int32_t factor) {
    *value *= factor;
    return 0;
}

}
