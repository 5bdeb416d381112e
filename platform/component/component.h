// Base of every component: it knows whether its container is in design mode, refuses sets of
// read-only properties with the standard errors and tells its container of property changes.
#pragma once

#include <string>

#include "platform/basic/variant.h"
#include "platform/component/event.h"

namespace platform::component {

class PropertyBag;

// Who may set a property.
enum class Access {
    ReadWrite,
    ReadOnly,        // never: 382 in design mode, 393 at run time
    DesignTimeOnly,  // 393 at run time
    RunTimeOnly,     // 382 in design mode
};

class Component : public basic::Object {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // Set by the container; a component starts at run time.
    bool design_mode() const { return design_mode_; }
    void set_design_mode(bool design) { design_mode_ = design; }

    // Raises 382 or 393 when a property of this access may not be set in the current mode.
    void check_settable(Access access) const;

    // The component tells its container that a persisted property changed, under its key.
    void PropertyChanged(const std::string& key) { property_changes_(key); }
    // The container listens here.
    Event<const std::string&>& property_changes() { return property_changes_; }

    // Design-time state: a new instance is initialised, a loaded one reads its bag, and the
    // container asks for the bag when it saves.
    virtual void InitProperties() {}
    virtual void ReadProperties(const PropertyBag& bag) { (void)bag; }
    virtual void WriteProperties(PropertyBag& bag) const { (void)bag; }

private:
    bool design_mode_ = false;
    Event<const std::string&> property_changes_;
};

}  // namespace platform::component
