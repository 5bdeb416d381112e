// The library's exports: registration of its one class and its factory.
#include <strings.h>

#include "controls/duowav/duo_wav_ctrl.h"
#include "platform/component/component_library.h"

extern "C" {

__attribute__((visibility("default"))) void qv_register_server(QvAddClassFn add, void* context) {
    add(context, controls::duowav::kProgId);
}

// The caller receives a new object with its properties already initialised and owns it. The name
// is matched without regard to case; a null or unknown name gives null.
__attribute__((visibility("default"))) platform::component::Component* qv_create_object(const char* class_name) {
    if (class_name && ::strcasecmp(class_name, controls::duowav::kProgId) == 0) {
        auto* ctrl = new controls::duowav::CDuoWavCtrl;
        ctrl->InitProperties();
        return ctrl;
    }
    return nullptr;
}

}
