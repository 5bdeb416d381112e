// What a component library exports so that the host can register it and create its classes
// by name. A library defines both functions with C linkage:
//
//   extern "C" void qv_register_server(QvAddClassFn add, void* context) {
//       add(context, "DUOWAV.DuoWavCtrl.1");
//   }
//   extern "C" platform::component::Component* qv_create_object(const char* class_name) {
//       return equal(class_name, "DUOWAV.DuoWavCtrl.1") ? new CDuoWavCtrl : nullptr;
//   }
//
// The host owns the object it receives and deletes it through Component's virtual
// destructor; the library stays loaded for the life of the process.
#pragma once

#include "platform/component/component.h"

extern "C" {
using QvAddClassFn = void (*)(void* context, const char* class_name);
using QvRegisterServerFn = void (*)(QvAddClassFn add, void* context);
using QvCreateObjectFn = platform::component::Component* (*)(const char* class_name);
}

namespace platform::component {
inline constexpr const char* kRegisterServerFunction = "qv_register_server";
inline constexpr const char* kCreateObjectFunction = "qv_create_object";
}  // namespace platform::component
